#include "TextToInteger.h"

namespace {

int digitValue(char c, bool hexadecimal)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (!hexadecimal)
        return -1;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Leading blanks are skipped; then "-" or "+" start a decimal number, "$", "x", "X", "0x" and "0X"
// a hexadecimal one. The parse stops at the first character that is not a digit, or before a
// digit that would overflow. A number that stopped early keeps no sign; one that used the whole
// text is taken as a 32-bit two's-complement value.
std::int32_t textToInteger(BytesView text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return 0;

    bool negative = false;
    bool hexadecimal = false;
    const char first = text[i];
    if (first == '-' || first == '+') {
        negative = first == '-';
        ++i;
    } else if (first == '$' || first == 'x' || first == 'X') {
        hexadecimal = true;
        ++i;
    } else if (first == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hexadecimal = true;
        i += 2;
    }

    const std::uint32_t base = hexadecimal ? 16 : 10;
    const std::uint32_t limit = hexadecimal ? 0x0FFFFFFFu : 214748364u;
    std::uint32_t value = 0;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], hexadecimal);
        if (digit < 0 || value > limit)
            break;
        value = value * base + static_cast<std::uint32_t>(digit);
        anyDigit = true;
    }
    if (!anyDigit)
        return 0;
    if (i < text.size())
        return static_cast<std::int32_t>(value);
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

Bytes integerToText(std::int64_t value)
{
    return std::to_string(value);
}
