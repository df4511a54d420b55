/*
 * Turns document rows into wrapped screen lines on demand, and converts between text positions,
 * screen lines and x offsets. Queries and painting go through rowLayout(), which caches a row's
 * cuts, and then segmentLayout(), which builds a segment's QTextLayout when it is first asked for.
 * Both depend on the shared font, width, highlighter and preedit, so changing one of these drops
 * the cached rows it affects. The document is held by reference: after an edit forget() has to run
 * before the next query, or answers come from the old text.
 */
#include "MemoLayout.h"

#include "CharacterMarks.h"
#include "MemoHighlighter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// How far back from a cut a blank is looked for, so words stay whole where text has blanks.
constexpr qsizetype BlankSearch = 256;
// Rows laid out around the one on screen before the others are forgotten.
constexpr qsizetype KeptRows = 400;
// Tab stops every this many pixels, as in the standard text boxes.
constexpr qreal TabStop = 80;

// Where the segments of a row of `length` units start; `window(from, count)` gives its text
// there, so that a long row is looked at only near its cuts.
template <class Window> std::vector<qsizetype> segmentStarts(qsizetype length, Window window)
{
    // A row of 20000 units without blanks or surrogate pairs gets the starts {0, 8192, 16384}, the
    // last segment holding 3616 units. An empty row still gets the start 0, so a row has at least
    // one segment.
    std::vector<qsizetype> starts{0};
    for (qsizetype start = 0; length - start > MemoLayout::SegmentLength;) {
        qsizetype cut = start + MemoLayout::SegmentLength;
        const QString near = window(cut - BlankSearch, BlankSearch);
        const qsizetype blank = near.lastIndexOf(QLatin1Char(' '));
        // The blank stays at the end of the earlier segment. For a cut at 8192 the window begins
        // at 7936; a blank at its index 200 moves the cut to 7936 + 200 + 1 = 8137.
        if (blank >= 0)
            cut = cut - BlankSearch + blank + 1;
        else if (near.back().isHighSurrogate())
            --cut; // never between the halves of a character
        starts.push_back(cut);
        start = cut;
    }
    return starts;
}

// Formats count the text with the preedit in place: those after it move along, and the preedit
// is underlined, as text the input method is still composing.
void showPreedit(QList<QTextLayout::FormatRange>& formats, int at, int length)
{
    // With `at` 5 and `length` 3, the range {5, 2} moves to {8, 2}, {3, 4} spans the place and
    // grows to {3, 7}, and {1, 4} ends right before it and stays.
    for (QTextLayout::FormatRange& range : formats) {
        if (range.start >= at)
            range.start += length;
        else if (range.start + range.length > at)
            range.length += length;
    }
    QTextCharFormat composing;
    composing.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    formats.append({at, length, composing});
}

} // namespace

// A row's text and colours are kept whole unless it is long: then each segment is decoded and
// coloured on its own when it is first seen.
struct MemoLayout::RowLayout
{
    qsizetype index = 0;
    qsizetype length = 0;
    bool whole = true;
    QString text;                            // when whole
    QList<QTextLayout::FormatRange> formats; // when whole
    // The first column of each segment, ascending from 0; `segments` has the same size and is
    // indexed alike.
    std::vector<qsizetype> starts;
    std::vector<std::unique_ptr<QTextLayout>> segments; // laid out when first seen

    // One past the segment's last column. With starts {0, 8192, 16384} and length 20000, segment 1
    // ends at 16384 and segment 2, having no next start, at 20000.
    qsizetype segmentEnd(int segment) const
    {
        const auto next = static_cast<std::size_t>(segment) + 1;
        return next < starts.size() ? starts[next] : length;
    }
};

// Goes through setFont() so that lineHeight_ is measured before anything is laid out. The document
// must outlive this object.
MemoLayout::MemoLayout(const MemoDocument& document) : document_(document)
{
    setFont(font_);
}

