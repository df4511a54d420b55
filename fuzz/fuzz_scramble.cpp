// scrambleText: either direction undoes the other, for every key, and the length never changes.
#include "model/ScrambleText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t key = data[0];
    const Bytes text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const bool direction : {false, true}) {
        const Bytes scrambled = scrambleText(text, key, direction);
        if (scrambled.size() != text.size() || scrambleText(scrambled, key, !direction) != text)
            std::abort();
        if (key != 0 && !text.empty() && scrambled == text)
            std::abort(); // a key that is not a multiple of 256 must change the first character
    }
    return 0;
}
