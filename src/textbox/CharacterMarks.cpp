/*
 * Makes characters that have no useful glyph visible in two steps that share nextMarked.
 * makeRoomForCharacterMarks adds formats that hide each such character and widen its place;
 * drawCharacterMarks later paints an arrow or a byte box there. The layout must have been laid out
 * with those formats, or the marks have only the glyph's own width.
 */
#include "CharacterMarks.h"

#include "textdoc/MemoText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

bool isUndefinedByte(QChar unit)
{
    const char16_t code = unit.unicode();
    return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
}

// Gives -1 when no marked character is left, also for a start past the end, so callers can go on
// from at + 1 after the last character.
qsizetype nextMarked(const QString& text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (isMarkedCharacter(text.at(i)))
            return i;
    return -1;
}

// An undefined byte's box holds two hex digits, so it is wider than the arrow.
qreal markWidth(QChar unit, const QFontMetricsF& metrics)
{
    // At a font height of 20 a byte box gets 22 and an arrow 15.
    return metrics.height() * (isUndefinedByte(unit) ? 1.1 : 0.75);
}

// A return arrow: down on the right, then left to the arrowhead.
void drawArrow(QPainter& painter, const QRectF& box)
{
    const qreal right = box.right() - 1.5;
    const qreal left = box.left() + 1;
    const qreal top = box.top() + box.height() * 0.3;
    const qreal middle = box.top() + box.height() * 0.65;
    // At most half the shaft's length, so the head stays inside a narrow box: a box 6 wide leaves
    // 3.5 for the shaft and 1.75 for the head.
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

// A small box with the byte's code in it, as a font's missing-glyph box would look if it said
// which byte it stands for.
void drawByteBox(QPainter& painter, const QRectF& box, QChar unit)
{
    const QRectF frame = box.adjusted(1, box.height() * 0.15, -1, -box.height() * 0.15);
    painter.drawRect(frame);
    QFont small = painter.font();
    // Sized from the frame, not from the current font, so several boxes drawn with one painter do
    // not shrink from one to the next. The caller's restore brings the old font back.
    small.setPixelSize(std::max(6, static_cast<int>(frame.height() * 0.6)));
    painter.setFont(small);
    painter.drawText(frame, Qt::AlignCenter,
                     QStringLiteral("%1").arg(unit.unicode(), 2, 16, QLatin1Char('0')).toUpper());
}

} // namespace

bool isMarkedCharacter(QChar unit)
{
    return unit == QChar(LoneLineFeedMark) || isUndefinedByte(unit);
}

void makeRoomForCharacterMarks(const QString& text, const QFont& font,
                               QList<QTextLayout::FormatRange>& formats)
{
    // Text without marks returns before any font metrics are made.
    qsizetype at = nextMarked(text, 0);
    if (at < 0)
        return;
    const QFontMetricsF metrics(font);
    for (; at >= 0; at = nextMarked(text, at + 1)) {
        const QChar unit = text.at(at);
        QTextCharFormat room;
        room.setForeground(Qt::transparent);
        room.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        // The spacing adds what the glyph lacks: 22 wanted and 8 of its own gives 14. A glyph
        // already wide enough gets 0, so it is never squeezed.
        room.setFontLetterSpacing(
            std::max<qreal>(0, markWidth(unit, metrics) - metrics.horizontalAdvance(unit)));
        formats.append({static_cast<int>(at), 1, room});
    }
}

void drawCharacterMarks(QPainter& painter, const QTextLayout& layout, QPointF origin,
                        const QRectF& area, const QColor& colour)
{
    const QString text = layout.text();
    qsizetype at = nextMarked(text, 0);
    if (at < 0)
        return;
    painter.save();
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing);
    for (; at >= 0; at = nextMarked(text, at + 1)) {
        const QTextLine line = layout.lineForTextPosition(static_cast<int>(at));
        if (!line.isValid())
            continue;
        const qreal top = origin.y() + line.y();
        // Lines wholly above or below the area are skipped.
        if (top + line.height() < area.top() || top > area.bottom())
            continue;
        // The cursor positions on both sides of the character include the added spacing, so the
        // box fills the room made for it.
        const qreal from = line.cursorToX(static_cast<int>(at));
        const qreal to = line.cursorToX(static_cast<int>(at + 1));
        const QRectF box(origin.x() + from, top, to - from, line.height());
        if (text.at(at) == QChar(LoneLineFeedMark))
            drawArrow(painter, box);
        else
            drawByteBox(painter, box, text.at(at));
    }
    painter.restore();
}
