#pragma once

#include "core/Bytes.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

// The files a preview is made of, watched while the template editor is open: the nine templates
// (the other sections' too, whose per-skill keys and left-over entries reach this one), the class
// list, the skill names and the classes' files. The main window's own watch holds back while a
// dialog is open and covers no template, so the dialog keeps this one. Changes that come close
// together are handed on once.
class PreviewWatch : public QObject
{
    Q_OBJECT

public:
    PreviewWatch(std::function<void()> changed, QObject* parent);

    // Watches these classes' files with the rest, from now on.
    void watchClasses(const std::vector<Bytes>& classNames);

    static constexpr int GatherMs = 100;

private:
    // What the folder's listing says of a watched name: whether it is there, its size and time.
    struct Stamp
    {
        QString file;
        qint64 size;
        QDateTime modified;
        bool operator==(const Stamp& other) const
        {
            return file == other.file && size == other.size && modified == other.modified;
        }
    };

    void gathered();
    std::vector<Stamp> rearm();

    std::function<void()> changed_;
    std::vector<Bytes> classes_;
    std::vector<Stamp> stamps_;
    bool fileChanged_ = false;
    QFileSystemWatcher watcher_;
    QTimer gather_;
};