// Defined here because rows_ owns RowLayout objects through unique_ptr, which can be destroyed
// only where that type is complete.
MemoLayout::~MemoLayout() = default;

// A font height of 19.3 gives lines of 20 pixels. The lower bound of 1 keeps draw() moving down
// the page whatever the font reports.
void MemoLayout::setFont(const QFont& font)
{
    font_ = font;
    // Whole pixels: with a fractional height (as some fonts give) lines would start on rows
    // 19 and 20 pixels apart by turns, so the caret's step on screen would not be one line.
    lineHeight_ = std::max<qreal>(1, std::ceil(QFontMetricsF(font_).height()));
    forgetAll();
}

void MemoLayout::setWidth(qreal width)
{
    // Clamped before the comparison, so repeated widths of zero or less count as the same width 1
    // and keep the cache.
    width = std::max<qreal>(1, width);
    if (width == width_)
        return;
    width_ = width;
    forgetAll();
}

// The highlighter is not owned and must stay alive until it is replaced; null means no colours.
// Cached rows hold colours already worked out, hence the full reset.
void MemoLayout::setHighlighter(const MemoHighlighter* highlighter)
{
    highlighter_ = highlighter;
    forgetAll();
}

void MemoLayout::setPreedit(MemoPosition at, const QString& text, int cursor)
{
    // Stored even when the call returns early below. composing() reads it at paint time, so it is
    // not part of any cached layout.
    preeditCursor_ = cursor;
    if (text.isEmpty() && preedit_.isEmpty())
        return;
    // The preedit is built into a segment's layout, so the row that showed the old text and the
    // one that shows the new text both have to go. The old row must be erased before preeditAt_ is
    // overwritten.
    rows_.erase(preeditAt_.row);
    preeditAt_ = at;
    preedit_ = text;
    rows_.erase(at.row);
}

void MemoLayout::forget(const MemoChange& change)
{
    // With equal counts the rows below keep their numbers and their layouts. Replacing two rows by
    // two at row 10 forgets 10 and 11; replacing one by three forgets everything from 10 on, since
    // the old row 11 is now row 13.
    if (change.removedRows == change.insertedRows) {
        for (qsizetype row = change.row; row < change.row + change.removedRows; ++row)
            rows_.erase(row);
        return;
    }
    for (auto it = rows_.begin(); it != rows_.end();)
        it = it->first >= change.row ? rows_.erase(it) : std::next(it);
}

void MemoLayout::forgetAll()
{
    rows_.clear();
}

void MemoLayout::trimAround(qsizetype row)
{
    if (static_cast<qsizetype>(rows_.size()) <= KeptRows)
        return;
    // Trims well below the limit so that this does not run again after a few more rows. Around row
    // 1000, rows 900 to 1100 stay. A reference from rowLayout() to a row farther away is dead
    // afterwards.
    for (auto it = rows_.begin(); it != rows_.end();)
        it = std::abs(it->first - row) > KeptRows / 4 ? rows_.erase(it) : std::next(it);
}

MemoLayout::RowLayout& MemoLayout::rowLayout(qsizetype row)
{
    // The map holds pointers, so the returned reference survives other rows being added and ends
    // when this row is forgotten.
    std::unique_ptr<RowLayout>& slot = rows_[row];
    if (!slot) {
        slot = std::make_unique<RowLayout>();
        slot->index = row;
        slot->length = document_.rowLength(row);
        // Being whole concerns text and colours only: a row of 8193 to 32768 units is decoded at
        // once but still laid out in segments.
        slot->whole = slot->length <= LongRow;
        if (slot->whole) {
            slot->text = document_.rowText(row);
            if (highlighter_)
                slot->formats = highlighter_->formats(slot->text);
        }
        // For a long row this decodes just the 256 units before each cut, not the row.
        slot->starts = segmentStarts(slot->length, [&](qsizetype from, qsizetype count) {
            return slot->whole ? slot->text.mid(from, count) : document_.rowText(row, from, count);
        });
        slot->segments.resize(slot->starts.size());
    }
    return *slot;
}

