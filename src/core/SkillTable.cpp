/*
 * Resets all 50 entries, giving MaxSkill 1000 rather than the struct's default 0.
 */
#include "SkillTable.h"

void resetSkillTable(SkillTableType& table)
{
    for (int k = 1; k <= SkillCount; ++k)
        table[k] = RecSkillType{false, 0, false, 1000, {}};
}
