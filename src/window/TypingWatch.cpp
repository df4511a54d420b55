#include "TypingWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

TypingWatch::TypingWatch(QObject* parent) : QObject(parent)
{
    clock_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

TypingWatch::~TypingWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

int TypingWatch::msUntilQuiet() const
{
    return static_cast<int>(std::max<qint64>(0, lastKeyMs_ + QuietMs - clock_.elapsed()));
}

bool TypingWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::InputMethod) // text an input method composed from keys it kept
        lastKeyMs_ = clock_.elapsed();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // A key that goes up the chain of parents passes here once for each; a swallowed one goes
    // no further.
    if (guards_ > 0 && swallowed(event))
        return true;
    lastKeyMs_ = clock_.elapsed();
    return QObject::eventFilter(watched, event);
}

bool TypingWatch::swallowed(QEvent* event)
{
    const qint64 now = clock_.elapsed();
    if (now >= heldUntilMs_) {
        heldUntilMs_ = 0; // the pause came: this key and those after it are the person's
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken as an ordinary key, so no shortcut fires for it; its key press is swallowed next.
        event->accept();
        return true;
    }
    heldUntilMs_ = now + PauseMs;
    lastKeyMs_ = now;
    return true;
}

TypingWatch::Guard::Guard(TypingWatch& watch) : watch_(watch)
{
    if (watch_.guards_++ == 0)
        watch_.heldUntilMs_ = watch_.clock_.elapsed() + PauseMs;
}

TypingWatch::Guard::~Guard()
{
    if (--watch_.guards_ == 0)
        watch_.heldUntilMs_ = 0;
}
