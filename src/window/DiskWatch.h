#pragma once

#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Notices changes other programs make to the files a window shows, and has them looked at once
// the window is free to ask: active, with no dialog or menu open. Changes that come close
// together are looked at together.
class DiskWatch : public QObject
{
    Q_OBJECT

public:
    // `files` names what to watch now (relative to the current folder); `look` compares and asks.
    DiskWatch(QWidget* window, std::function<QStringList()> files, std::function<void()> look);

    // Watches the files named now, and the current folder for files that appear or are replaced
    // by a rename (an editor's save), which ends the watch on the old file.
    void rearm();
    // The window became active: a change that waited for it is looked at.
    void windowActivated();
    // A change has been noticed and not yet looked at.
    bool changePending() const { return pending_; }

    static constexpr int GatherMs = 250;
    static constexpr int RetryMs = 500;

signals:
    // The files were compared after a change, and anything to ask was asked.
    void looked();

private:
    void changed();
    void lookWhenFree();
    bool windowFree() const;

    QWidget* window_;
    std::function<QStringList()> files_;
    std::function<void()> look_;
    QFileSystemWatcher watcher_;
    QTimer gather_;
    bool pending_ = false;
    bool looking_ = false;
};
