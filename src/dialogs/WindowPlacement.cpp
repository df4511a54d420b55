#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QMargins frameMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Whether the window manager's frame stands around the window. While the manager reparents the
// window the platform can report margins of a frame not yet sized, negative ones included.
bool frameArrived(const QWidget& window)
{
    const QMargins m = frameMargins(window);
    return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

// A window placed as it is shown under a window manager is placed before the manager has put its
// frame around it, so its outer size is taken too small. This watch waits for the frame and then
// applies the wanted outer size and centring once more. It ends with the frame's arrival or with
// the showing; without a window manager no frame comes and nothing moves.
class FrameWatch : public QObject
{
    Q_OBJECT

public:
    static FrameWatch& of(QWidget& window)
    {
        if (auto* watch = window.findChild<FrameWatch*>(QString(), Qt::FindDirectChildrenOnly))
            return *watch;
        return *new FrameWatch(window);
    }

    void wantOuterSize(QSize outer) { outer_ = outer; }
    void wantCentre() { centre_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_)
            return false;
        switch (event->type()) {
        case QEvent::Hide:
            end();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::Paint:
            // The manager hands over the focus once it has framed and placed the window; before,
            // the platform may report the margins of a frame still being built.
            if (window_.isActiveWindow() && frameArrived(window_)) {
                end(); // first: placing the window sends the events watched here
                place();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit FrameWatch(QWidget& window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }

    void place()
    {
        if (outer_.isValid())
            setOuterSize(window_, outer_);
        if (centre_)
            centreOnScreen(window_);
    }

    void end()
    {
        window_.removeEventFilter(this);
        setParent(nullptr); // no longer found by the next placement
        deleteLater();
    }

    QWidget& window_;
    QSize outer_;
    bool centre_ = false;
};

// True when the window is on screen but its frame is not known yet.
bool frameStillToCome(const QWidget& window)
{
    return window.isVisible() && frameMargins(window).isNull() &&
           !window.testAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace

QPoint centredPosition(QSize screen, QSize outer)
{
    return {(screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2};
}

QSize primaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void setOuterSize(QWidget& window, QSize outer)
{
    window.resize(outer.shrunkBy(frameMargins(window)));
    if (frameStillToCome(window))
        FrameWatch::of(window).wantOuterSize(outer);
}

void centreOnScreen(QWidget& window)
{
    // The frame as the platform reports it now: the widget's own copy can lag behind a frame
    // that has just arrived, and a move by it would put the client area where the frame belongs.
    const QMargins frame = frameMargins(window);
    const QPoint outer = centredPosition(primaryScreenSize(), window.size().grownBy(frame));
    window.setGeometry(QRect(outer + QPoint(frame.left(), frame.top()), window.size()));
    if (frameStillToCome(window))
        FrameWatch::of(window).wantCentre();
}

#include "WindowPlacement.moc"
