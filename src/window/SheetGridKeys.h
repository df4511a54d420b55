#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>

class QWidget;

// Arrow and page keys that move through a grid of controls as through a table: Up and Down go to
// the same column of the row above or below, Page Up and Page Down ten rows at a time, stopping
// at the first and last rows. Tab and every other key keep what the control does with them.
class SheetGridKeys : public QObject
{
public:
    // `grid` holds the rows in order, each with the same number of controls.
    SheetGridKeys(const QList<QList<QWidget*>>& grid, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QList<QWidget*>> grid_;
    QHash<QObject*, QPoint> cells_; // x: column, y: row
};
