/*
 * Moves class data between memory and files: names and general fields as lines of text, skill
 * values as fixed-size binary records. The class list and the skill names are guarded: their loads
 * record success or failure by path, and their saves consult that record before writing, so a load
 * should come first. The per-class files are read and written without that record. Saves that use
 * SafeWriter directly end with commit(), reached only when the writes before it raised nothing.
 */
#include "ClassFiles.h"

#include "ClassFileNames.h"
#include "IoError.h"
#include "SafeWriter.h"
#include "TextReader.h"
#include "UnreadFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace classfiles {

namespace {

// Runs a load and records whether the file's content is known, so a failed load can stop the
// writes that would replace the file with what memory holds.
template <typename Load> bool loadGuarded(const char* path, Load load)
{
    try {
        // A missing file counts as known too: load() returns false without raising, the path is
        // forgotten, and a later save may create the file.
        const bool found = load();
        unreadfiles::forget(path);
        return found;
    } catch (const EInOutError& failure) {
        unreadfiles::remember(path, failure);
        throw;
    }
}

} // namespace

bool loadClassList(std::vector<Bytes>& names, Bytes* afterCtrlZ)
{
    return loadGuarded(ClassListFileName, [&names, afterCtrlZ] {
        return readAllLines(ClassListFileName, names, afterCtrlZ);
    });
}

void markClassListUnread(const EInOutError& failure)
{
    unreadfiles::remember(ClassListFileName, failure);
}

void ensureClassListWritable()
{
    unreadfiles::ensureWritable(ClassListFileName);
}

void saveClassList(const std::vector<Bytes>& names, BytesView afterCtrlZ)
{
    ensureClassListWritable();
    writeAllLines(ClassListFileName, names, afterCtrlZ);
}

bool loadSkillNames(SkillTableType& table, Bytes* afterCtrlZ)
{
    return loadGuarded(SkillNamesFileName, [&table, afterCtrlZ] {
        auto reader = TextReader::tryOpen(SkillNamesFileName);
        // Cleared before the missing-file return, so a tail from an earlier load cannot be saved
        // into a new file.
        if (afterCtrlZ)
            afterCtrlZ->clear();
        if (!reader)
            return false;
        for (int k = 1; k <= SkillCount; ++k)
            table[k].SkillName = reader->readLine();
        // With lines left after the last name, eof() is false and the tail stays empty.
        if (afterCtrlZ && reader->eof())
            *afterCtrlZ = reader->readPastEnd();
        reader->close();
        return true;
    });
}

void ensureSkillNamesWritable()
{
    unreadfiles::ensureWritable(SkillNamesFileName);
}

void saveSkillNames(const SkillTableType& table, BytesView afterCtrlZ)
{
    ensureSkillNamesWritable();
    SafeWriter out(SkillNamesFileName);
    for (int k = 1; k <= SkillCount; ++k)
        out.writeLine(table[k].SkillName);
    out.write(afterCtrlZ);
    out.commit();
}

void loadGeneralFile(BytesView className, GeneralFields& fields)
{
    TextReader reader = TextReader::open(classFilePath(className, GeneralSuffix));
    for (Bytes& field : fields)
        field = reader.readLine();
    reader.close();
}

void saveGeneralFile(BytesView className, const GeneralFields& fields)
{
    SafeWriter out(classFilePath(className, GeneralSuffix));
    for (const Bytes& field : fields)
        out.writeLine(field);
    out.commit();
}

namespace {

void deleteClassFile(BytesView className, const char* suffix)
{
    // classFilePath() raises for a name that fits no file, so the test keeps the deletion silent;
    // the result of std::remove is dropped for the same reason.
    if (fitsFileName(className))
        std::remove(classFilePath(className, suffix).c_str());
}

} // namespace

void deleteGeneralFile(BytesView className)
{
    deleteClassFile(className, GeneralSuffix);
}

void deleteSkillsFile(BytesView className)
{
    deleteClassFile(className, SkillsSuffix);
}

} // namespace classfiles

namespace {

// Offsets in a record: 0 the IniSelected flag, 4 to 7 IniSkill, 8 the MaxSelected flag, 12 to 15
// MaxSkill; the bytes between are written as zero.
constexpr std::size_t RecordSize = 16;

void putLittleEndian(unsigned char* at, std::uint32_t value)
{
    // Shifts give the same bytes whatever the machine's byte order: 300 is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t getLittleEndian(const unsigned char* at)
{
    // Widened before the shift: a byte of 0x80 or more moved up 24 bits would not fit a signed
    // 32-bit int.
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

} // namespace

void classfiles::saveSkillsFile(BytesView className, const SkillTableType& table)
{
    SafeWriter out(classFilePath(className, SkillsSuffix));
    for (int k = 1; k <= SkillCount; ++k) {
        const RecSkillType& entry = table[k];
        unsigned char record[RecordSize] = {};
        record[0] = entry.IniSelected ? 1 : 0;
        putLittleEndian(record + 4, entry.IniSkill);
        record[8] = entry.MaxSelected ? 1 : 0;
        // A value of -1 is stored as FF FF FF FF and loads as -1 again.
        putLittleEndian(record + 12, static_cast<std::uint32_t>(entry.MaxSkill));
        out.write(BytesView(reinterpret_cast<const char*>(record), RecordSize));
    }
    out.commit();
}

void classfiles::loadSkillsFile(BytesView className, SkillTableType& table)
{
    if (!isPlainFileName(className))
        return; // an open tested in place: silent
    auto file = InputFile::tryOpen(classFilePath(className, SkillsSuffix));
    if (!file)
        return;
    const std::int64_t size = file->size();
    // Records after the 50th have no entry to go to and are ignored. The records arrive in one
    // read, not one read each: a script run loads every class three times.
    unsigned char records[SkillCount * RecordSize];
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(size, static_cast<std::int64_t>(sizeof records)));
    const std::size_t got = file->readFully(reinterpret_cast<char*>(records), wanted);
    std::size_t position = 0;
    // A 40-byte file sets entries 1 and 2, then raises at the third record, since 32 + 16 exceeds
    // the 40 bytes got; a 32-byte file sets the same two and ends quietly.
    for (int k = 1; k <= SkillCount && static_cast<std::int64_t>(position) < size; ++k) {
        const unsigned char* record = records + position;
        if (position + RecordSize > got)
            throw EInOutError(iocode::ReadBeyondEnd, file->path());
        position += RecordSize;
        RecSkillType& entry = table[k];
        entry.IniSelected = record[0] != 0;
        entry.IniSkill = record[4];
        entry.MaxSelected = record[8] != 0;
        entry.MaxSkill = static_cast<std::int32_t>(getLittleEndian(record + 12));
    }
    file->close();
}
