#include "ComposeWarmUp.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

namespace {

bool warmedUp = false;

QPlatformInputContext* composeContext()
{
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformInputContext* context = integration ? integration->inputContext() : nullptr;
    // Only Qt's own compose context: an input method would be sent the key.
    if (!context || qstrcmp(context->metaObject()->className(), "QComposeInputContext") != 0)
        return nullptr;
    return context;
}

// The context reads its table only for a key press that a text field would take.
bool warmUp()
{
    QPlatformInputContext* context = composeContext();
    if (!context)
        return true; // nothing to do, now or later
    if (!context->inputMethodAccepted())
        return false;
    // No key, no native key: no compose sequence starts or ends with it.
    const QKeyEvent inert(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    context->filterEvent(&inert);
    context->reset();
    return true;
}

void warmUpWhenATextFieldHasTheFocus()
{
    if (warmedUp)
        return;
    if (warmUp()) {
        warmedUp = true;
        return;
    }
    auto* app = qGuiApp;
    auto* watch = new QObject(app);
    QObject::connect(app, &QGuiApplication::focusObjectChanged, watch, [watch] {
        if (warmedUp || warmUp()) {
            warmedUp = true;
            watch->deleteLater();
        }
    });
}

// Waits for the window's first paint, then warms up at the next turn of the event loop, once
// that frame is on its way to the screen.
class FirstFrameWatch : public QObject
{
public:
    explicit FirstFrameWatch(QWidget& window) : QObject(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qGuiApp, &warmUpWhenATextFieldHasTheFocus);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void warmUpComposeAfterFirstFrame(QWidget& window)
{
    if (!warmedUp)
        new FirstFrameWatch(window);
}
