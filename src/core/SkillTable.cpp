#include "SkillTable.h"

void ResetSkillTable(SkillTableType& table)
{
    for (int k = 1; k <= SkillCount; ++k)
        table[k] = RecSkillType{false, 0, false, 1000, {}};
}
