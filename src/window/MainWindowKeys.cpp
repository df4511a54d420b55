// The keys that reach the window's commands without the mouse, beside the captions' mnemonics.
#include "MainWindow.h"

#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

void MainWindow::addShortcuts()
{
    // F10 opens the menu bar's first menu, as in GTK and KDE programs; a bare Alt press is left
    // to the platform.
    auto* menus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menus, &QShortcut::activated, this, [this] {
        const QList<QAction*> top = menuBar()->actions();
        if (!top.isEmpty())
            menuBar()->setActiveAction(top.first());
    });
    // Exit gets no key: it ends the program without saving or asking.
    auto* save = new QShortcut(QKeySequence::Save, this);
    auto* saveButton = findChild<QPushButton*>(QStringLiteral("BBSaveThisClass"));
    connect(save, &QShortcut::activated, saveButton, &QPushButton::click);
}
