#include "PreviewWatch.h"

#include "core/ClassFileNames.h"
#include "core/IoError.h"
#include "script/TemplateSets.h"

#include <QDir>
#include <QFileInfo>

namespace {

QStringList watchedFiles(const std::vector<Bytes>& classes)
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
    QStringList existing;
    for (const QString& file : files)
        if (QFileInfo(file).isFile())
            existing << QDir::current().absoluteFilePath(file);
    return existing;
}

} // namespace

PreviewWatch::PreviewWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed))
{
    gather_.setSingleShot(true);
    gather_.setInterval(GatherMs);
    connect(&gather_, &QTimer::timeout, this, [this] {
        rearm(); // a file replaced by a rename left the watch with its old inode
        changed_();
    });
    const auto start = [this] { gather_.start(); };
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, start);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, start);
    rearm();
}

void PreviewWatch::watchClasses(const std::vector<Bytes>& classNames)
{
    classes_ = classNames;
    rearm();
}

void PreviewWatch::rearm()
{
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (watcher_.directories().isEmpty())
        watcher_.addPath(QDir::currentPath()); // files that appear, or are replaced by a rename
    const QStringList files = watchedFiles(classes_);
    if (!files.isEmpty())
        watcher_.addPaths(files);
}
