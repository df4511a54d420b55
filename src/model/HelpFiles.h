#pragma once

#include "core/Bytes.h"

#include <string>
#include <vector>

// Where the Help menu finds a guide: the workspace's own copy first; when the workspace has none,
// the copy installed with the program.
namespace helpfiles {

// The folders the program's guides are installed to: the build's own install folder, then the
// system's.
std::vector<std::string> installedFolders();

// `name` itself when the current folder holds it (or when no installed copy exists either, so
// the viewer opens empty as before), else the first installed copy, as Windows-1252 bytes for
// the viewer's file name.
Bytes fileToShow(const char* name, const std::vector<std::string>& installed = installedFolders());

} // namespace helpfiles
