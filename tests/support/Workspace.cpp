/*
 * Builds a fixed set of class files in the current folder and turns folders into name-to-content
 * maps that tests can compare. The sample's contents come from formulas and literals, so repeated
 * runs start from the same bytes, and they reach the disk through put. take reads a folder into a
 * map, which save and load carry through a file in a length-prefixed format, so that one process
 * can check what another left behind.
 */
#include "Workspace.h"

#include "Fixtures.h"

#include <dirent.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace workspace {

namespace {

// 64 MiB. The comparison in take is strict, so a file of exactly this size is still read.
constexpr off_t HugeFile = off_t(64) << 20;

// The seed shifts the pattern so that the three classes get different tables. With seed 1, entry 2
// gets 1, 15, 0 and 300: 3 divides by 3 but not by 4, and 2 * 7 + 1 is 15. The mask keeps the
// second value within a byte, so 353 (entry 50, seed 3) becomes 97.
std::string skillsFile(int seed)
{
    std::string bytes;
    for (int k = 1; k <= 50; ++k) {
        const unsigned max = 100u * static_cast<unsigned>(k + seed);
        bytes += fixture::skillRecord((k + seed) % 3 == 0 ? 1 : 0, (k * 7 + seed) & 0xFF,
                                      (k + seed) % 4 == 0 ? 1 : 0, static_cast<std::int32_t>(max));
    }
    return bytes;
}

std::string skillNames()
{
    static const char* const names[] = {"Archery", "Parry", "Tracking", "Herbalism", "Stealth"};
    std::string bytes;
    // Five names repeat over fifty rows, and the number keeps the rows distinct: "Parry 1",
    // "Archery 5", "Parry 6".
    for (int k = 1; k <= 50; ++k)
        bytes += std::string(names[k % 5]) + " " + std::to_string(k) + "\r\n";
    return bytes;
}

} // namespace

std::string textFile(std::initializer_list<const char*> lines)
{
    return fixture::crlf(std::vector<Bytes>(lines.begin(), lines.end()));
}

void put(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers a failed open, write or flush, because the stream keeps its error state.
    if (!out.flush())
        throw std::runtime_error("cannot write fixture " + path);
}

void writeSample()
{
    put("Classi.zek", textFile({"Archer", "Mage", "Warrior"}));
    put("SkillsName.zek", skillNames());
    put("ArcherGeneral.zek",
        textFile({"11", "301", "0x10", "90", "60", "120", "bow", "", "wood elf", "21"}));
    put("MageGeneral.zek",
        textFile({"12", "302", "0x20", "50", "140", "70", "staff", "tome", "", "22"}));
    put("WarriorGeneral.zek",
        textFile({"13", "303", "0x40", "150", "40", "80", "", "shield", "axe", "23"}));
    put("ArcherSkills.zek", skillsFile(1));
    put("MageSkills.zek", skillsFile(2));
    put("WarriorSkills.zek", skillsFile(3));
    put("EditSkillClass1.zek",
        textFile({"[SKILLCLASS $$zek&&classname$$]", "NUM=$$zek&&classnumber$$"}));
    put("EditSkillClass2.zek", textFile({"SKILL=$$zek&&skillname$$,$$zek&&maxskill$$"}));
    put("EditSkillClass3.zek", textFile({"STR=$$zek&&maxstr$$ INT=$$zek&&maxint$$", ""}));
    put("EditTrig1.zek", textFile({"[TRIG $$zek&&triggernumber$$]"}));
    put("EditTrig2.zek", textFile({"ON=@$$zek&&skillname$$ $$zek&&iniskill$$"}));
    put("EditTrig3.zek", textFile({"END $$ZEK&&Other1$$"}));
    put("EditPlotItem1.zek", textFile({"[PLOTITEM $$zek&&plotitem$$]"}));
    put("EditPlotItem2.zek", textFile({"FLAGS=$$zek&&plotflags$$ $$zek&&skillname$$"}));
    put("EditPlotItem3.zek", textFile({"DEX=$$zek&&maxdex$$ $$zek&&other2$$$$zek&&other3$$"}));
    put("roravad_tmp.txt", textFile({"an older script"}));
    put("enhelp.txt", textFile({"Skillwright help", "", "Pick a class, edit it, save it."}));
}

Snapshot take(const std::string& folder)
{
    Snapshot files;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        throw std::runtime_error("cannot list " + folder);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat info
        {
        };
        // lstat describes a link itself instead of its target. An entry that vanished since it was
        // listed is left out.
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            files[name] = "<dir>";
            continue;
        }
        // Only regular files are read: a FIFO would block, a device or a huge sparse file
        // would not end. The others are told apart by kind, target and size.
        if (S_ISLNK(info.st_mode)) {
            // readlink does not end the text with a zero, so the returned length bounds it; a
            // failure gives an empty target.
            char target[4096];
            const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
            files[name] =
                "<link to " + std::string(target, length > 0 ? std::size_t(length) : 0) + ">";
            continue;
        }
        if (!S_ISREG(info.st_mode) || info.st_size > HugeFile) {
            files[name] = "<mode " + std::to_string(info.st_mode) + " device " +
                          std::to_string(info.st_rdev) + " size " + std::to_string(info.st_size) +
                          ">";
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[name] = bytes.str();
    }
    ::closedir(dir);
    return files;
}

void save(const Snapshot& files, const std::string& path)
{
    std::string bytes;
    // The size makes line breaks in the content harmless: "a.txt" holding "hi" is stored as
    // "a.txt\n2\nhi", with the next name right behind. A name must not hold a line break itself.
    for (const auto& [name, content] : files)
        bytes += name + '\n' + std::to_string(content.size()) + '\n' + content;
    put(path, bytes);
}

Snapshot load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    Snapshot files;
    std::string name;
    std::string size;
    while (std::getline(in, name) && std::getline(in, size)) {
        std::string content(std::stoul(size), '\0');
        in.read(content.data(), static_cast<std::streamsize>(content.size()));
        files[name] = content;
    }
    return files;
}

bool isTemporaryName(const std::string& name)
{
    // The whole name has to match, as "a.txt.123-0af-7.tmp" does; hex digits in capitals do not.
    static const std::regex pattern(R"(.*\.[0-9]+-[0-9a-f]+-[0-9]+\.tmp)");
    return std::regex_match(name, pattern);
}

} // namespace workspace
