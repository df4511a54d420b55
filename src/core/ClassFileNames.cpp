#include "ClassFileNames.h"

#include "Cp1252.h"
#include "IoError.h"

#include <climits>
#include <cstring>

bool isPlainFileName(BytesView className)
{
    for (unsigned char c : className) {
        if (c < 32 || std::strchr("/\\:*?\"<>|", c) != nullptr)
            return false;
    }
    return true;
}

namespace {

// Longer than any name the system takes, with the shortest suffix (in UTF-8 a name only grows).
bool tooLongForAnyFile(BytesView className)
{
    return className.size() + std::strlen(SkillsSuffix) > NAME_MAX;
}

} // namespace

bool fitsFileName(BytesView className)
{
    return isPlainFileName(className) && !tooLongForAnyFile(className);
}

std::string classFilePath(BytesView className, const char* suffix)
{
    // A name as long as a whole file would otherwise be copied into the path and the message.
    constexpr std::size_t ShownStart = 64;
    if (tooLongForAnyFile(className))
        throw EInOutError(iocode::InvalidFilename,
                          cp1252::toUtf8(className.substr(0, ShownStart)) + "..." + suffix);
    std::string path = cp1252::toUtf8(className) + suffix;
    if (!isPlainFileName(className))
        throw EInOutError(iocode::InvalidFilename, path);
    return path;
}
