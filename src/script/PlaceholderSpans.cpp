#include "PlaceholderSpans.h"

#include "Placeholder.h"

std::vector<PlaceholderSpan> placeholderSpans(BytesView line)
{
    std::vector<PlaceholderSpan> spans;
    std::size_t at = 0;
    for (;;) {
        const std::size_t found = findPlaceholderMarker(line.substr(at));
        if (found == BytesView::npos)
            return spans;
        const std::size_t start = at + found;
        const std::size_t keyStart = start + PlaceholderMarker.size();
        const std::size_t close = line.find(PlaceholderClose, keyStart);
        if (close == BytesView::npos) {
            spans.push_back({start, line.size() - start, PlaceholderSpanKind::Unclosed});
            return spans;
        }
        const Bytes key = foldAsciiUpper(line.substr(keyStart, close - keyStart));
        const auto kind =
            isKnownPlaceholderKey(key) ? PlaceholderSpanKind::Known : PlaceholderSpanKind::Unknown;
        at = close + PlaceholderClose.size();
        spans.push_back({start, at - start, kind});
    }
}
