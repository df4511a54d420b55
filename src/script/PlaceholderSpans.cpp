/*
 * Classifies each placeholder in a line by whether it closes and whether its key is in the table.
 */
#include "PlaceholderSpans.h"

#include "Placeholder.h"
#include "PlaceholderScanner.h"

namespace {

PlaceholderSpanKind kindOf(const PlaceholderMatch& match)
{
    // Tested before the key, because the unclosed "$$zek&&maxstr" still carries a key that the
    // table knows.
    if (!match.closed)
        return PlaceholderSpanKind::Unclosed;
    return placeholderKeyAsWritten(match.key).kind == PlaceholderKey::None
               ? PlaceholderSpanKind::Unknown
               : PlaceholderSpanKind::Known;
}

} // namespace

std::vector<PlaceholderSpan> placeholderSpans(BytesView line)
{
    std::vector<PlaceholderSpan> spans;
    PlaceholderScanner scanner(line);
    PlaceholderMatch match{};
    while (scanner.next(&match))
        spans.push_back({match.start, match.end - match.start, kindOf(match)});
    return spans;
}
