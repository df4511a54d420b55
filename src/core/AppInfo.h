#pragma once

// The program's name and version, for the window caption, the about box and --version.
// SKILLWRIGHT_VERSION comes from the project version in CMakeLists.txt.
#define SKILLWRIGHT_NAME "Skillwright"
