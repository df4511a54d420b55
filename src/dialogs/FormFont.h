#pragma once

class QFont;
class QWidget;

// The font of every window of the program: an 11-pixel sans serif, the packaged metric-stable face
// first so that captions fit the places they were designed for. Controls that name another size
// keep it.
void setFormFont(QWidget& window, int pixelSize = 11);
// The font setFormFont gives `window`.
QFont formFont(const QWidget& window, int pixelSize = 11);
