// File › Open Folder… and Open Recent of the editor window, and the caption that names the folder.
#include "MainWindow.h"
#include "ShownFolder.h"
#include "core/AppInfo.h"
#include "dialogs/MessageBoxes.h"
#include "model/RecentFolders.h"
#include "model/WorkspaceFolder.h"

#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Enough of the folder's path to tell two windows apart: srvA/classes from srvB/classes.
constexpr int NamesInCaption = 3;

// A question whose default, and Escape, is the second answer: the one that loses nothing.
bool askFirstOrKeep(QWidget* parent, const QString& text, const QString& first,
                    const QString& second)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Only a press of `first` gives true; Escape and closing the box both count as `no`, so a
    // caller may go ahead with the loss on true alone.
    return box.clickedButton() == yes;
}

} // namespace

void MainWindow::buildFolderItems(QMenu* file)
{
    QAction* open = file->addAction(QStringLiteral("&Open Folder\u2026"));
    open->setObjectName(QStringLiteral("OpenFolder1"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &MainWindow::chooseFolder);

    recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("OpenRecent1"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    // The signal comes only as the submenu opens, which a disabled one does not do, so this first
    // fill settles whether it starts enabled.
    fillRecentMenu();
    file->addSeparator();
}

// Rebuilds the submenu from the stored list each time it is about to open, so a folder removed
// since the last time is gone without the menu being told.
void MainWindow::fillRecentMenu()
{
    // Deletes the old items, and their connections with them; otherwise each opening would add the
    // list again.
    recentMenu_->clear();
    const QByteArrayList folders = recentfolders::load();
    for (const QByteArray& folder : folders) {
        QString text = shownFolder(folder);
        // A single & would mark a mnemonic: a folder shown as R&D is passed as R&&D and so reads
        // as R&D.
        QAction* item = recentMenu_->addAction(text.replace(QLatin1Char('&'), QLatin1String("&&")));
        // The path's bytes are captured by value: the list ends with this method, and the item's
        // text is altered for display, so it cannot serve as a path.
        connect(item, &QAction::triggered, this, [this, folder] { openFolder(folder, true); });
    }
    recentMenu_->setEnabled(!folders.isEmpty());
}

void MainWindow::chooseFolder()
{
    QFileDialog dialog(this, QStringLiteral("Open Folder"), QDir::currentPath());
    dialog.setObjectName(QStringLiteral("OpenFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Back from Qt's text to the bytes the file system uses, the form openFolder() takes.
    openFolder(QFile::encodeName(dialog.selectedFiles().constFirst()));
}

void MainWindow::openFolder(const QByteArray& folder, bool recent)
{
    // A fresh start drops what is on screen, so it asks first, unlike picking another class.
    if ((!editor_.shownClassUnchanged() || !editor_.skillNamesUnchanged()) &&
        !askFirstOrKeep(this,
                        QStringLiteral("The edits on screen (class fields, skill sheet or skill "
                                       "names) are not saved. Open %1 and drop them?")
                            .arg(shownFolder(folder)),
                        QStringLiteral("Open"), QStringLiteral("Cancel")))
        return;
    // An empty string means the folder was entered. Only then is the editor started afresh, so
    // after a failure the edits are still on screen even though the user agreed to drop them.
    const std::string failure = workspacefolder::enter(folder.toStdString());
    if (failure.empty()) {
        startAfresh();
        return;
    }
    // Both values go into one arg() call: chained calls would put the reason into a folder name
    // that itself holds "%2".
    const QString text = QStringLiteral("Cannot open the folder %1: %2")
                             .arg(shownFolder(folder), QString::fromLocal8Bit(failure.c_str()));
    if (!recent)
        showPlainMessage(this, text);
    else if (askFirstOrKeep(this, text + QStringLiteral("\n\nRemove it from Open Recent?"),
                            QStringLiteral("Remove"), QStringLiteral("Keep")))
        recentfolders::remove(folder);
}

void MainWindow::updateCaption()
{
    QString caption = QStringLiteral(SKILLWRIGHT_NAME " ") + QLatin1String(skillwrightVersion());
    const std::string here = workspacefolder::currentPath();
    // With no known current path the caption is just the name and version, with no dangling dash.
    if (folderInCaption_ && !here.empty())
        caption += QStringLiteral(" \u2014 ") +
                   shownFolder(QByteArray::fromStdString(here), NamesInCaption);
    setWindowTitle(caption);
}
