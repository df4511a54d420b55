// The skills record reader: whole 16-byte records fill entries 1 to 50 in order, later records
// are ignored, a partial record within the first 50 raises "Read beyond end of file", and the
// names are never touched.
#include "core/ClassFiles.h"
#include "core/IoError.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
char folder[] = "/dev/shm/skillwright-fuzz-XXXXXX";

void removeFolder()
{
    ::unlink("FSkills.zek");
    ::rmdir(folder);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader works in the current folder: a private one for this process.
    if (!::mkdtemp(folder) || ::chdir(folder) != 0)
        std::abort();
    std::atexit(removeFolder);
    return 0;
}

namespace {

std::uint32_t littleEndian(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out("FSkills.zek", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SkillTableType table;
    resetSkillTable(table);
    for (int k = 1; k <= SkillCount; ++k)
        table[k].SkillName = "name" + std::to_string(k);
    const SkillTableType untouched = table;

    bool failed = false;
    try {
        classfiles::loadSkillsFile("F", table);
    } catch (const EInOutError& error) {
        if (error.ErrorCode != iocode::ReadBeyondEnd)
            std::abort();
        failed = true;
    }
    const std::size_t whole = size / 16;
    if (failed != (size % 16 != 0 && whole < std::size_t(SkillCount)))
        std::abort();
    for (int k = 1; k <= SkillCount; ++k) {
        const RecSkillType& got = table[k];
        if (got.SkillName != untouched[k].SkillName)
            std::abort();
        if (std::size_t(k) > whole) {
            if (got.IniSelected != untouched[k].IniSelected ||
                got.IniSkill != untouched[k].IniSkill ||
                got.MaxSelected != untouched[k].MaxSelected ||
                got.MaxSkill != untouched[k].MaxSkill)
                std::abort();
            continue;
        }
        const std::uint8_t* record = data + 16 * (k - 1);
        if (got.IniSelected != (record[0] != 0) || got.IniSkill != record[4] ||
            got.MaxSelected != (record[8] != 0) ||
            got.MaxSkill != static_cast<std::int32_t>(littleEndian(record + 12)))
            std::abort();
    }
    return 0;
}
