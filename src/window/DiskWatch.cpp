#include "DiskWatch.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

DiskWatch::DiskWatch(QWidget* window, std::function<QStringList()> files,
                     std::function<void()> look)
    : QObject(window), window_(window), files_(std::move(files)), look_(std::move(look))
{
    gather_.setSingleShot(true);
    connect(&gather_, &QTimer::timeout, this, &DiskWatch::lookWhenFree);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DiskWatch::changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DiskWatch::changed);
}

void DiskWatch::rearm()
{
    QStringList wanted{QDir::currentPath()};
    for (const QString& name : files_()) {
        const QString path = QDir::current().absoluteFilePath(name);
        if (QFileInfo::exists(path))
            wanted << path;
    }
    QStringList watched = watcher_.files() + watcher_.directories();
    QStringList gone;
    for (const QString& path : watched) {
        if (!wanted.contains(path))
            gone << path;
    }
    if (!gone.isEmpty())
        watcher_.removePaths(gone);
    QStringList added;
    for (const QString& path : wanted) {
        if (!watched.contains(path))
            added << path;
    }
    if (!added.isEmpty())
        watcher_.addPaths(added);
}

void DiskWatch::changed()
{
    pending_ = true;
    gather_.start(GatherMs);
}

void DiskWatch::windowActivated()
{
    if (pending_)
        gather_.start(GatherMs);
}

bool DiskWatch::windowFree() const
{
    return window_->isActiveWindow() && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

void DiskWatch::lookWhenFree()
{
    if (looking_ || !windowFree()) {
        // Activation brings the window back; a menu closes without it, so look again soon.
        if (window_->isActiveWindow())
            gather_.start(RetryMs);
        return;
    }
    pending_ = false;
    looking_ = true;
    look_();
    looking_ = false;
    rearm(); // a file replaced by a rename is a new file to watch
    emit looked();
}
