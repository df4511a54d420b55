#pragma once

#include "core/Bytes.h"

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
    void rearm();

    std::function<void()> changed_;
    std::vector<Bytes> classes_;
    QFileSystemWatcher watcher_;
    QTimer gather_;
};
