/*
 * Runs a callback at a widget's first paint event through a one-shot event filter, which is a
 * child of the widget and so goes with it.
 */
#include "FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget& widget, std::function<void()> then)
        : QObject(&widget), then_(std::move(then))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Taken out before the callback runs, so a paint it causes cannot call it again;
            // deletion waits because this object is still executing.
            watched->removeEventFilter(this);
            deleteLater();
            then_();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

void onFirstPaint(QWidget& widget, std::function<void()> then)
{
    new FirstPaintWatch(widget, std::move(then)); // owned by the widget
}

void afterFirstPaint(QWidget& widget, std::function<void()> then)
{
    onFirstPaint(widget,
                 [&widget, then = std::move(then)] { QTimer::singleShot(0, &widget, then); });
}
