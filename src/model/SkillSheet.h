#pragma once

#include "core/SkillTable.h"

#include <array>

// One row of the skill sheet as the window shows it: two check states and three texts.
struct SheetRow
{
    bool iniChecked = false;
    Bytes iniText;
    bool maxChecked = false;
    Bytes maxText;
    Bytes name;
};

using SkillSheet = std::array<SheetRow, SkillCount>; // index 0 is row 1

// The texts the class fields and the sheet show before anything is loaded.
GeneralFields initialClassFields();
SkillSheet initialSkillSheet();

// The values the sheet's texts stand for, as "Save this class" stores them.
void sheetToTable(const SkillSheet& sheet, SkillTableType& table);
