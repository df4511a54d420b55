#pragma once

#include <QColor>

class QImage;
class QPalette;
class QRect;

// The WCAG 2 contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// What a piece of a picture shows: its commonest colour as the ground, and the colour farthest
// from that in luminance as the text drawn on it (the core of the glyphs, not their smoothed
// edges).
struct ShownContrast
{
    QColor ground;
    QColor text;
    double ratio = 1.0;
};
ShownContrast shownContrast(const QImage& picture, const QRect& area);

// A dark colour scheme as desktops ship it: light text on dark grey windows and boxes.
QPalette darkSchemePalette();
