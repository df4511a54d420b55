/*
 * Makes captions fit fixed places by measuring them in candidate fonts. A room is worked out from
 * neighbouring controls or from the style, fittedFont() searches for a font that fits it, and the
 * widget is changed only when the result differs. Line edits are fitted by height instead, through
 * the pixel size alone. Fonts need a pixel size beforehand: one set in points reports -1 and comes
 * back unchanged.
 */
#include "CaptionFit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

namespace {

constexpr int NarrowestStretch = 85;
constexpr int SmallestPixelSize = 6;
constexpr int GlyphGap = 4; // the style's gap after a button's picture

bool fits(const QFont& font, const QString& text, const CaptionRoom& room)
{
    const QFontMetricsF metrics(font);
    // TextShowMnemonic leaves the '&' markers out of the measured width, as they are not drawn.
    if (metrics.size(Qt::TextShowMnemonic, text).width() > room.width)
        return false;
    if (room.keepOut.isEmpty())
        return true;
    // Tests the glyph outlines, not their bounding box, so a caption may pass close around the
    // kept-out area. The baseline at the ascent puts the top of the text at 0, as keepOut expects.
    QPainterPath glyphs;
    QString shown = text;
    shown.remove(QLatin1Char('&'));
    glyphs.addText(QPointF(0, metrics.ascent()), font, shown);
    return !glyphs.intersects(room.keepOut);
}

// Whether the widget will show with its parent; not yet shown ones count.
bool placed(const QWidget& widget)
{
    return widget.parentWidget() && widget.isVisibleTo(widget.parentWidget());
}

} // namespace

// Each size is tried from 100 % down to 85 % before the next smaller one, which starts at 100 %
// again: 13 pixels at 85 % is preferred to 12 at 100 %.
QFont fittedFont(const QFont& font, const QString& text, const CaptionRoom& room)
{
    if (fits(font, text, room))
        return font;
    QFont narrowed = font;
    for (int size = font.pixelSize(); size >= SmallestPixelSize; --size) {
        narrowed.setPixelSize(size);
        for (int stretch = 100; stretch >= NarrowestStretch; --stretch) {
            narrowed.setStretch(stretch);
            if (fits(narrowed, text, room))
                return narrowed;
        }
    }
    // Nothing fitted: this is the last font tried, 6 pixels at 85 %, or the unchanged font when it
    // started below 6.
    return narrowed;
}

// The label must have a parent, whose width is the limit when no control stands in the way.
CaptionRoom roomRightOf(const QLabel& label)
{
    const QWidget* parent = label.parentWidget();
    const QRect line = label.geometry();
    int right = parent->width();
    for (const QObject* child : parent->children()) {
        const auto* other = qobject_cast<const QWidget*>(child);
        if (!other || other == &label || !placed(*other))
            continue;
        const QRect box = other->geometry();
        // One shared pixel row is enough to count as the same line.
        const bool sameLine = box.top() <= line.bottom() && box.bottom() >= line.top();
        if (sameLine && box.left() > line.left())
            right = qMin(right, box.left());
    }
    // The margin is taken off both sides: from x 10 to a control at 100, a margin of 2 leaves 86.
    return {qreal(right - line.left() - label.margin() * 2), {}};
}

CaptionRoom roomInside(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    // A style may reserve space for a default button's frame, so both flags must match the real
    // button.
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // A 16 pixel wide picture takes 20 with its gap.
    const int glyph = button.icon().isNull() ? 0 : button.iconSize().width() + GlyphGap;
    return {qreal(contents.width() - glyph), {}};
}

void fitLabel(QLabel& label, const CaptionRoom& room)
{
    const QFont fitted = fittedFont(label.font(), label.text(), room);
    if (fitted == label.font())
        return;
    label.setFont(fitted);
    // Resizing keeps the top-left corner, so neighbours measured later still see the same left
    // edge.
    label.adjustSize();
}

void fitButton(QPushButton& button)
{
    const QFont fitted = fittedFont(button.font(), button.text(), roomInside(button));
    if (fitted != button.font())
        button.setFont(fitted);
}

void keepTextAbove(QLineEdit& box, int covered)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    // The style insets the contents by this width, which initFrom() does not fill in.
    option.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    // Qt's edit boxes keep one pixel above the text.
    const int textTop = contents.top() + box.textMargins().top() + 1;
    // For a box 21 high with 3 covered and the text starting at 3, 15 pixels remain; a font 16
    // high is reduced.
    const int inSight = box.height() - covered - textTop;
    QFont font = box.font();
    while (font.pixelSize() > SmallestPixelSize && QFontMetricsF(font).height() > inSight)
        font.setPixelSize(font.pixelSize() - 1);
    if (font != box.font())
        box.setFont(font);
}

void fitCaptions(QWidget& parent)
{
    for (QObject* child : parent.children()) {
        if (auto* label = qobject_cast<QLabel*>(child); label && !label->wordWrap())
            fitLabel(*label, roomRightOf(*label));
        // A button's own paint may lay its caption out otherwise (a picture above, wrapped).
        auto* button = qobject_cast<QPushButton*>(child);
        // qobject_cast also accepts subclasses, so comparing the meta object limits this to plain
        // push buttons.
        if (button && button->metaObject() == &QPushButton::staticMetaObject)
            fitButton(*button);
    }
}
