/*
 * Shows lone line feeds as small arrows in two steps that share only the mark character in the
 * text. Before layout, formats hide the font's glyph and widen its place; after layout, the arrow
 * is drawn into the place the layout gave it. Without the first step the arrow would lie over a
 * visible glyph.
 */
#include "LineFeedMarks.h"

#include "textdoc/MemoText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

void makeRoomForLineFeedMarks(const QString& text, const QFont& font,
                              QList<QTextLayout::FormatRange>& formats)
{
    const qsizetype first = text.indexOf(QChar(LoneLineFeedMark));
    if (first < 0)
        return;
    const QFontMetricsF metrics(font);
    QTextCharFormat room;
    room.setForeground(Qt::transparent);
    room.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    const qreal wanted = metrics.height() * 0.75;
    // Letter spacing adds to the glyph's own advance, so only the missing part is asked for. With
    // a font height of 16 the mark should be 12 wide: a glyph of 5 gets 7 more, one of 14 gets 0
    // and keeps its width.
    room.setFontLetterSpacing(
        std::max<qreal>(0, wanted - metrics.horizontalAdvance(QChar(LoneLineFeedMark))));
    for (qsizetype i = first; i >= 0; i = text.indexOf(QChar(LoneLineFeedMark), i + 1))
        formats.append({static_cast<int>(i), 1, room});
}

namespace {

// A return arrow: down on the right, then left to the arrowhead.
void drawArrow(QPainter& painter, const QRectF& box)
{
    const qreal right = box.right() - 1.5;
    const qreal left = box.left() + 1;
    const qreal top = box.top() + box.height() * 0.3;
    const qreal middle = box.top() + box.height() * 0.65;
    // The head is at most 3 units and shrinks to half the shaft in a narrow box, so it never grows
    // longer than the arrow.
    const qreal head = std::min<qreal>(3, (right - left) / 2);
    QPainterPath arrow;
    arrow.moveTo(right, top);
    arrow.lineTo(right, middle);
    arrow.lineTo(left, middle);
    arrow.moveTo(left + head, middle - head);
    arrow.lineTo(left, middle);
    arrow.lineTo(left + head, middle + head);
    painter.drawPath(arrow);
}

} // namespace

void drawLineFeedMarks(QPainter& painter, const QTextLayout& layout, QPointF origin,
                       const QRectF& area, const QColor& colour)
{
    const QString text = layout.text();
    qsizetype at = text.indexOf(QChar(LoneLineFeedMark));
    // Leaves before the painter is touched, so text without marks costs one search and save and
    // restore stay paired.
    if (at < 0)
        return;
    painter.save();
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing);
    for (; at >= 0; at = text.indexOf(QChar(LoneLineFeedMark), at + 1)) {
        const QTextLine line = layout.lineForTextPosition(static_cast<int>(at));
        if (!line.isValid())
            continue;
        const qreal top = origin.y() + line.y();
        // Skips lines wholly above or below the area; one that just touches its edge is still
        // drawn.
        if (top + line.height() < area.top() || top > area.bottom())
            continue;
        // The distance between the caret places before and after the mark includes the added
        // letter spacing, so the arrow fills the room made for it.
        const qreal from = line.cursorToX(static_cast<int>(at));
        const qreal to = line.cursorToX(static_cast<int>(at + 1));
        drawArrow(painter, QRectF(origin.x() + from, top, to - from, line.height()));
    }
    painter.restore();
}
