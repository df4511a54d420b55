#pragma once

#include <QFileIconProvider>

// Icons and type names for the file dialog's entries, told by the file's name alone: a file is a
// file, its type the name's suffix ("txt File"). The dialog asks for both for every entry, on its
// main thread, as the folder is listed. Qt's own provider looks each file up in the MIME database,
// reading the file's first bytes when its name does not tell the type and matching the name
// against hundreds of patterns when it does: in a workspace of 20,000 class files that held
// "Save As" for seconds.
class FileTypesByName : public QFileIconProvider
{
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
