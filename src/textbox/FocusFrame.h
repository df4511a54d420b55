#pragma once

class QFrame;

// Draws `box`'s frame over in the palette's highlight colour, as the style does for a focused
// one-line edit box; the style draws nothing of the kind for a multi-line box, whose blinking
// caret would be the only sign of where the keys go.
void drawFocusFrame(QFrame& box);
