/*
 * Compares two colours' HSL lightness strictly, so a ground and text equally light count as light.
 */
#include "PaletteTone.h"

#include <QColor>
#include <QPalette>

bool isDarkerThan(const QColor& ground, const QColor& text)
{
    return ground.lightnessF() < text.lightnessF();
}

bool isDarkPalette(const QPalette& palette)
{
    return isDarkerThan(palette.color(QPalette::Window), palette.color(QPalette::WindowText));
}
