/*
 * Compares the path with the home folder and cuts it into names while it is still bytes, then
 * decodes each name by itself, so that a Windows-1252 name leaves its UTF-8 neighbours readable.
 * The result is for showing only: a backslash is not escaped, so it cannot be turned back into the
 * path.
 */
#include "ShownFolder.h"

#include "core/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

QString escapedControls(const QString& name)
{
    QString shown;
    for (const QChar ch : name) {
        if (ch == QLatin1Char('\n'))
            shown += QLatin1String("\\n");
        else if (ch == QLatin1Char('\t'))
            shown += QLatin1String("\\t");
        else if (ch.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += ch;
    }
    return shown;
}

QString decodedName(const QByteArray& name)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(name);
    if (utf8.hasError())
        text = cp1252::toUnicode(BytesView(name.constData(), size_t(name.size())));
    return escapedControls(text);
}

QByteArray homeFolder()
{
    const QString home = QDir::homePath();
    // Empty when the folder does not exist; the path as given then serves.
    const QString canonical = QFileInfo(home).canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? home : canonical);
}

} // namespace

QString shownFolder(const QByteArray& path, int lastNames)
{
    QString start = path.startsWith('/') ? QStringLiteral("/") : QString();
    QByteArray rest = path;
    const QByteArray home = homeFolder();
    // A home of "/" would match every absolute path. The added slash keeps "/home/ann2" from
    // matching "/home/ann".
    if (home.size() > 1 && (path == home || path.startsWith(home + '/'))) {
        start = QStringLiteral("~/");
        rest = path.mid(home.size());
    }
    QByteArrayList names = rest.split('/');
    names.removeAll(QByteArray());
    if (lastNames > 0 && names.size() > lastNames) {
        start = QStringLiteral("\u2026/");
        names = names.mid(names.size() - lastNames);
    }
    QStringList shown;
    for (const QByteArray& name : names)
        shown << decodedName(name);
    const QString joined = shown.join(QLatin1Char('/'));
    // The home folder itself has no names left, and shows without the slash.
    return joined.isEmpty() && start == QStringLiteral("~/") ? QStringLiteral("~") : start + joined;
}
