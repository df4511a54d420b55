#pragma once

class QFont;

// Draws the printable ASCII characters once in `font`, at each of the fractions of a pixel text is
// placed at, into a picture thrown away: the glyphs are then in Qt's cache, and the first frame of
// a box in that font does not render them one by one (a third of a viewer's first paint).
void drawGlyphsAhead(const QFont& font);
