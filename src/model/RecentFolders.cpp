#include "RecentFolders.h"

#include <QSettings>
#include <QStringList>

namespace recentfolders {

namespace {

const char* const Key = "recentFolders";

// The program's own settings file: skillwright/skillwright.conf in the config folder.
class Settings : public QSettings
{
public:
    Settings()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("skillwright"),
                    QStringLiteral("skillwright"))
    {
    }
};

// Settings hold text, and a path's bytes need not be UTF-8: each is kept percent-encoded, with
// the printable ASCII characters but '%' left as they are, so the file still reads as paths.
const QByteArray& keptAsTheyAre()
{
    static const QByteArray printable = [] {
        QByteArray bytes;
        for (char c = ' '; c <= '~'; ++c) {
            if (c != '%')
                bytes += c;
        }
        return bytes;
    }();
    return printable;
}

void save(const QByteArrayList& folders)
{
    QStringList entries;
    for (const QByteArray& folder : folders.mid(0, Kept))
        entries << QString::fromLatin1(folder.toPercentEncoding(keptAsTheyAre()));
    Settings().setValue(QLatin1String(Key), entries);
}

} // namespace

QByteArrayList load()
{
    QByteArrayList folders;
    for (const QString& entry : Settings().value(QLatin1String(Key)).toStringList()) {
        // An entry written before paths were kept as bytes is its UTF-8 text, without escapes.
        const QByteArray folder = QByteArray::fromPercentEncoding(entry.toUtf8());
        if (!folder.isEmpty() && !folders.contains(folder))
            folders << folder;
    }
    return folders.mid(0, Kept);
}

void add(const QByteArray& folder)
{
    QByteArrayList folders = load();
    folders.removeAll(folder);
    folders.prepend(folder);
    save(folders);
}

void remove(const QByteArray& folder)
{
    QByteArrayList folders = load();
    folders.removeAll(folder);
    save(folders);
}

void clear()
{
    Settings().remove(QLatin1String(Key));
}

} // namespace recentfolders
