/*
 * Writes a small fixed workspace and gives the script expected from it. writeMageRangerExample()
 * fills the name and class lists, sets a few skills on a freshly reset table, and writes the class
 * files and templates through the helpers above it.
 */
#include "ScriptExample.h"

#include "Fixtures.h"

void writeClassFiles(const TempWorkspace& ws, const Bytes& name, const std::vector<Bytes>& general,
                     const SkillTableType& skills)
{
    ws.write(name + "General.zek", fixture::crlf(general));
    ws.write(name + "Skills.zek", skillsFileBytes(skills));
}

SkillTableType resetSkills()
{
    SkillTableType table;
    resetSkillTable(table);
    return table;
}

Bytes skillsFileBytes(const SkillTableType& table)
{
    Bytes bytes;
    // Table entries count from 1, file records from 0: entry 3 starts at byte 32.
    for (int k = 1; k <= SkillCount; ++k) {
        const RecSkillType& e = table[k];
        bytes += fixture::skillRecord(e.IniSelected, e.IniSkill, e.MaxSelected, e.MaxSkill);
    }
    return bytes;
}

void writeTemplates(const TempWorkspace& ws,
                    const std::vector<std::pair<std::string, Bytes>>& files)
{
    // All nine files are created empty first, so a template left out of `files` exists with no
    // text.
    for (const char* set : {"EditSkillClass", "EditTrig", "EditPlotItem"}) {
        for (int part = 1; part <= 3; ++part)
            ws.write(set + std::to_string(part) + ".zek", "");
    }
    for (const auto& [name, content] : files)
        ws.write(name, content);
}

Bytes writeMageRangerExample(const TempWorkspace& ws)
{
    std::vector<Bytes> names(SkillCount);
    names[2] = "Fireball";
    names[6] = "Levitation";
    ws.write("SkillsName.zek", fixture::crlf(names));
    ws.write("Classi.zek", "Mage\r\nRanger\r\n");

    SkillTableType mage = resetSkills();
    mage[3].MaxSelected = true;
    mage[3].MaxSkill = 850;
    mage[7].MaxSelected = true;
    mage[7].MaxSkill = 920;
    mage[9].IniSelected = true; // only the TRIG set repeats for it, and its templates are empty
    writeClassFiles(ws, "Mage", {"1", "0", "0", "60", "120", "70", "", "", "", "11"}, mage);
    writeClassFiles(ws, "Ranger", {"2", "0", "0", "90", "70", "110", "", "", "", "12"},
                    resetSkills());

    writeTemplates(ws, {{"EditSkillClass1.zek", "[$$zek&&classname$$]\r\n"},
                        {"EditSkillClass2.zek", "$$zek&&skillname$$ $$zek&&maxskill$$\r\n"},
                        {"EditSkillClass3.zek", "END\r\n"}});
    // Mage's two entries with MaxSelected give one line each, in table order; Ranger has none, so
    // its END follows its heading directly.
    return "[Mage]\r\nFireball 850\r\nLevitation 920\r\nEND\r\n[Ranger]\r\nEND\r\n";
}
