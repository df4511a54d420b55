#include "GlyphsAhead.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtMath>

void drawGlyphsAhead(const QFont& font)
{
    QString ascii;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        ascii += QChar(c);
    const QFontMetricsF metrics(font);
    // Opaque, as a window's backing store is: the glyphs are cached per format.
    QImage picture(qCeil(metrics.horizontalAdvance(ascii)) + 2, qCeil(metrics.height()) + 1,
                   QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setFont(font);
    constexpr int Fractions = 4; // Qt's horizontal subpixel positions
    for (int i = 0; i < Fractions; ++i)
        painter.drawText(QPointF(qreal(i) / Fractions, metrics.ascent()), ascii);
}
