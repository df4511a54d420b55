// The keys that reach the window's commands without the mouse, beside the captions' mnemonics.
#include "MainWindow.h"
#include "SkillSheetView.h"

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
    // The sheet begins 12 Tabs past the class fields; Alt+1 goes to row 1 at once.
    auto* sheet = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_1), this);
    connect(sheet, &QShortcut::activated, this,
            [this] { sheet_->firstControl()->setFocus(Qt::TabFocusReason); });
    // Exit gets no key: it ends the program without saving or asking.
    auto* save = new QShortcut(QKeySequence::Save, this);
    auto* saveButton = findChild<QPushButton*>(QStringLiteral("BBSaveThisClass"));
    connect(save, &QShortcut::activated, saveButton, &QPushButton::click);
}
