#pragma once

#include "core/IoError.h"

#include <iosfwd>
#include <optional>
#include <string>

// Changes to the folder -C names, if any; says why on `errors` when it cannot.
bool enterWorkingFolder(const std::optional<std::string>& directory, std::ostream& errors);

// The one line the tool writes for a file it could not read or write: "name: File not found."
void reportIoError(const EInOutError& error, std::ostream& errors);

// What the tool adds to "File access denied." when a link of another user was the reason.
std::string refusedLinkSentence(const std::string& link);
