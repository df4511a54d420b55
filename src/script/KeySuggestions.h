#pragma once

#include "core/Bytes.h"

#include <vector>

// The known keys closest to a mistyped one: those at the smallest edit distance (a letter
// added, dropped, changed, or two neighbours swapped), when that distance is at most two.
// Letters A to Z of `key` are folded first, as the script folds them. Empty when none is close.
std::vector<BytesView> closestPlaceholderKeys(BytesView key);

// The edit distance between two byte strings, a swap of neighbours counting as one edit.
int editDistance(BytesView a, BytesView b);