QTextLayout& MemoLayout::segmentLayout(RowLayout& row, int segment)
{
    std::unique_ptr<QTextLayout>& layout = row.segments[static_cast<std::size_t>(segment)];
    if (layout)
        return *layout;
    const qsizetype start = row.starts[static_cast<std::size_t>(segment)];
    const qsizetype end = row.segmentEnd(segment);
    const QString text = row.whole ? row.text.mid(start, end - start)
                                   : document_.rowText(row.index, start, end - start);
    layout = std::make_unique<QTextLayout>(text, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(TabStop);
    layout->setTextOption(option);
    QList<QTextLayout::FormatRange> formats = segmentFormats(row, segment, text);
    // Done while the ranges still count the text alone; showPreedit() then shifts them together
    // with the others.
    makeRoomForCharacterMarks(text, font_, formats);
    // A column on a cut belongs to the later segment, and the row's very end to the last one, so a
    // single segment shows the preedit. With starts {0, 8192} and length 10000, columns 8192 and
    // 10000 both fall in segment 1.
    const bool preeditHere = !preedit_.isEmpty() && row.index == preeditAt_.row &&
                             preeditAt_.column >= start &&
                             (preeditAt_.column < end || end == row.length);
    if (preeditHere) {
        const int at = static_cast<int>(preeditAt_.column - start);
        layout->setPreeditArea(at, preedit_);
        showPreedit(formats, at, static_cast<int>(preedit_.size()));
    }
    layout->setFormats(formats);
    layout->beginLayout();
    for (int index = 0;; ++index) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width_);
        // Lines are placed by the common height rather than their own, because draw() and its
        // callers turn line counts into pixels.
        line.setPosition(QPointF(0, index * lineHeight_));
    }
    layout->endLayout();
    return *layout;
}

QList<QTextLayout::FormatRange> MemoLayout::segmentFormats(const RowLayout& row, int segment,
                                                           const QString& text) const
{
    // A long row's ranges come from the segment's own text and so already count from its start.
    if (!row.whole)
        return highlighter_ ? highlighter_->formats(text) : QList<QTextLayout::FormatRange>();
    const qsizetype start = row.starts[static_cast<std::size_t>(segment)];
    const qsizetype end = row.segmentEnd(segment);
    QList<QTextLayout::FormatRange> formats;
    // Clips the row's ranges to the segment and makes them relative to it. A range {8190, 10}
    // across a cut at 8192 becomes {8190, 2} in the first segment and {0, 8} in the second.
    for (const QTextLayout::FormatRange& range : row.formats) {
        const qsizetype from = std::max<qsizetype>(range.start, start);
        const qsizetype to = std::min<qsizetype>(range.start + range.length, end);
        if (from < to)
            formats.append(
                {static_cast<int>(from - start), static_cast<int>(to - from), range.format});
    }
    return formats;
}

// Counting needs the segment laid out, so walking over lines costs a layout for each new segment
// entered. The minimum of 1 keeps "count - 1" a valid line number.
int MemoLayout::lineCount(qsizetype row, int segment)
{
    RowLayout& layout = rowLayout(row);
    return std::max(1, segmentLayout(layout, segment).lineCount());
}

int MemoLayout::segmentOf(const RowLayout& row, qsizetype column) const
{
    // Finds the first start beyond the column and steps back one. With starts {0, 8192}, column
    // 8191 gives segment 0 and 8192 gives segment 1.
    const auto after = std::upper_bound(row.starts.begin(), row.starts.end(), column);
    return static_cast<int>(after - row.starts.begin()) - 1;
}

