#pragma once

#include <QList>
#include <QTextLayout>

class QColor;
class QFont;
class QPainter;

// Characters the script gets that a font shows as nothing or as a blank, each drawn as a mark of
// its own: a lone LF (held as its mark, textdoc/MemoText.h) as a small return arrow, and a byte
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D, held as the C1 control of that
// code) as a small box with its two hex digits. Few fonts have a glyph for either: the text leaves
// room for the mark and the mark is drawn over it.

// Whether `unit` is drawn as a mark.
bool isMarkedCharacter(QChar unit);
// Formats that hide whatever the font has for each marked character in `text` and widen it to
// the mark's size.
void makeRoomForCharacterMarks(const QString& text, const QFont& font,
                               QList<QTextLayout::FormatRange>& formats);
// Draws the marks of the laid out text whose lines fall into `area`.
void drawCharacterMarks(QPainter& painter, const QTextLayout& layout, QPointF origin,
                        const QRectF& area, const QColor& colour);
