#pragma once

#include <functional>

class QWidget;

// Calls `then` once, as `widget` is first painted (before its paint event is handled): the
// window's first frame is being drawn. Never, if the widget goes before it is painted.
void onFirstPaint(QWidget& widget, std::function<void()> then);

// The same, at the turn of the event loop after that paint, once the frame is on its way to the
// screen: for work that would otherwise delay it.
void afterFirstPaint(QWidget& widget, std::function<void()> then);