// Tries the next line of the segment, then the next segment, then the next row. At the end of the
// text `line` is left as it was.
bool MemoLayout::next(MemoLine& line)
{
    if (line.line + 1 < lineCount(line.row, line.segment)) {
        ++line.line;
        return true;
    }
    if (line.segment + 1 < static_cast<int>(rowLayout(line.row).starts.size())) {
        line = {line.row, line.segment + 1, 0};
        return true;
    }
    if (line.row + 1 < document_.rowCount()) {
        line = {line.row + 1, 0, 0};
        return true;
    }
    return false;
}

bool MemoLayout::previous(MemoLine& line)
{
    if (line.line > 0) {
        --line.line;
        return true;
    }
    // Going up lands on the last line of the segment above, so that segment has to be laid out for
    // its line count.
    if (line.segment > 0) {
        --line.segment;
        line.line = lineCount(line.row, line.segment) - 1;
        return true;
    }
    if (line.row > 0) {
        --line.row;
        line.segment = static_cast<int>(rowLayout(line.row).starts.size()) - 1;
        line.line = lineCount(line.row, line.segment) - 1;
        return true;
    }
    return false;
}

int MemoLayout::move(MemoLine& line, int count)
{
    // One of the two loops runs, depending on the sign of `count`, and stops early at an end of
    // the text. A count of -3 from the document's second line moves one line and gives 1.
    int moved = 0;
    for (; count > 0 && next(line); --count)
        ++moved;
    for (; count < 0 && previous(line); ++count)
        ++moved;
    return moved;
}

int MemoLayout::distance(MemoLine from, const MemoLine& to, int limit)
{
    int lines = 0;
    while (!(from == to) && lines <= limit && next(from))
        ++lines;
    return from == to ? lines : limit + 1;
}

MemoLine MemoLayout::lineOf(MemoPosition position)
{
    position = document_.clamped(position);
    RowLayout& row = rowLayout(position.row);
    const int segment = segmentOf(row, position.column);
    QTextLayout& layout = segmentLayout(row, segment);
    const int inSegment = static_cast<int>(position.column - row.starts[segment]);
    // At a wrap, the position counts as the start of the lower line, not the end of the upper one.
    const QTextLine line = layout.lineForTextPosition(inSegment);
    return {position.row, segment, line.isValid() ? line.lineNumber() : 0};
}

MemoLine MemoLayout::lastLine()
{
    // Lays out one segment, however long the document is. There must be at least one row.
    const qsizetype row = document_.rowCount() - 1;
    const int segment = static_cast<int>(rowLayout(row).starts.size()) - 1;
    return {row, segment, lineCount(row, segment) - 1};
}

MemoPosition MemoLayout::positionAt(const MemoLine& line, qreal x)
{
    RowLayout& row = rowLayout(line.row);
    QTextLayout& layout = segmentLayout(row, line.segment);
    const QTextLine textLine = layout.lineAt(line.line);
    // `x` counts from the line's left edge, and the gap between characters nearest to it is taken.
    const int column = textLine.isValid() ? textLine.xToCursor(x) : 0;
    return document_.clamped({line.row, row.starts[line.segment] + column});
}

qreal MemoLayout::xOf(MemoPosition position)
{
    position = document_.clamped(position);
    // The x is measured on the wrapped line that shows the position, so it starts again from the
    // left after each wrap.
    const MemoLine line = lineOf(position);
    RowLayout& row = rowLayout(line.row);
    const QTextLine textLine = segmentLayout(row, line.segment).lineAt(line.line);
    return textLine.isValid()
               ? textLine.cursorToX(static_cast<int>(position.column - row.starts[line.segment]))
               : 0;
}

MemoPosition MemoLayout::startOf(const MemoLine& line)
{
    RowLayout& row = rowLayout(line.row);
    const QTextLine textLine = segmentLayout(row, line.segment).lineAt(line.line);
    // Qt counts from the segment's start: a line beginning at 180 in a segment that starts at 8192
    // starts at column 8372.
    return {line.row, row.starts[line.segment] + (textLine.isValid() ? textLine.textStart() : 0)};
}

