#pragma once

#include "Bytes.h"

#include <cstdint>

// The number a skill-sheet text stands for. Never fails: malformed text gives the value parsed
// so far (see the .cpp for the exact forms).
std::int32_t textToInteger(BytesView text);

// Decimal digits with a leading '-' when negative; no padding or grouping.
Bytes integerToText(std::int64_t value);
