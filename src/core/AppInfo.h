#pragma once

// The program's name and version, for the window caption, the about box and --version.
#define SKILLWRIGHT_NAME "Skillwright"

// The version from the project version in CMakeLists.txt, such as "1.1".
const char* skillwrightVersion();