MemoPosition MemoLayout::endOf(const MemoLine& line)
{
    RowLayout& row = rowLayout(line.row);
    QTextLayout& layout = segmentLayout(row, line.segment);
    const QTextLine textLine = layout.lineAt(line.line);
    // The row's last line has no line below it to share its end with, so it ends at the row's
    // length, trailing blanks included.
    const bool lastOfRow =
        line.line + 1 == layout.lineCount() && row.segmentEnd(line.segment) == row.length;
    if (!textLine.isValid() || lastOfRow)
        return {line.row, row.segmentEnd(line.segment)};
    // A wrapped line ends before the blank it was broken at; so does a segment's last line, whose
    // end is the next segment's first place.
    const int end = textLine.textStart() + textLine.textLength();
    // For a line covering units 0 to 79 of a segment starting at 8192, a blank at 79 gives 8192 +
    // 80 - 1 = 8271. Without that step the end would be the lower line's start.
    const bool blank = end > 0 && layout.text().at(end - 1).isSpace();
    return {line.row, row.starts[line.segment] + end - (blank ? 1 : 0)};
}

QList<QTextLayout::FormatRange> MemoLayout::formatsOf(qsizetype row)
{
    RowLayout& layout = rowLayout(row);
    if (layout.whole)
        return layout.formats;
    // No colours are stored for a long row, so the segments' ranges are moved back to row columns:
    // {10, 2} in a segment starting at 8192 becomes {8202, 2}.
    QList<QTextLayout::FormatRange> formats;
    for (int segment = 0; segment < static_cast<int>(layout.starts.size()); ++segment) {
        const qsizetype start = layout.starts[static_cast<std::size_t>(segment)];
        const QTextLayout& segmentText = segmentLayout(layout, segment);
        for (QTextLayout::FormatRange range : segmentText.formats()) {
            range.start += static_cast<int>(start);
            formats.append(range);
        }
    }
    return formats;
}

QList<QTextLayout::FormatRange> MemoLayout::selectionFormats(const RowLayout& row, int segment,
                                                             const MemoPaintState& state) const
{
    QList<QTextLayout::FormatRange> selections;
    const MemoPosition from = state.selectionStart;
    const MemoPosition to = state.selectionEnd;
    if (!(from < to) || row.index < from.row || row.index > to.row)
        return selections;
    const qsizetype start = row.starts[static_cast<std::size_t>(segment)];
    // For a selection from row 3, column 5 to row 5, column 2, row 3 is taken from 5 on, row 4
    // whole and row 5 up to 2. Each span is then clipped to the segment.
    const qsizetype selected = std::max(from.row == row.index ? from.column : 0, start);
    const qsizetype selectedEnd =
        std::min(to.row == row.index ? to.column : row.length, row.segmentEnd(segment));
    if (selected < selectedEnd) {
        QTextCharFormat format;
        format.setBackground(state.palette.brush(QPalette::Highlight));
        format.setForeground(state.palette.brush(QPalette::HighlightedText));
        selections.append(
            {static_cast<int>(selected - start), static_cast<int>(selectedEnd - selected), format});
    }
    return selections;
}

void MemoLayout::drawSelectedBreak(QPainter& painter, const QTextLayout& layout, QPointF origin,
                                   const MemoPaintState& state)
{
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    // One blank wide, right after the text of the last wrapped line, so an empty row inside a
    // selection still shows as selected.
    const QRectF mark(origin.x() + last.naturalTextWidth(), origin.y() + last.y(),
                      QFontMetricsF(font_).horizontalAdvance(QLatin1Char(' ')), lineHeight_);
    painter.fillRect(mark, state.palette.brush(QPalette::Highlight));
}

// Gives the units to add to the caret's column within the layout, which counts the preedit while
// the document does not.
int MemoLayout::composing(MemoPosition cursor) const
{
    // Inside text being composed the caret is the input method's.
    return !preedit_.isEmpty() && cursor == preeditAt_ ? preeditCursor_ : 0;
}

