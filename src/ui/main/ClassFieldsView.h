#pragma once

#include "core/SkillTable.h"

#include <array>

class QLineEdit;
class QWidget;

// The ten class fields with their red labels, mirroring the editor model's field texts.
class ClassFieldsView
{
public:
    ClassFieldsView(QWidget* parent, GeneralFields& model);

    void show();

private:
    GeneralFields& model_;
    std::array<QLineEdit*, GeneralFieldCount> edits_{};
};
