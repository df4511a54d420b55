#pragma once

#include "script/TemplateCheck.h"

#include <QString>

#include <vector>

// A finding placed in a text box's row: where it starts and how many UTF-16 units it covers in
// the row as the box shows it. The finding itself keeps the line's byte columns, as the
// command-line check reports them.
struct RowFinding
{
    qsizetype start = 0;
    qsizetype length = 0;
    TemplateFinding finding;
};

// The findings of one row of a template box, read from the bytes the row is saved as (so they are
// exactly what checking the saved file gives for that line), placed back onto the row's units.
std::vector<RowFinding> checkTemplateRow(const QString& row, int lineNumber, TemplatePart part);
