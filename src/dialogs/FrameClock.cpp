#include "FrameClock.h"

#include "textbox/MemoBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void report(const char* what)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "frame %s %lld.%09ld\n", what, static_cast<long long>(now.tv_sec),
                 now.tv_nsec);
    std::fflush(stderr);
}

// Watches the window's native frames (an expose or an update request paints the widgets and
// flushes the result to the window system before it returns) and the box's paints and keys.
class FrameClock : public QObject
{
public:
    FrameClock(QWidget& window, MemoBox& box) : QObject(&window), window_(window), box_(box)
    {
        window.installEventFilter(this);
        box.installEventFilter(this);
        box.viewport()->installEventFilter(this);
        report("open");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show && !nativeWatched_) {
            if (QWindow* native = window_.windowHandle()) {
                native->installEventFilter(this);
                nativeWatched_ = true;
            }
        } else if (watched == &box_ && event->type() == QEvent::KeyPress) {
            keyPending_ = true; // the box handles the key right after this filter
        } else if (watched == box_.viewport() && event->type() == QEvent::Paint) {
            boxPainted_ = true;
        } else if (isFrame(watched, event) && !forwarding_) {
            frame(*watched, event);
            return true;
        }
        return false;
    }

private:
    // Qt paints a window on an expose of its native window, and on an update request sent either
    // to the native window or to the top-level widget.
    bool isFrame(QObject* watched, QEvent* event) const
    {
        if (event->type() == QEvent::UpdateRequest)
            return watched == &window_ || watched == window_.windowHandle();
        return event->type() == QEvent::Expose && watched == window_.windowHandle();
    }

    void frame(QObject& target, QEvent* event)
    {
        if (event->type() == QEvent::Expose && !exposeReported_) {
            exposeReported_ = true;
            report("expose");
        }
        boxPainted_ = false;
        forwarding_ = true;
        QCoreApplication::sendEvent(&target, event);
        forwarding_ = false;
        if (!boxPainted_)
            return;
        if (!textReported_ && box_.document().characterCount() > 0) {
            textReported_ = true;
            report("text");
        }
        if (keyPending_) {
            keyPending_ = false;
            report("key");
        }
    }

    QWidget& window_;
    MemoBox& box_;
    bool nativeWatched_ = false;
    bool forwarding_ = false;
    bool boxPainted_ = false;
    bool exposeReported_ = false;
    bool textReported_ = false;
    bool keyPending_ = false;
};

} // namespace

void reportFramesIfAsked(QWidget& window, MemoBox& box)
{
    if (std::getenv("SKILLWRIGHT_FRAME_CLOCK") != nullptr)
        new FrameClock(window, box); // owned by the window
}
