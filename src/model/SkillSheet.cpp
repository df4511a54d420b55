/*
 * Supplies the starting texts of the class fields and skill sheet, and converts sheet rows to
 * table entries, row index n - 1 becoming entry n.
 */
#include "SkillSheet.h"

#include "core/TextToInteger.h"

GeneralFields initialClassFields()
{
    return {"0", "0", "0", "100", "100", "100", "", "", "", "0"};
}

SkillSheet initialSkillSheet()
{
    SkillSheet sheet;
    for (int n = 1; n <= SkillCount; ++n) {
        SheetRow& row = sheet[static_cast<size_t>(n - 1)];
        row.iniText = "0";
        // Rows 1 to 21 start at 1000, row 26 at 99 and the others at 100.
        row.maxText = n <= 21 ? "1000" : (n == 26 ? "99" : "100");
    }
    return sheet;
}

void sheetToTable(const SkillSheet& sheet, SkillTableType& table)
{
    for (int n = 1; n <= SkillCount; ++n) {
        const SheetRow& row = sheet[static_cast<size_t>(n - 1)];
        RecSkillType& entry = table[n];
        entry.IniSelected = row.iniChecked;
        // Keeps only the low eight bits: a converted 300 is stored as 44.
        entry.IniSkill = static_cast<std::uint8_t>(textToInteger(row.iniText));
        entry.MaxSelected = row.maxChecked;
        entry.MaxSkill = textToInteger(row.maxText);
        entry.SkillName = row.name;
    }
}
