#pragma once

#include "Bytes.h"

#include <cstdint>

// What a Ctrl-Z (byte 26) leaves unread of a text file: the bytes after it to the physical end,
// and the lines they touch, by the reader's own rule (CR ends a line, an LF right after it
// belongs to that line end, a rest of a line counts as one).
struct UnreadTail
{
    std::int64_t bytes = 0;
    std::int64_t lines = 0;
    bool cutsALine = false;      // the Ctrl-Z stood inside a line, not at a line's start
    bool linesFromStart = false; // only the start was read: `lines` is how many it has at least
};

// Counts a tail handed over in pieces.
class UnreadTailCounter
{
public:
    void add(BytesView piece);
    UnreadTail result() const;

private:
    UnreadTail counted_;
    bool afterCr_ = false;
    bool textSinceLineEnd_ = false;
};
