/*
 * Keeps the list of recent folders in the settings file. Each call opens the settings anew, and
 * add() builds on load(), so what it writes back is already free of empty and repeated entries.
 */
#include "RecentFolders.h"

#include <QSettings>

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

} // namespace

QStringList load()
{
    QStringList folders = Settings().value(QLatin1String(Key)).toStringList();
    folders.removeAll(QString());
    folders.removeDuplicates();
    return folders.mid(0, Kept);
}

void add(const QString& folder)
{
    QStringList folders = load();
    // Removed before it is put first, so adding B to A, B, C gives B, A, C.
    folders.removeAll(folder);
    folders.prepend(folder);
    Settings().setValue(QLatin1String(Key), folders.mid(0, Kept));
}

void clear()
{
    Settings().remove(QLatin1String(Key));
}

} // namespace recentfolders
