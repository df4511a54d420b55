#pragma once

#include "core/Bytes.h"

#include <array>
#include <cstdint>

// A credit line of the about box as the program holds it: only scrambled, with the key and
// direction that turn it back into text.
struct AboutCredit
{
    BytesView scrambled;
    std::uint8_t key;
    bool direction;
};

// The author's name, the author's handle and the project's web address, in that order.
const std::array<AboutCredit, 3>& aboutCredits();
