// skillwright-bench-workspace: writes a workspace of N classes for the benchmarks, and the list of
// files that one "Script for all classes" reads, in the order it reads them.
//
// Every class has all 50 skill entries selected for both check boxes, and every template holds
// three lines with several placeholders each, so the script grows by about 30 kB per class.
#include "core/ClassFileNames.h"
#include "core/ClassNameOrder.h"
#include "core/SkillTable.h"
#include "script/TemplateSets.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The table must hold exactly SkillCount names: with fewer, the rest would be null pointers, which
// main can't turn into strings. A name's position ties it to the record at the same position in
// skillsFile.
const char* const SkillNames[SkillCount] = {
    "Swordplay",     "Archery",     "Parrying",     "Tactics",    "Healing",     "Alchemy",
    "Smithing",      "Tailoring",   "Fishing",      "Mining",     "Lumberjack",  "Carpentry",
    "Cooking",       "Herbalism",   "Tracking",     "Stealth",    "Lockpicking", "Spellcraft",
    "Meditation",    "Warding",     "Runelore",     "Taming",     "Riding",      "Animal Lore",
    "Mace Fighting", "Fencing",     "Wrestling",    "Anatomy",    "Poisoning",   "Snooping",
    "Begging",       "Cartography", "Inscription",  "Bowcraft",   "Tinkering",   "Musicianship",
    "Provocation",   "Peacemaking", "Discordance",  "Camping",    "Forensics",   "Item Lore",
    "Arms Lore",     "Evaluation",  "Spirit Speak", "Necromancy", "Chivalry",    "Bushido",
    "Focus",         "Throwing"};

// className and generalFile both pick a role with index % 10, so a change in the number of roles
// needs a change in both.
const char* const Roles[] = {"Warden", "Ranger", "Mage",  "Cleric", "Bard",
                             "Rogue",  "Knight", "Druid", "Monk",   "Shaman"};

// Three lines per file, several placeholders per line; the middle file of each set repeats per
// selected skill entry.
const char* const Templates[3][3] = {
    {"[SKILLCLASS $$zek&&classnumber$$]\r\n"
     "DEFNAME=c_$$zek&&classname$$ NAME=$$zek&&classname$$ PLOT=$$zek&&plotitem$$/"
     "$$zek&&plotflags$$\r\n"
     "STATCAP=$$zek&&maxstr$$,$$zek&&maxint$$,$$zek&&maxdex$$ TAGS=$$zek&&other1$$;"
     "$$zek&&other2$$;$$zek&&other3$$\r\n",
     "SKILL.$$zek&&skillname$$=$$zek&&maxskill$$ // cap of $$zek&&classname$$ "
     "(class $$zek&&classnumber$$)\r\n"
     "SKILLSTART.$$zek&&skillname$$=$$zek&&iniskill$$ // start of $$zek&&classname$$, "
     "$$zek&&skillname$$ rises to $$zek&&maxskill$$\r\n"
     "SKILLSUM+=$$zek&&maxskill$$ ;class $$zek&&classnumber$$ trig $$zek&&triggernumber$$ "
     "item $$zek&&plotitem$$\r\n",
     "SKILLSUM.$$zek&&classname$$=done\r\n"
     "TRIGGER=$$zek&&triggernumber$$ CLASS=$$zek&&classnumber$$\r\n"
     "// end of $$zek&&classname$$ ($$zek&&other1$$)\r\n"},
    {"[TRIG $$zek&&triggernumber$$]\r\n"
     "ON=@Learn CLASS=$$zek&&classname$$ NUMBER=$$zek&&classnumber$$\r\n"
     "IF <CLASS> == $$zek&&classnumber$$ && <PLOT> & $$zek&&plotflags$$\r\n",
     "  IF <SKILL.$$zek&&skillname$$> < $$zek&&iniskill$$ && <CLASS> == $$zek&&classnumber$$\r\n"
     "    SKILL.$$zek&&skillname$$ = $$zek&&iniskill$$ // $$zek&&classname$$ up to "
     "$$zek&&maxskill$$ in $$zek&&skillname$$\r\n"
     "  ENDIF // $$zek&&skillname$$ of $$zek&&classname$$, trigger $$zek&&triggernumber$$\r\n",
     "ENDIF // trigger $$zek&&triggernumber$$\r\n"
     "RETURN $$zek&&classnumber$$\r\n"
     "// $$zek&&classname$$: $$zek&&other2$$\r\n"},
    {"[PLOTITEM $$zek&&plotitem$$]\r\n"
     "NAME=Token of the $$zek&&classname$$ FLAGS=$$zek&&plotflags$$\r\n"
     "CLASS=$$zek&&classnumber$$ STR=$$zek&&maxstr$$ INT=$$zek&&maxint$$ DEX=$$zek&&maxdex$$\r\n",
     "TAG.$$zek&&skillname$$=$$zek&&iniskill$$,$$zek&&maxskill$$ // $$zek&&classname$$ "
     "number $$zek&&classnumber$$\r\n"
     "BONUS.$$zek&&skillname$$=$$zek&&maxskill$$ // item $$zek&&plotitem$$ flags "
     "$$zek&&plotflags$$\r\n"
     "LORE=$$zek&&skillname$$ of the $$zek&&classname$$ ($$zek&&other3$$, $$zek&&other1$$)\r\n",
     "TRIGGER=$$zek&&triggernumber$$\r\n"
     "OWNER=$$zek&&classname$$ ITEM=$$zek&&plotitem$$\r\n"
     "// end of item $$zek&&plotitem$$\r\n"},
};

