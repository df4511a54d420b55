#pragma once

#include "Placeholder.h"
#include "ScriptText.h"

// One template line expanded as it is read, in pieces of any size: the text written is what
// appendExpandedLine gives for the whole line, but only a few bytes of the line are held from one
// piece to the next (the start of a marker cut by a piece's end, the first bytes of a key).
class StreamedLine
{
public:
    StreamedLine(ScriptText& out, const PlaceholderSource& source) : out_(out), source_(source) {}

    // The next piece of the line; `last` ends the line (its line end is not written here).
    void add(BytesView piece, bool last);

private:
    bool continueHeldText(BytesView& rest, bool last);
    bool scanText(BytesView& rest, bool last);
    bool continueKey(BytesView& rest);
    void startKey();
    void addToKey(BytesView bytes);
    void finishKey();
    void reset();

    ScriptText& out_;
    const PlaceholderSource& source_;
    bool inKey_ = false;
    Bytes heldText_;             // text that may begin a marker the next piece completes
    Bytes key_;                  // the key's first bytes: enough to tell it from every known key
    std::size_t keyLength_ = 0;  // the whole key's length so far
    bool dollarPending_ = false; // the key's last byte so far is a '$' that may begin its close
};
