#pragma once

#include <QFileSystemWatcher>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;
class TypingWatch;

// Notices changes other programs make to the files a window shows, and has them looked at once
// the window is free to ask: active, with no dialog or menu open, and the person not typing.
// Changes that come close together are looked at together. A file the system gives no watch for
// (its limit of watches reached) is looked at every PollMs instead, and the person is told so
// once.
class DiskWatch : public QObject
{
    Q_OBJECT

public:
    // `files` names what to watch now (relative to the current folder); `look` compares and asks.
    DiskWatch(QWidget* window, TypingWatch& typing, std::function<QStringList()> files,
              std::function<void()> look);

    // Watches the files named now, and the current folder for files that appear or are replaced
    // by a rename (an editor's save), which ends the watch on the old file.
    void rearm();
    // The window became active: what changed while it was not, or waited for edits to be saved
    // or dropped, is looked at.
    void windowActivated();
    // A look is wanted without a file event: a change held back by edits may be offered now.
    void lookAgain() { changed(); }
    // A change has been noticed and not yet looked at.
    bool changePending() const { return pending_; }

    static constexpr int GatherMs = 250;
    static constexpr int RetryMs = 500;
    static constexpr int PollMs = 2000;

signals:
    // The files were compared after a change, and anything to ask was asked.
    void looked();

private:
    void changed();
    void lookWhenFree();
    bool windowFree() const;
    QStringList wantedPaths() const;
    void watch(const QStringList& paths);
    void tellAboutPollingOnce();

    QWidget* window_;
    TypingWatch& typing_;
    std::function<QStringList()> files_;
    std::function<void()> look_;
    QFileSystemWatcher watcher_;
    QTimer gather_;
    QTimer poll_;
    // Paths the system gave no watch for: polled, and not tried again (each failed try leaves a
    // line on standard error).
    QSet<QString> unwatchable_;
    bool pollingTold_ = false;
    bool looking_ = false;
    bool pending_ = false;
};
