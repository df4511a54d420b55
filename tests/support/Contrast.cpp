/*
 * Measures how readable drawn text is by comparing the luminance of colours, and supplies a dark
 * palette to draw with. `shownContrast` counts the colours in part of a picture, takes the
 * commonest as the ground and uses `contrastRatio` to find the one standing out most. That
 * function works on luminance, which is built from linearised channels.
 */
#include "Contrast.h"

#include <QHash>
#include <QImage>
#include <QPalette>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace {

double channel(int value)
{
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    // The weights add up to 1, so luminance runs from 0 for black to 1 for white.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Sorting makes the argument order irrelevant. The 0.05 keeps the divisor above zero: black on
    // white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ShownContrast shownContrast(const QImage& picture, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    ShownContrast shown;
    // An area outside the picture leaves both colours invalid and the ratio at 1.
    if (counts.isEmpty())
        return shown;
    QRgb ground = counts.begin().key();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    shown.ground = QColor(ground);
    // If there is just one colour, the text stays equal to the ground and the ratio stays 1.
    shown.text = shown.ground;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        const double ratio = contrastRatio(shown.ground, QColor(it.key()));
        if (ratio > shown.ratio) {
            shown.ratio = ratio;
            shown.text = QColor(it.key());
        }
    }
    return shown;
}

QPalette darkSchemePalette()
{
    QPalette dark(QColor(53, 53, 53));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::WindowText, Qt::white);
        dark.setColor(group, QPalette::Text, Qt::white);
        dark.setColor(group, QPalette::ButtonText, Qt::white);
        dark.setColor(group, QPalette::Base, QColor(42, 42, 42));
        dark.setColor(group, QPalette::AlternateBase, QColor(66, 66, 66));
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::PlaceholderText, QColor(160, 160, 160));
    }
    return dark;
}
