/*
 * Makes template bytes readable in messages, converting them one at a time to UTF-8 or to an
 * escape.
 */
#include "QuotedTemplateText.h"

#include "core/Cp1252.h"

#include <cstdio>

namespace {

constexpr std::size_t LongestQuote = 40;

std::string escaped(unsigned char byte)
{
    switch (byte) {
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    default:
        break;
    }
    // Room for the backslash, the x, two hex digits and the terminating null.
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
}

bool needsEscape(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f || isUndefinedInCp1252(byte);
}

std::string shown(BytesView text)
{
    std::string result;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        result += needsEscape(byte) ? escaped(byte) : cp1252::toUtf8(BytesView(&c, 1));
    }
    return result;
}

} // namespace

bool isUndefinedInCp1252(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8d || byte == 0x8f || byte == 0x90 || byte == 0x9d;
}

// The limit counts template bytes before escaping, so a cut never splits an escape, but the result
// can be longer: 37 bytes of 0x01 show as 148 characters.
std::string quotedTemplateText(BytesView text)
{
    // A runaway key (a marker whose close is far down a long line) would fill the screen.
    if (text.size() > LongestQuote)
        return '"' + shown(text.substr(0, LongestQuote - 3)) + "...\"";
    return '"' + shown(text) + '"';
}

std::string describedTemplateCharacter(char c)
{
    if (c == ' ')
        return "blank";
    if (c == '\t')
        return "tab";
    return "character '" + shown(BytesView(&c, 1)) + "'";
}
