/*
 * Answers for regular files with one stock icon and the name's suffix, and leaves all other
 * entries to QFileIconProvider.
 */
#include "FileTypesByName.h"

QIcon FileTypesByName::icon(IconType type) const
{
    return QFileIconProvider::icon(type);
}

QIcon FileTypesByName::icon(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::icon(info); // folders and drives: no file is read for them
    return QFileIconProvider::icon(File);
}

QString FileTypesByName::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QString suffix = info.suffix();
    // Only the last suffix counts: "a.tar.gz" gives "gz File", "README" gives "File".
    return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
}
