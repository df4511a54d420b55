#include "PreviewWatch.h"

#include "core/ClassFileNames.h"
#include "core/IoError.h"
#include "script/TemplateSets.h"

#include <QDir>
#include <QFileInfo>

namespace {

QStringList candidateFiles(const std::vector<Bytes>& classes)
{
    QStringList files{QString::fromLatin1(ClassListFileName),
                      QString::fromLatin1(SkillNamesFileName)};
    for (const TemplateSet& set : TemplateSets)
        for (const char* file : set.files)
            files << QString::fromLatin1(file);
    for (const Bytes& name : classes) {
        for (const char* suffix : {GeneralSuffix, SkillsSuffix}) {
            try {
                files << QString::fromStdString(classFilePath(name, suffix));
            } catch (const EInOutError&) {
                // a name that can have no file: the preview says so when it reaches it
            }
        }
    }
    return files;
}

} // namespace

PreviewWatch::PreviewWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed))
{
    gather_.setSingleShot(true);
    gather_.setInterval(GatherMs);
    connect(&gather_, &QTimer::timeout, this, &PreviewWatch::gathered);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        fileChanged_ = true;
        gather_.start();
    });
    // Any file of the folder coming or going says so; only the watched ones count.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { gather_.start(); });
    stamps_ = rearm();
}

void PreviewWatch::gathered()
{
    // A file replaced by a rename left the watch with its old inode: watched anew.
    std::vector<Stamp> now = rearm();
    const bool changed = fileChanged_ || now != stamps_;
    stamps_ = std::move(now);
    fileChanged_ = false;
    if (changed)
        changed_();
}

void PreviewWatch::watchClasses(const std::vector<Bytes>& classNames)
{
    classes_ = classNames;
    stamps_ = rearm();
}

std::vector<PreviewWatch::Stamp> PreviewWatch::rearm()
{
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (watcher_.directories().isEmpty())
        watcher_.addPath(QDir::currentPath()); // files that appear, or are replaced by a rename
    std::vector<Stamp> stamps;
    QStringList existing;
    for (const QString& file : candidateFiles(classes_)) {
        const QFileInfo info(file);
        const bool there = info.isFile();
        stamps.push_back(
            {file, there ? info.size() : -1, there ? info.lastModified() : QDateTime()});
        if (there)
            existing << QDir::current().absoluteFilePath(file);
    }
    if (!existing.isEmpty())
        watcher_.addPaths(existing);
    return stamps;
}
