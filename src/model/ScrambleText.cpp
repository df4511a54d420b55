/*
 * Shifts the bytes of a copy of the text by the key, up and down by turns.
 */
#include "ScrambleText.h"

Bytes scrambleText(BytesView text, std::uint8_t key, bool direction)
{
    Bytes copy(text);
    for (std::size_t i = 0; i < copy.size(); ++i) {
        const bool odd = i % 2 == 0; // positions count from 1
        const bool add = odd == direction;
        const auto code = static_cast<std::uint8_t>(copy[i]);
        // The cast wraps the result into one byte: 250 + 10 gives 4, and 5 - 10 gives 251.
        copy[i] = static_cast<char>(static_cast<std::uint8_t>(add ? code + key : code - key));
    }
    return copy;
}
