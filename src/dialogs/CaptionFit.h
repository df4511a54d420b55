#pragma once

#include <QRectF>

class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

// A caption drawn in a fixed room on any machine's fonts: one that fits is left exactly as it
// is; one that does not is first narrowed (down to 85 % of its width), and only then made a pixel
// smaller at a time, so that places and sizes stay as laid out and no caption is ever cut.
struct CaptionRoom
{
    qreal width = 0;
    // Where the caption's glyphs must not reach, in the caption's own coordinates with the top of
    // its text at 0: another caption's text that the layout puts inside this one's box.
    QRectF keepOut;
};

// `font` itself when `text` fits `room`, otherwise the narrowed or smaller font that fits.
QFont fittedFont(const QFont& font, const QString& text, const CaptionRoom& room);

// A label's room up to the next control to its right on its line, or its parent's edge.
CaptionRoom roomRightOf(const QLabel& label);
// A button's room: the style's contents rectangle less its picture.
CaptionRoom roomInside(const QPushButton& button);

// Gives the label the font that fits `room` and sizes it to its text, left edge kept.
void fitLabel(QLabel& label, const CaptionRoom& room);
void fitButton(QPushButton& button);

// A box whose bottom `covered` pixels the control below hides, with its text drawn at the top: the
// text is made a pixel smaller at a time until its descenders stay in sight. A face that fits is
// left as it is.
void keepTextAbove(QLineEdit& box, int covered);

// Every label and button placed directly in `parent`, each in its own room; captions that wrap
// are left to their wrapping.
void fitCaptions(QWidget& parent);
