#pragma once

#include <string>
#include <string_view>

// A name as a message shows it: control bytes written as C escapes (\n, \t, \x1b), so a name
// with a line break in it still gives a one-line message. Every other byte stays as it is.
std::string shownName(std::string_view name);

// The same between single quotes, as messages quote what the user typed: 'name'.
std::string quotedName(std::string_view name);