// Replaces the file at path with content. Binary mode keeps the "\r\n" endings and the skill
// records byte for byte. A failure ends the whole program with status 1, so callers need no check
// of their own.
void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Flushing first brings out write errors that buffering would hide until the stream closes. A
    // failed open is caught here too, since the stream then stays in its failed state.
    if (!out.flush()) {
        std::cerr << "skillwright-bench-workspace: cannot write " << path << '\n';
        std::exit(1);
    }
}

// The index alone makes the name unique, as roles repeat every ten classes: 2 gives Mage00002 and
// 12 gives Mage00012. Above 99999 the number just grows wider, and the 16 bytes still hold any
// 32-bit int.
std::string className(int index)
{
    char number[16];
    std::snprintf(number, sizeof number, "%05d", index);
    return std::string(Roles[index % 10]) + number;
}

// Ten unlabelled lines, told apart only by their position, so the order of the fields must stay.
// Index 42 gives 43, 10042, 10, 142, 102, 112, "guild of the Mage", "order 0", "tier 2" and 5042.
std::string generalFile(int index)
{
    const std::string fields[GeneralFieldCount] = {std::to_string(index + 1),
                                                   std::to_string(10000 + index),
                                                   std::to_string(index % 16),
                                                   std::to_string(100 + index % 50),
                                                   std::to_string(100 + index % 40),
                                                   std::to_string(100 + index % 30),
                                                   "guild of the " + std::string(Roles[index % 10]),
                                                   "order " + std::to_string(index % 7),
                                                   "tier " + std::to_string(index % 5),
                                                   std::to_string(5000 + index)};
    std::string text;
    for (const std::string& field : fields)
        text += field + "\r\n";
    return text;
}

// Builds one 16-byte record per skill, in the order of SkillNames, with flags at bytes 0 and 8 and
// the numbers at bytes 4 and 12. Bytes not set here stay zero.
std::string skillsFile(int index)
{
    std::string records;
    for (int k = 1; k <= SkillCount; ++k) {
        unsigned char record[16] = {};
        record[0] = 1;
        // The remainder keeps the value within its one byte: for k = 50 and index 0, 350 becomes
        // 94.
        record[4] = static_cast<unsigned char>((k * 7 + index) % 256);
        record[8] = 1;
        const std::uint32_t max = 500 + static_cast<std::uint32_t>(k) * 10;
        // The maximum goes out lowest byte first whatever the machine's own byte order: k = 50
        // gives 1000, stored as E8 03 00 00.
        for (int i = 0; i < 4; ++i)
            record[12 + i] = static_cast<unsigned char>(max >> (8 * i));
        // The explicit length matters, as the record holds zero bytes that would end a plain C
        // string.
        records.append(reinterpret_cast<const char*>(record), sizeof record);
    }
    return records;
}

