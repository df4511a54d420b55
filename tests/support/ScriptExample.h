#pragma once

#include "TempWorkspace.h"
#include "core/SkillTable.h"

#include <vector>

// Writes a class's two files, byte-exact, without going through the program's writers.
void writeClassFiles(const TempWorkspace& ws, const Bytes& name, const std::vector<Bytes>& general,
                     const SkillTableType& skills);

// A skill table in its reset state: both boxes clear, 0, 1000, no names.
SkillTableType resetSkills();

// The 16-byte records of a whole table, as the program writes them.
Bytes skillsFileBytes(const SkillTableType& table);

// Two classes, Mage and Ranger. The SKILLCLASS templates are "[classname]", "skillname maxskill"
// and "END"; the TRIG and PLOTITEM templates exist and are empty. Mage has the max box set on
// entries 3 (Fireball, 850) and 7 (Levitation, 920), Ranger on none. Returns the script.
Bytes writeMageRangerExample(const TempWorkspace& ws);

// The nine template files, given as (file name, content) in any order; the rest empty.
void writeTemplates(const TempWorkspace& ws,
                    const std::vector<std::pair<std::string, Bytes>>& files);
