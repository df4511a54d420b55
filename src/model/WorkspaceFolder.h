#pragma once

#include <string>

// The folder the program works in is its current folder: every data and template file is named
// relative to it.
namespace workspacefolder {

// Makes `path` the current folder; the system's reason when it cannot be entered, else empty.
std::string enter(const std::string& path);

// The absolute path of the current folder; empty when it cannot be named.
std::string currentPath();

} // namespace workspacefolder
