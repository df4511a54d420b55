// File › Open Folder… and Open Recent of the editor window.
#include "MainWindow.h"
#include "model/RecentFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>

void MainWindow::buildFolderItems(QMenu* file)
{
    QAction* open = file->addAction(QStringLiteral("&Open Folder\u2026"));
    open->setObjectName(QStringLiteral("OpenFolder1"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &MainWindow::chooseFolder);

    recentMenu_ = file->addMenu(QStringLiteral("Open &Recent"));
    recentMenu_->setObjectName(QStringLiteral("OpenRecent1"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    // Sets whether the submenu starts enabled; a disabled one cannot be opened, so aboutToShow
    // would not come to fill it.
    fillRecentMenu();
    file->addSeparator();
}

void MainWindow::fillRecentMenu()
{
    recentMenu_->clear();
    const QStringList folders = recentfolders::load();
    for (const QString& folder : folders) {
        QString text = QDir::toNativeSeparators(folder);
        // A single ampersand would mark a mnemonic and vanish: a folder R&D is written R&&D here
        // to read R&D.
        QAction* item = recentMenu_->addAction(text.replace(QLatin1Char('&'), QLatin1String("&&")));
        // Captures the folder as loaded, not the item's text with its doubled ampersands and
        // native separators.
        connect(item, &QAction::triggered, this, [this, folder] { openFolder(folder); });
    }
    recentMenu_->setEnabled(!folders.isEmpty());
}

void MainWindow::chooseFolder()
{
    QFileDialog dialog(this, QStringLiteral("Open Folder"), QDir::currentPath());
    dialog.setObjectName(QStringLiteral("OpenFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Cancel, or an empty selection, leaves the current folder as it is; constFirst() below needs
    // a non-empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    openFolder(dialog.selectedFiles().constFirst());
}
