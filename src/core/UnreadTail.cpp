/*
 * Counts a tail fed in pieces; the flags kept between calls let a CR LF split across two pieces
 * count as one line end.
 */
#include "UnreadTail.h"

void UnreadTailCounter::add(BytesView piece)
{
    counted_.bytes += static_cast<std::int64_t>(piece.size());
    for (const char c : piece) {
        const bool lineFeedOfCr = afterCr_ && c == '\n';
        afterCr_ = c == '\r';
        counted_.lines += afterCr_ ? 1 : 0;
        // For "a\r\nb" this goes true, false, false, true, so result() adds one to the single
        // counted CR: two lines.
        textSinceLineEnd_ = !afterCr_ && (textSinceLineEnd_ || !lineFeedOfCr);
    }
}

UnreadTail UnreadTailCounter::result() const
{
    UnreadTail tail = counted_;
    tail.lines += textSinceLineEnd_ ? 1 : 0;
    return tail;
}
