#pragma once

class QColor;
class QPalette;

// Whether text of colour `text` stands on a ground darker than itself: a dark colour scheme.
bool isDarkerThan(const QColor& ground, const QColor& text);

// A palette of a dark colour scheme: its window colour darker than its text colour. The fixed
// colours the program draws with assume a light one.
bool isDarkPalette(const QPalette& palette);
