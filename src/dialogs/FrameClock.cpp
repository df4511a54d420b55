#include "FrameClock.h"

#include "TextViewer.h"
#include "textbox/MemoBox.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

#include <ctime>

Q_LOGGING_CATEGORY(frameLog, "skillwright.frames", QtWarningMsg)

namespace {

constexpr const char* WatcherName = "frameClock";

void report(const char* what)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    qCDebug(frameLog, "frame %s %lld.%09ld", what, static_cast<long long>(now.tv_sec), now.tv_nsec);
}

// Watches one viewer's native frames (an expose or an update request paints the widgets and
// flushes the result to the window system before it returns) and its box's paints and keys.
class ViewerFrames : public QObject
{
public:
    explicit ViewerFrames(TextViewer& viewer)
        : QObject(&viewer), window_(viewer),
          box_(*viewer.findChild<MemoBox*>(QStringLiteral("Memo1"))), boxArea_(box_.viewport())
    {
        box_.installEventFilter(this);
        boxArea_->installEventFilter(this);
        if (QWindow* native = window_.windowHandle())
            native->installEventFilter(this);
        window_.installEventFilter(this);
        setObjectName(QString::fromLatin1(WatcherName));
        report("open");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &box_ && event->type() == QEvent::KeyPress) {
            keyPending_ = true; // the box handles the key right after this filter
        } else if (watched == boxArea_ && event->type() == QEvent::Paint) {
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
    // The box's viewport, where its text is painted, kept from the start: events still come while
    // the box is being destroyed, when its viewport() may no longer be asked for.
    QWidget* boxArea_;
    bool forwarding_ = false;
    bool boxPainted_ = false;
    bool exposeReported_ = false;
    bool textReported_ = false;
    bool keyPending_ = false;
};

// Gives every viewer its watcher when it is first shown: its native window exists by then and
// has not yet been mapped.
class FrameClock : public QObject
{
public:
    explicit FrameClock(QApplication& app) : QObject(&app) { app.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* viewer = qobject_cast<TextViewer*>(watched);
            if (viewer && !viewer->findChild<QObject*>(QString::fromLatin1(WatcherName),
                                                       Qt::FindDirectChildrenOnly))
                new ViewerFrames(*viewer); // owned by the viewer
        }
        return false;
    }
};

} // namespace

void installFrameClockIfLogged(QApplication& app)
{
    if (frameLog().isDebugEnabled())
        new FrameClock(app); // owned by the application
}
