#include "NearMissMarker.h"

#include "KeySuggestions.h"
#include "Placeholder.h"
#include "PlaceholderScanner.h"

#include <algorithm>

namespace {

constexpr BytesView MarkerTail = "zek&&"; // the marker without its leading "$$"
// A marker with one edit is six to eight characters long.
constexpr std::size_t ShortestNearMiss = 6;
constexpr std::size_t LongestNearMiss = 8;
// Keys are short names; a run of letters longer than this after a look-alike is ordinary text.
constexpr std::size_t LongestKey = 40;

// Windows-1252 letters a reader takes for the marker's own: e with an accent, z with a caron,
// and A to Z in capitals.
char foldLookAlike(char c)
{
    switch (static_cast<unsigned char>(c)) {
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xCB:
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEB:
        return 'e';
    case 0x8E:
    case 0x9E:
        return 'z';
    default:
        return foldPlaceholderLetter(c);
    }
}

Bytes foldedLookAlikes(BytesView text)
{
    Bytes folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), foldLookAlike);
    return folded;
}

bool isKeyLetter(char c)
{
    const char folded = foldLookAlike(c);
    return (folded >= 'a' && folded <= 'z') || (c >= '0' && c <= '9');
}

// One edit takes away at most one of the marker's letters: a quick test before the edit distance,
// since most "$" in a template start nothing like a marker.
bool holdsTwoMarkerLetters(BytesView window)
{
    int letters = 0;
    for (const char c : window) {
        const char folded = foldLookAlike(c);
        letters += folded == 'z' || folded == 'e' || folded == 'k' ? 1 : 0;
    }
    return letters >= 2;
}

// The longest window at `at` (a "$") that is one edit from the marker: it starts with "$" and
// ends with "&", since any near miss holds such a window. Zero when there is none.
std::size_t nearMissLengthAt(BytesView text, std::size_t at)
{
    const std::size_t room = std::min(LongestNearMiss, text.size() - at);
    for (std::size_t length = room; length >= ShortestNearMiss; --length) {
        const BytesView window = text.substr(at, length);
        if (window.back() == '&' && holdsTwoMarkerLetters(window) &&
            editDistance(foldedLookAlikes(window), PlaceholderMarker) <= 1)
            return length;
    }
    return 0;
}

// The key and close that may follow a look-alike marker: letters and digits, then "$$".
void takeKeyAndClose(BytesView text, NearMissMarker* found)
{
    std::size_t at = found->end;
    while (at < text.size() && at - found->end < LongestKey && isKeyLetter(text[at]))
        ++at;
    if (text.substr(at, PlaceholderClose.size()) != PlaceholderClose)
        return;
    found->key = text.substr(found->end, at - found->end);
    found->closed = true;
    found->end = at + PlaceholderClose.size();
}

// "zek&&" with a known key and a close, the leading "$$" left out. Without the known key and
// the close, these letters are too common a thing to write for a warning.
bool bareMarkerTailAt(BytesView text, std::size_t at, NearMissMarker* found)
{
    if (at > 0 && text[at - 1] == '$')
        return false;
    if (!startsWithMarkerTail(text.substr(at)))
        return false;
    *found = {at, at + MarkerTail.size(), BytesView(), false};
    takeKeyAndClose(text, found);
    return found->closed && placeholderKeyAsWritten(found->key).kind != PlaceholderKey::None;
}

} // namespace

bool startsWithMarkerTail(BytesView text)
{
    if (text.size() < MarkerTail.size())
        return false;
    for (std::size_t i = 0; i < MarkerTail.size(); ++i) {
        if (foldLookAlike(text[i]) != MarkerTail[i])
            return false;
    }
    return true;
}

bool findNearMissMarker(BytesView text, std::size_t from, NearMissMarker* found)
{
    // Every line of a template is looked at after each edit of it: only a "$" or a z can start a
    // near miss, and most bytes are neither.
    for (std::size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '$') {
            if (const std::size_t length = nearMissLengthAt(text, at)) {
                *found = {at, at + length, BytesView(), false};
                takeKeyAndClose(text, found);
                return true;
            }
        } else if (foldLookAlike(c) == 'z' && bareMarkerTailAt(text, at, found)) {
            return true;
        }
    }
    return false;
}
