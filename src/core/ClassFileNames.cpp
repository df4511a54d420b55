#include "ClassFileNames.h"

#include "Cp1252.h"
#include "IoError.h"

#include <cstring>

bool isPlainFileName(BytesView className)
{
    for (unsigned char c : className) {
        if (c < 32 || std::strchr("/\\:*?\"<>|", c) != nullptr)
            return false;
    }
    return true;
}

std::string classFilePath(BytesView className, const char* suffix)
{
    std::string path = cp1252::toUtf8(className) + suffix;
    if (!isPlainFileName(className))
        throw EInOutError(iocode::InvalidFilename, path);
    return path;
}
