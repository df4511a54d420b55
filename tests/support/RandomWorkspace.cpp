/*
 * Builds a random set of class files, skill names and templates, with the choices drawn from the
 * caller's generator. write() stores the skill names first, then the class list, then a general
 * file and mostly a skills file for each listed class, and last the nine templates. The list it
 * returns is the one written to Classi.zek.
 */
#include "RandomWorkspace.h"

#include "Fixtures.h"
#include "core/SkillTable.h"

namespace randomws {

namespace {

const char* const Keys[] = {
    "classname", "ClassNumber", "plotitem", "PLOTFLAGS", "maxstr",        "maxint",
    "maxdex",    "other1",      "other2",   "other3",    "triggernumber", "iniskill",
    "MaxSkill",  "skillname",   "colour",   "",          " classname",    "max$skill"};
const char* const Texts[] = {"a", "SET ", "[", "]", " ", "$", "$$", "&&", "zek", "\xe9", "\x81"};

Bytes pick(QRandomGenerator& random, const char* const* from, int count)
{
    return from[random.bounded(count)];
}

// Joins 0 to 5 pieces. Out of ten pieces, on average three are plain text, one opens a marker
// without closing it, one is a lone LF (or, one time in eight, byte 26) and five are complete
// markers.
Bytes templateLine(QRandomGenerator& random)
{
    Bytes line;
    for (int n = random.bounded(6); n > 0; --n) {
        switch (random.bounded(10)) {
        case 0:
        case 1:
        case 2:
            line += pick(random, Texts, static_cast<int>(std::size(Texts)));
            break;
        case 3:
            line += random.bounded(2) ? "$$zek&&" : "$$ZeK&&"; // maybe left open
            line += pick(random, Keys, static_cast<int>(std::size(Keys)));
            break;
        case 4:
            line += random.bounded(8) == 0 ? "\x1A" : "\n"; // byte 26 ends what is read
            break;
        default:
            line += "$$zek&&" + pick(random, Keys, static_cast<int>(std::size(Keys))) + "$$";
        }
    }
    return line;
}

Bytes fieldText(QRandomGenerator& random)
{
    static const char* const Fields[] = {
        "", "1", "-7", "100", " x ", "\xe9t\xe9", "$$zek&&classname$$"};
    return Fields[random.bounded(static_cast<int>(std::size(Fields)))];
}

Bytes skillsFile(QRandomGenerator& random)
{
    // Usually all 50 records; sometimes fewer, or more than the table holds.
    const int records = random.bounded(4) == 0 ? random.bounded(60) : SkillCount;
    Bytes bytes;
    // Initial values run from 0 to 299, so some need more than one byte; maximum values run from
    // -1000 to 2999, so some are negative. Each flag is 1 one time in three.
    for (int k = 0; k < records; ++k)
        bytes += fixture::skillRecord(random.bounded(3) == 0, random.bounded(300),
                                      random.bounded(3) == 0,
                                      static_cast<std::int32_t>(random.bounded(4000)) - 1000);
    return bytes;
}

} // namespace

Bytes templateFile(QRandomGenerator& random)
{
    Bytes file;
    const int lines = random.bounded(4);
    for (int i = 0; i < lines; ++i) {
        file += templateLine(random);
        // Lines before the last always get CR LF; the last one gets it three times in four. With
        // no lines the file is empty.
        if (i + 1 < lines || random.bounded(4) != 0)
            file += "\r\n";
    }
    return file;
}

std::vector<std::string> templateFileNames()
{
    std::vector<std::string> names;
    for (const char* set : {"EditSkillClass", "EditTrig", "EditPlotItem"})
        for (int part = 1; part <= 3; ++part)
            names.push_back(set + std::to_string(part) + ".zek");
    return names;
}

std::vector<Bytes> write(const TempWorkspace& ws, QRandomGenerator& random)
{
    std::vector<Bytes> skillNames;
    // A blank name still takes its line, so later names keep their positions. Names for 0, 7, 14
    // and so on end in byte E9 when not blank.
    for (int k = 0; k < SkillCount; ++k)
        skillNames.push_back(random.bounded(5) == 0
                                 ? Bytes()
                                 : "Skill" + std::to_string(k) + (k % 7 == 0 ? "\xe9" : ""));
    ws.write("SkillsName.zek", fixture::crlf(skillNames));
    static const char* const Pool[] = {"Mage", "ranger", "Bard", "Cleric", "druid", "Monk"};
    std::vector<Bytes> classes;
    // Each name has an even chance, so the list may be empty; then no class files are written.
    for (const char* name : Pool)
        if (random.bounded(2) == 0)
            classes.push_back(name);
    ws.write("Classi.zek", fixture::crlf(classes));
    for (const Bytes& name : classes) {
        std::vector<Bytes> general;
        for (int n = random.bounded(12); n > 0; --n)
            general.push_back(fieldText(random));
        ws.write(name + "General.zek", fixture::crlf(general));
        if (random.bounded(5) != 0) // else the run repeats the previous class's entries
            ws.write(name + "Skills.zek", skillsFile(random));
    }
    for (const std::string& file : templateFileNames())
        ws.write(file, templateFile(random));
    return classes;
}

} // namespace randomws
