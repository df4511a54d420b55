#pragma once

#include <string>
#include <string_view>

// Every text the program keeps is a byte string in Windows-1252; it becomes Unicode only where it
// meets a widget or a file name.
using Bytes = std::string;
using BytesView = std::string_view;
