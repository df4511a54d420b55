#pragma once

#include <string>

// Every line the tool writes to standard error begins with this.
inline constexpr const char* MessagePrefix = "skillwright-script: ";
// The line that follows a mistake on the command line.
inline constexpr const char* TryHelpLine =
    "Try 'skillwright-script --help' for more information.\n";

// What --help and --version print. The manual page says the same; keep them together.
const char* helpText();
std::string versionText();
