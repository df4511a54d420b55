/*
 * Copies a name byte by byte, swapping control bytes for escapes; quotedName wraps that result in
 * quotes.
 */
#include "ShownName.h"

namespace {

std::string escaped(unsigned char byte)
{
    switch (byte) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default: {
        static const char digits[] = "0123456789abcdef";
        // The high and low halves of the byte pick one digit each: 0x1b gives \x1b.
        return {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
    }
    }
}

bool isControl(unsigned char byte)
{
    // Bytes from 0x80 up pass, so UTF-8 names stay whole.
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

std::string shownName(std::string_view name)
{
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControl(byte))
            shown += escaped(byte);
        else
            shown += c;
    }
    return shown;
}

std::string quotedName(std::string_view name)
{
    return '\'' + shownName(name) + '\'';
}
