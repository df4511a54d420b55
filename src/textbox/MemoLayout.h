#pragma once

#include "textdoc/MemoDocument.h"

#include <QFont>
#include <QList>
#include <QPalette>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class MemoHighlighter;
class QPainter;

// One line on screen: a row is cut into segments, and a segment wraps into lines.
struct MemoLine
{
    qsizetype row = 0;
    int segment = 0;
    int line = 0;

    friend bool operator==(const MemoLine& a, const MemoLine& b)
    {
        return a.row == b.row && a.segment == b.segment && a.line == b.line;
    }
};

// What the box draws on top of the text.
struct MemoPaintState
{
    MemoPosition selectionStart;
    MemoPosition selectionEnd; // equal to the start: no selection
    MemoPosition cursor;
    bool cursorShown = false;
    bool blockCursor = false;               // over the character after it: overwrite mode
    std::optional<MemoPosition> dropCursor; // where a drag would drop
    QPalette palette;
};

// Lays out a text box's rows, wrapped at its width, only where they are seen. A row longer than
// a segment is cut into segments laid out one by one (at a blank near the cut where there is
// one), so a line of megabytes costs only the part on screen; the price is an early line break at
// each cut. Every line has the same height, so a place on screen is a count of lines.
class MemoLayout
{
public:
    static constexpr qsizetype SegmentLength = 8192;
    // Rows longer than this are decoded and coloured segment by segment, as they are seen: a
    // placeholder cut by a segment's end is coloured as its two parts read alone.
    static constexpr qsizetype LongRow = 4 * SegmentLength;

    explicit MemoLayout(const MemoDocument& document);
    ~MemoLayout();

    void setFont(const QFont& font);
    void setWidth(qreal width);
    void setHighlighter(const MemoHighlighter* highlighter);
    // Text an input method is composing at `at`, shown but not yet in the document.
    // `cursor` is the input method's caret within it.
    void setPreedit(MemoPosition at, const QString& text, int cursor);

    // Forgets the layouts of the rows a change replaced (and of those after, when rows moved).
    void forget(const MemoChange& change);
    void forgetAll();
    // Keeps the memory small: forgets rows far from those around `row`.
    void trimAround(qsizetype row);

    qreal lineHeight() const { return lineHeight_; }

    bool next(MemoLine& line);
    bool previous(MemoLine& line);
    // Moves up to `count` lines (down when positive); gives how many it moved.
    int move(MemoLine& line, int count);
    MemoLine lineOf(MemoPosition position);
    MemoLine lastLine();
    // Lines from `from` to `to` (0 when `to` comes first), stopping after `limit`.
    int distance(MemoLine from, const MemoLine& to, int limit);

    MemoPosition positionAt(const MemoLine& line, qreal x);
    qreal xOf(MemoPosition position);
    // Where the line starts and ends in the text.
    MemoPosition startOf(const MemoLine& line);
    MemoPosition endOf(const MemoLine& line);
    // The colours a row is drawn in (for a long row, every segment laid out to tell).
    QList<QTextLayout::FormatRange> formatsOf(qsizetype row);

    // Draws the lines from `top` down into `area`.
    void draw(QPainter& painter, MemoLine top, const QRectF& area, const MemoPaintState& state);

private:
    struct RowLayout;
    RowLayout& rowLayout(qsizetype row);
    QTextLayout& segmentLayout(RowLayout& row, int segment);
    QList<QTextLayout::FormatRange> segmentFormats(const RowLayout& row, int segment,
                                                   const QString& text) const;
    int lineCount(qsizetype row, int segment);
    int segmentOf(const RowLayout& row, qsizetype column) const;
    QList<QTextLayout::FormatRange> selectionFormats(const RowLayout& row, int segment,
                                                     const MemoPaintState& state) const;
    int composing(MemoPosition cursor) const;
    void drawSelectedBreak(QPainter& painter, const QTextLayout& layout, QPointF origin,
                           const MemoPaintState& state);
    void drawBlockCursor(QPainter& painter, QTextLayout& layout, QPointF origin, int at);
    void drawSegment(QPainter& painter, RowLayout& row, int segment, QPointF origin,
                     const QRectF& area, const MemoPaintState& state);

    const MemoDocument& document_;
    const MemoHighlighter* highlighter_ = nullptr;
    QFont font_;
    qreal width_ = 100;
    qreal lineHeight_ = 1;
    MemoPosition preeditAt_;
    QString preedit_;
    int preeditCursor_ = 0;
    std::unordered_map<qsizetype, std::unique_ptr<RowLayout>> rows_;
};
