#include "MemoLineEnds.h"

#include <cstdint>
#include <cstring>

namespace {

// The bit index of the mark of the byte that comes first in memory.
int firstMarkedByte(std::uint64_t marks)
{
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_clzll(marks);
#else
    return __builtin_ctzll(marks);
#endif
}

} // namespace

// Lines are short, so a library search per line would spend more on starting than on searching:
// this looks at eight bytes a step instead.
const char* memoNextCr(const char* begin, const char* end)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    constexpr std::uint64_t Crs = Ones * '\r';
    for (; end - begin >= 8; begin += 8) {
        std::uint64_t word;
        std::memcpy(&word, begin, 8);
        word ^= Crs; // a CR is now a zero byte
        // The lowest marked byte is the first zero byte; marks above it may be false.
        const std::uint64_t zeros = (word - Ones) & ~word & Highs;
        if (zeros != 0)
            return begin + (firstMarkedByte(zeros) >> 3);
    }
    for (; begin < end; ++begin)
        if (*begin == '\r')
            return begin;
    return nullptr;
}

std::size_t memoCountLineEnds(const char* begin, const char* end)
{
    std::size_t count = 0;
    for (; (begin = memoNextCr(begin, end)) != nullptr; ++begin)
        ++count;
    return count;
}

const char* memoAfterLineEnd(const char* cr, const char* end)
{
    return cr + 1 < end && cr[1] == '\n' ? cr + 2 : cr + 1;
}

const char* memoLastPiece(const char* begin, const char* end)
{
    const void* cr =
        begin < end ? ::memrchr(begin, '\r', static_cast<std::size_t>(end - begin)) : nullptr;
    return cr ? memoAfterLineEnd(static_cast<const char*>(cr), end) : begin;
}
