#pragma once

#include "Bytes.h"

// The one order of class names, the same on every machine: it reads the Windows-1252 bytes of
// the names and nothing of the locale. The rule is written down in ClassNameOrder.cpp.

// Negative, zero or positive; zero only for identical names.
int compareClassNames(BytesView a, BytesView b);

// The same order as a predicate for the standard algorithms.
struct ClassNameLess
{
    bool operator()(BytesView a, BytesView b) const { return compareClassNames(a, b) < 0; }
};