// The class list file holds the names out of order, so start-up has real sorting to do.
std::vector<std::string> listedOrder(int count)
{
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    // Stepping by the prime 7919 reaches each index once, provided count is not a multiple of it.
    // With count 10 the order is 0, 9, 8 and so on down to 1. The product is taken as long long
    // because it would overflow an int once i passes 271181. A count of 0 skips the loop, so there
    // is no division by zero.
    for (int i = 0; i < count; ++i)
        names.push_back(className(static_cast<int>((static_cast<long long>(i) * 7919) % count)));
    return names;
}

// Takes the names by value because it sorts them, while the caller's list keeps its order. The
// classes are walked again for each template set, so a class's general and skills files, and the
// set's own templates, appear in the list many times, once for each read.
void writeReadList(const std::string& path, std::vector<std::string> names)
{
    // Has to be the order in which the program itself goes through the classes, or the list would
    // not match a real run.
    std::stable_sort(names.begin(), names.end(), ClassNameLess());
    std::string list = std::string(SkillNamesFileName) + "\n" + ClassListFileName + "\n";
    for (const TemplateSet& set : TemplateSets) {
        for (const std::string& name : names) {
            list += name + GeneralSuffix + "\n" + name + SkillsSuffix + "\n";
            for (const char* file : set.files)
                list += std::string(file) + "\n";
        }
    }
    // Lines end in a bare "\n" and hold names without a folder, because bench/IoFloor.cpp reads
    // them with getline after changing into the workspace; a "\r" would become part of the path.
    writeFile(path, list);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: skillwright-bench-workspace DIR CLASSES [READ-LIST]\n"
                     "Fills the existing folder DIR with a workspace of CLASSES classes; "
                     "READ-LIST receives the files one script run reads, in order.\n";
        return 2;
    }
    // Every workspace path is this prefix plus a file name. The folder itself is not created, so a
    // missing one ends the run at the first writeFile.
    const std::string dir = std::string(argv[1]) + "/";
    // Text that is not a number gives 0, which passes the check below and yields a workspace with
    // templates but no classes.
    const int count = std::atoi(argv[2]);
    if (count < 0) {
        std::cerr << "skillwright-bench-workspace: CLASSES must not be negative\n";
        return 2;
    }

    std::string skillNames;
    for (const char* name : SkillNames)
        skillNames += std::string(name) + "\r\n";
    writeFile(dir + SkillNamesFileName, skillNames);
    // Row and column of Templates follow the set and its file, so a set added to TemplateSets
    // needs a row of its own there.
    for (std::size_t set = 0; set < TemplateSets.size(); ++set) {
        for (std::size_t part = 0; part < 3; ++part)
            writeFile(dir + TemplateSets[set].files[part], Templates[set][part]);
    }

    const std::vector<std::string> names = listedOrder(count);
    std::string classList;
    for (const std::string& name : names)
        classList += name + "\r\n";
    writeFile(dir + ClassListFileName, classList);
    // Files are made in index order, while the class list above has the shuffled one; both draw on
    // className, so the names agree.
    for (int i = 0; i < count; ++i) {
        const std::string name = className(i);
        writeFile(dir + name + GeneralSuffix, generalFile(i));
        writeFile(dir + name + SkillsSuffix, skillsFile(i));
    }
    // The list's path is used as given, relative to the current folder and not to DIR.
    if (argc == 4)
        writeReadList(argv[3], names);
    return 0;
}