void MemoLayout::drawSegment(QPainter& painter, RowLayout& row, int segment, QPointF origin,
                             const QRectF& area, const MemoPaintState& state)
{
    QTextLayout& layout = segmentLayout(row, segment);
    const qsizetype start = row.starts[static_cast<std::size_t>(segment)];
    const bool lastSegment = row.segmentEnd(segment) == row.length;
    // A selection that goes on past the row takes its line break along.
    if (lastSegment && state.selectionStart.row <= row.index && row.index < state.selectionEnd.row)
        drawSelectedBreak(painter, layout, origin, state);
    layout.draw(&painter, origin, selectionFormats(row, segment, state), area);
    drawCharacterMarks(painter, layout, origin, area, QColor(150, 150, 150));
    // Follows the same rule as segmentOf(), so a caret on a cut is drawn once, at the start of the
    // later segment.
    const auto inSegment = [&](MemoPosition at) {
        return at.row == row.index && at.column >= start &&
               (at.column < row.segmentEnd(segment) || lastSegment);
    };
    const MemoPosition cursor = state.cursor;
    if (state.cursorShown && inSegment(cursor)) {
        // A caret at column 8200 in a segment starting at 8192, with the input method's caret at
        // 2, is drawn at 8 + 2 = 10.
        const int at = static_cast<int>(cursor.column - start) + composing(cursor);
        if (state.blockCursor)
            drawBlockCursor(painter, layout, origin, at);
        else
            layout.drawCursor(&painter, origin, at, 1);
    }
    if (state.dropCursor && inSegment(*state.dropCursor))
        layout.drawCursor(&painter, origin, static_cast<int>(state.dropCursor->column - start), 2);
}

// Over the character after the caret, its colours turned round, as the standard boxes draw it.
void MemoLayout::drawBlockCursor(QPainter& painter, QTextLayout& layout, QPointF origin, int at)
{
    const QTextLine line = layout.lineForTextPosition(at);
    if (!line.isValid())
        return;
    const int next = layout.nextCursorPosition(at);
    const qreal left = line.cursorToX(at);
    // Used where no character follows on this line, as at the end of the text, where `next` equals
    // `at`.
    qreal width = QFontMetricsF(font_).averageCharWidth();
    if (next > at && next <= line.textStart() + line.textLength())
        width = line.cursorToX(next) - left;
    painter.save();
    // The difference with white inverts each colour channel: 30 becomes 225. The saved state is
    // restored so later drawing is not inverted as well.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(QRectF(origin.x() + left, origin.y() + line.y(), width, line.height()),
                     Qt::white);
    painter.restore();
}

void MemoLayout::draw(QPainter& painter, MemoLine top, const QRectF& area,
                      const MemoPaintState& state)
{
    painter.setPen(state.palette.color(QPalette::Text));
    // Whole segments are drawn, so the origin may lie above the area: with `top.line` 3 and lines
    // of 20 pixels it starts 60 pixels higher, and the clip passed to the layout leaves those
    // lines out.
    QPointF origin(area.left(), area.top() - top.line * lineHeight_);
    MemoLine segmentStart{top.row, top.segment, 0};
    while (origin.y() < area.bottom()) {
        RowLayout& row = rowLayout(segmentStart.row);
        drawSegment(painter, row, segmentStart.segment, origin, area, state);
        // Moves down by at least one line of at least one pixel, so the loop ends at the bottom of
        // the area even if the text goes on.
        origin.ry() += lineCount(segmentStart.row, segmentStart.segment) * lineHeight_;
        if (segmentStart.segment + 1 < static_cast<int>(row.starts.size()))
            segmentStart = {segmentStart.row, segmentStart.segment + 1, 0};
        else if (segmentStart.row + 1 < document_.rowCount())
            segmentStart = {segmentStart.row + 1, 0, 0};
        else
            break;
    }
}
