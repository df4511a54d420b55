#pragma once

#include "core/Bytes.h"

#include <cstdint>

// Adds the key to the odd characters and subtracts it from the even ones (direction set), or the
// other way round (direction clear), modulo 256. The two directions undo each other.
Bytes scrambleText(BytesView text, std::uint8_t key, bool direction);
