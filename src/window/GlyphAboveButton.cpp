/*
 * Paints in layers: the style's bare bevel, the icon centred near the top, the caption in the room
 * left below it, then the focus frame. Positions come from the style's contents rectangle.
 */
#include "GlyphAboveButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void GlyphAboveButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QSize glyph = iconSize();
    const QRect glyphRect(inside.center().x() - glyph.width() / 2, inside.top() + 4, glyph.width(),
                          glyph.height());
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    icon().paint(&painter, glyphRect, Qt::AlignCenter, mode);

    // With contents on rows 0 to 72 and a 24-pixel glyph, the glyph covers rows 4 to 27, and the
    // text starts at row 30 with a height of 42.
    const QRect textRect(inside.left(), glyphRect.bottom() + 3, inside.width(),
                         inside.bottom() - glyphRect.bottom() - 3);
    painter.drawItemText(textRect,
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         option.palette, isEnabled(), caption, QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
