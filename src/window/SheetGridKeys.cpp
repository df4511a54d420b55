#include "SheetGridKeys.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int PageRows = 10;

int rowStep(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Down:
        return 1;
    case Qt::Key_PageUp:
        return -PageRows;
    case Qt::Key_PageDown:
        return PageRows;
    default:
        return 0;
    }
}

} // namespace

SheetGridKeys::SheetGridKeys(const QList<QList<QWidget*>>& grid, QObject* parent)
    : QObject(parent), grid_(grid)
{
    for (qsizetype row = 0; row < grid_.size(); ++row) {
        for (qsizetype column = 0; column < grid_[row].size(); ++column) {
            QWidget* control = grid_[row][column];
            cells_.insert(control, QPoint(int(column), int(row)));
            control->installEventFilter(this);
        }
    }
}

bool SheetGridKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keypad arrows count; with any other modifier the key keeps its meaning in the control.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || rowStep(key->key()) == 0)
        return false;
    const auto cell = cells_.constFind(watched);
    if (cell == cells_.constEnd())
        return false;
    const int row = std::clamp(cell->y() + rowStep(key->key()), 0, int(grid_.size()) - 1);
    // At the first or last row the key is spent all the same: on a check box Qt would move the
    // focus on as Tab does.
    if (row != cell->y())
        grid_[row][cell->x()]->setFocus(Qt::TabFocusReason);
    return true;
}
