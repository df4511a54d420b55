#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Where a window of `outer` size (frame included) stands centred on a screen of `screen` size;
// each half drops its fraction toward zero, so a window larger than the screen gets a negative
// position.
QPoint centredPosition(QSize screen, QSize outer);

// The primary screen's full size.
QSize primaryScreenSize();

// Sizes the client area so that the window with its frame is `outer`, as far as the platform
// tells the frame's width (none before the window is shown, or without a window manager). A
// shown window whose frame is still to come is sized once more when the frame arrives.
void setOuterSize(QWidget& window, QSize outer);

// Moves the window, frame included, to the centre of the primary screen; a shown window whose
// frame is still to come is centred once more by its real outer size when the frame arrives.
void centreOnScreen(QWidget& window);
