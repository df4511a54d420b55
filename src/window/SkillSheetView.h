#pragma once

#include "model/ClassEditor.h"

#include <QList>
#include <QObject>
#include <array>

class QCheckBox;
class QLineEdit;
class QWidget;

// The 50 rows of the skill sheet: two check boxes and three edit boxes per row, mirroring the
// editor model's sheet. What the user types goes straight into the model; show() puts the model's
// state back on screen. A child of `parent`, made before its controls.
class SkillSheetView : public QObject
{
    Q_OBJECT

public:
    SkillSheetView(QWidget* parent, SkillSheet& model);

    // Row n (1 to 50): its top and the lefts of its five controls.
    static int rowTop(int n);
    static std::array<int, 5> rowLefts(int n);

    void show();
    // The controls row by row, each row from left to right.
    QList<QWidget*> tabOrder() const;
    // Row 1's IniSkill box, where the sheet begins.
    QWidget* firstControl() const;

private:
    struct Row
    {
        QCheckBox* ini = nullptr;
        QLineEdit* iniText = nullptr;
        QCheckBox* max = nullptr;
        QLineEdit* maxText = nullptr;
        QLineEdit* name = nullptr;
    };

    void addHeadings(QWidget* parent);
    Row makeRow(QWidget* parent, int n);
    void connectRow(const Row& row, int n, SheetRow& model);
    // The row's four value controls named after its skill, as the screen reader says them.
    static void nameControls(const Row& row, int n, const QString& skill);
    QList<QList<QWidget*>> grid() const;

    SkillSheet& model_;
    std::array<Row, SkillCount> rows_{};
};

// Helpers shared by the views: set a control's state only when it differs, without notifying.
void showText(QLineEdit* edit, const Bytes& text);
void showChecked(QCheckBox* box, bool checked);
