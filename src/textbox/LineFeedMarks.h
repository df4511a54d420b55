#pragma once

#include <QList>
#include <QTextLayout>

class QColor;
class QFont;
class QPainter;

// A lone LF is shown as its mark (textdoc/MemoText.h), but few fonts have a glyph for that
// character: the box leaves room for it and draws the mark itself, a small return arrow.

// Formats that hide whatever the font has for each mark in `text` and widen it to the mark's size.
void makeRoomForLineFeedMarks(const QString& text, const QFont& font,
                              QList<QTextLayout::FormatRange>& formats);
// Draws the marks of the laid out text whose lines fall into `area`.
void drawLineFeedMarks(QPainter& painter, const QTextLayout& layout, QPointF origin,
                       const QRectF& area, const QColor& colour);
