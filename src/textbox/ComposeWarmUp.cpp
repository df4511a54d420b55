#include "ComposeWarmUp.h"

#include "FirstPaint.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

namespace {

bool warmedUp = false;
bool waitingForAField = false;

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
    if (warmedUp || waitingForAField)
        return;
    warmedUp = warmUp();
    if (warmedUp)
        return;
    waitingForAField = true;
    auto* watch = new QObject(qGuiApp);
    QObject::connect(qGuiApp, &QGuiApplication::focusObjectChanged, watch, [watch] {
        warmedUp = warmUp();
        if (warmedUp)
            watch->deleteLater();
    });
}

} // namespace

void warmUpComposeAfterFirstFrame(QWidget& window)
{
    if (!warmedUp)
        afterFirstPaint(window, &warmUpWhenATextFieldHasTheFocus);
}
