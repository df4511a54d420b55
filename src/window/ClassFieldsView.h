#pragma once

#include "core/SkillTable.h"

#include <QList>
#include <QObject>
#include <array>

class QLineEdit;
class QWidget;

// The ten class fields with their red labels, mirroring the editor model's field texts. A child
// of `parent`, made before its edit boxes.
class ClassFieldsView : public QObject
{
    Q_OBJECT

public:
    ClassFieldsView(QWidget* parent, GeneralFields& model);

    void show();
    // The edit boxes as a reader meets them, row by row, left to right.
    QList<QWidget*> tabOrder() const;

private:
    GeneralFields& model_;
    std::array<QLineEdit*, GeneralFieldCount> edits_{};
};
