// textToInteger against a reference written from the parsing rules with 64-bit arithmetic.
#include "core/TextToInteger.h"

#include <cstdlib>
#include <string>

namespace {

int digitOf(char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    // A letter beyond the base is refused here: 'a' gives 10, which base 10 turns into -1. A
    // character that is no digit keeps its -1, since -1 is below either base.
    return d < base ? d : -1;
}

std::int32_t wrap32(std::int64_t value)
{
    // Keeps the low 32 bits by going through unsigned types, so 4294967295 comes out as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

std::int32_t reference(const std::string& text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return 0; // empty or blanks only
    bool negative = false;
    int base = 10;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    } else if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        base = 16;
        ++i;
    } else if (text[i] == '0' && i + 1 < text.size() &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Tested before a digit is added, so a value equal to the limit still takes one more:
    // 214748364 followed by 9 becomes 2147483649, which wraps to -2147483647. The next digit then
    // stops the loop.
    const std::int64_t stopAbove = base == 16 ? 268435455 : 214748364;
    std::int64_t value = 0;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const int digit = digitOf(text[i], base);
        if (digit < 0 || value > stopAbove)
            break;
        value = value * base + digit;
        anyDigit = true;
    }
    // A sign or base prefix with nothing usable after it, such as "-" or "0x", ends here.
    if (!anyDigit)
        return 0;
    // For example, "-12a" gives 12, while "-12" gives -12.
    if (i < text.size())
        return wrap32(value); // stopped early: no sign
    return wrap32(negative ? -value : value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (textToInteger(text) != reference(text))
        std::abort();
    return 0;
}
