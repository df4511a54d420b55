#include "ButtonGlyphs.h"

#include "DialogResources.h"
#include "textbox/PaletteTone.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// The sizes the buttons ask for (the style's 16, the script button's 24, the about box's 32), on
// screens of scale 1 and 2.
constexpr int Sizes[] = {16, 24, 32};
constexpr qreal Scales[] = {1.0, 2.0};

const char* fileOf(ButtonGlyph kind)
{
    switch (kind) {
    case ButtonGlyph::Ok:
        return ":/skillwright/glyphs/ok.svg";
    case ButtonGlyph::Cancel:
        return ":/skillwright/glyphs/cancel.svg";
    case ButtonGlyph::All:
        break;
    }
    return ":/skillwright/glyphs/all.svg";
}

// Green for the kinds that go on, red for the one that stops; darker on light buttons, lighter
// on dark ones, each at least 3:1 against the button.
QColor colourOf(ButtonGlyph kind, bool dark)
{
    if (kind == ButtonGlyph::Cancel)
        return dark ? QColor(0xFF, 0x8A, 0x80) : QColor(0xB0, 0x1E, 0x1E);
    return dark ? QColor(0x7B, 0xD8, 0x8F) : QColor(0x1B, 0x6E, 0x2E);
}

QPixmap drawn(QSvgRenderer& picture, int size, qreal scale, const QColor& colour)
{
    const int pixels = qRound(size * scale);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.render(&painter, QRectF(0, 0, pixels, pixels));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();
    image.setDevicePixelRatio(scale);
    return QPixmap::fromImage(image);
}

QIcon drawnIcon(ButtonGlyph kind, bool dark)
{
    QSvgRenderer picture(QString::fromLatin1(fileOf(kind)));
    QIcon icon;
    for (int size : Sizes)
        for (qreal scale : Scales)
            icon.addPixmap(drawn(picture, size, scale, colourOf(kind, dark)));
    return icon;
}

} // namespace

QIcon buttonGlyph(ButtonGlyph kind, const QPalette& palette)
{
    static QHash<int, QIcon> icons;
    const bool dark = isDarkPalette(palette);
    const int key = static_cast<int>(kind) * 2 + (dark ? 1 : 0);
    auto found = icons.constFind(key);
    if (found == icons.constEnd()) {
        initDialogResources();
        found = icons.insert(key, drawnIcon(kind, dark));
    }
    return *found;
}
