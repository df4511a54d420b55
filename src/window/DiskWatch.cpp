/*
 * Turns file-system notices, poll ticks and window activation into calls of look_, held back until
 * the window is free. Each trigger goes through changed(), which marks a change pending and
 * restarts the gather_ timer; its timeout runs lookWhenFree, which retries, waits or looks.
 * Nothing is watched until rearm() is first called, and each look ends with another rearm().
 */
#include "DiskWatch.h"

#include "TypingWatch.h"
#include "dialogs/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

DiskWatch::DiskWatch(QWidget* window, TypingWatch& typing, std::function<QStringList()> files,
                     std::function<void()> look)
    : QObject(window), window_(window), typing_(typing), files_(std::move(files)),
      look_(std::move(look))
{
    gather_.setSingleShot(true);
    poll_.setInterval(PollMs);
    connect(&gather_, &QTimer::timeout, this, &DiskWatch::lookWhenFree);
    connect(&poll_, &QTimer::timeout, this, &DiskWatch::changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DiskWatch::changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DiskWatch::changed);
}

QStringList DiskWatch::wantedPaths() const
{
    // The folder is listed even when a file is missing, so a file skipped below is still noticed
    // when it appears there.
    QStringList wanted{QDir::currentPath()};
    for (const QString& name : files_()) {
        const QString path = QDir::current().absoluteFilePath(name);
        if (QFileInfo::exists(path))
            wanted << path;
    }
    return wanted;
}

void DiskWatch::rearm()
{
    const QStringList wanted = wantedPaths();
    const QStringList watched = watcher_.files() + watcher_.directories();
    QStringList gone;
    for (const QString& path : watched) {
        if (!wanted.contains(path))
            gone << path;
    }
    if (!gone.isEmpty())
        watcher_.removePaths(gone);
    QStringList added;
    for (const QString& path : wanted) {
        if (!watched.contains(path) && !unwatchable_.contains(path))
            added << path;
    }
    watch(added);
    // Only paths still wanted count: a refused file that is no longer shown stays in unwatchable_
    // but does not keep the timer running.
    const bool poll = std::any_of(wanted.begin(), wanted.end(), [this](const QString& path) {
        return unwatchable_.contains(path);
    });
    // Calling start() on a running timer would begin its interval afresh, so frequent calls of
    // rearm() could keep putting the poll off.
    if (poll && !poll_.isActive())
        poll_.start();
    else if (!poll)
        poll_.stop();
}

void DiskWatch::watch(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    bool refused = false;
    for (const QString& path : watcher_.addPaths(paths)) {
        // One that went in the meantime is no refusal: the folder's watch sees it come back.
        if (QFileInfo::exists(path)) {
            unwatchable_.insert(path);
            refused = true;
        }
    }
    // The notice needs poll_ running; rearm() starts it right after this returns, well before
    // gather_ runs out.
    if (refused && !pollingTold_)
        changed(); // the person hears of it when the window is free
}

void DiskWatch::changed()
{
    pending_ = true;
    // Starting the timer again moves its end: events at 0 and 200 ms lead to one attempt at 450
    // ms.
    gather_.start(GatherMs);
}

void DiskWatch::windowActivated()
{
    changed();
}

bool DiskWatch::windowFree() const
{
    return window_->isActiveWindow() && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

void DiskWatch::lookWhenFree()
{
    // look_ may open a box whose event loop lets this timer fire again; looking_ keeps a second
    // look from starting inside the first. With the window inactive no retry is set, and pending_
    // stays true until windowActivated().
    if (looking_ || !windowFree()) {
        // Activation brings the window back; a menu closes without it, so look again soon.
        if (window_->isActiveWindow())
            gather_.start(RetryMs);
        return;
    }
    if (const int wait = typing_.msUntilQuiet(); wait > 0) {
        gather_.start(wait);
        return;
    }
    looking_ = true;
    // Cleared before the look, so a change that arrives during it sets the mark again and gets a
    // look of its own.
    pending_ = false;
    tellAboutPollingOnce();
    look_();
    looking_ = false;
    rearm(); // a file replaced by a rename is a new file to watch
    emit looked();
}

void DiskWatch::tellAboutPollingOnce()
{
    if (pollingTold_ || !poll_.isActive())
        return;
    pollingTold_ = true;
    const TypingWatch::Guard guard(typing_);
    // The text takes whole seconds: 2000 ms reads as 2, and an interval below 1000 would read as
    // 0.
    showInformationBox(window_,
                       QStringLiteral("The system gave no file watch for some of the files "
                                      "shown (its limit, fs.inotify.max_user_watches, "
                                      "may be reached): changes other programs make to "
                                      "them are looked for every %1 seconds instead.")
                           .arg(PollMs / 1000));
}
