/*
 * Sizes and centres windows by their outer rectangle, frame included, measured against the primary
 * screen.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QPoint centredPosition(QSize screen, QSize outer)
{
    // Negative when the window is the larger: 800 wide on a screen of 600 gives -100.
    return {(screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2};
}

QSize primaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void setOuterSize(QWidget& window, QSize outer)
{
    // Stays zero while the window has no native handle, and the outer size is then used as the
    // inner one.
    QMargins frame;
    if (const QWindow* handle = window.windowHandle())
        frame = handle->frameMargins();
    window.resize(outer.shrunkBy(frame));
}

void centreOnScreen(QWidget& window)
{
    window.move(centredPosition(primaryScreenSize(), window.frameGeometry().size()));
}
