#include "StreamedLine.h"

#include "PlaceholderExpansion.h"

#include <algorithm>

namespace {

// A marker cut by a piece's end leaves at most this many of its bytes in that piece.
constexpr std::size_t MarkerStartRoom = PlaceholderMarker.size() - 1;
// Every known key is shorter; a longer key names nothing, whatever follows its first bytes.
constexpr std::size_t KeptKeyBytes = 64;

} // namespace

void StreamedLine::add(BytesView piece, bool last)
{
    if (last && !inKey_ && heldText_.empty()) {
        appendExpansion(out_, piece, source_); // the whole line, or its tail, in one piece
        return;
    }
    BytesView rest = piece;
    for (;;) {
        if (inKey_) {
            if (continueKey(rest))
                continue;
            break;
        }
        if (!heldText_.empty() && !continueHeldText(rest, last))
            break;
        if (inKey_)
            continue;
        if (!scanText(rest, last))
            break;
    }
    if (last)
        reset(); // a marker left open drops the rest of the line: nothing more is written
}

// Text held from the last piece: a marker that starts in it is found with the first bytes of
// this piece. False when this piece is too short to tell and everything was held again.
bool StreamedLine::continueHeldText(BytesView& rest, bool last)
{
    const std::size_t held = heldText_.size();
    Bytes joint = heldText_;
    joint.append(rest.substr(0, MarkerStartRoom));
    PlaceholderScanner scanner(joint);
    PlaceholderMatch match{};
    if (scanner.next(&match) && match.start < held) {
        out_.append(heldText_.data(), match.start);
        rest.remove_prefix(match.start + PlaceholderMarker.size() - held);
        heldText_.clear();
        startKey();
        return true;
    }
    if (last || rest.size() >= MarkerStartRoom) {
        out_.append(heldText_.data(), held);
        heldText_.clear();
        return true;
    }
    const std::size_t decided = joint.size() > MarkerStartRoom ? joint.size() - MarkerStartRoom : 0;
    out_.append(joint.data(), decided);
    heldText_.assign(joint, decided, BytesView::npos);
    rest = BytesView();
    return false;
}

// Text up to the next marker, its placeholders expanded. True when a marker was left open at the
// piece's end, with `rest` after the marker.
bool StreamedLine::scanText(BytesView& rest, bool last)
{
    PlaceholderScanner scanner(rest);
    PlaceholderMatch match{};
    std::size_t text = 0;
    while (scanner.next(&match)) {
        out_.append(rest.data() + text, match.start - text);
        if (!match.closed) {
            if (last)
                return false;
            rest.remove_prefix(match.start + PlaceholderMarker.size());
            startKey();
            return true;
        }
        appendPlaceholderValue(out_, placeholderKeyAsWritten(match.key), source_);
        text = match.end;
    }
    const BytesView tail = rest.substr(text);
    const std::size_t kept = last ? 0 : std::min(tail.size(), MarkerStartRoom);
    out_.append(tail.data(), tail.size() - kept);
    heldText_.assign(tail.substr(tail.size() - kept));
    return false;
}

// The key goes on up to the first "$$". True when it closed, with `rest` after the close.
bool StreamedLine::continueKey(BytesView& rest)
{
    if (dollarPending_) {
        if (rest.empty())
            return false;
        dollarPending_ = false;
        if (rest.front() == '$') {
            rest.remove_prefix(1);
            finishKey();
            return true;
        }
        addToKey("$");
    }
    const std::size_t close = rest.find(PlaceholderClose);
    if (close != BytesView::npos) {
        addToKey(rest.substr(0, close));
        rest.remove_prefix(close + PlaceholderClose.size());
        finishKey();
        return true;
    }
    dollarPending_ = !rest.empty() && rest.back() == '$';
    addToKey(rest.substr(0, rest.size() - (dollarPending_ ? 1 : 0)));
    rest = BytesView();
    return false;
}

void StreamedLine::startKey()
{
    inKey_ = true;
    key_.clear();
    keyLength_ = 0;
    dollarPending_ = false;
}

void StreamedLine::addToKey(BytesView bytes)
{
    keyLength_ += bytes.size();
    if (key_.size() < KeptKeyBytes)
        key_.append(bytes.substr(0, KeptKeyBytes - key_.size()));
}

void StreamedLine::finishKey()
{
    inKey_ = false;
    if (keyLength_ == key_.size()) // a key longer than the bytes kept names nothing
        appendPlaceholderValue(out_, placeholderKeyAsWritten(key_), source_);
}

void StreamedLine::reset()
{
    inKey_ = false;
    heldText_.clear();
    key_.clear();
    keyLength_ = 0;
    dollarPending_ = false;
}
