#pragma once

#include "IoError.h"
#include "SkillTable.h"

#include <vector>

// Readers and writers of the files that hold classes. Every failure that is not an open tested in
// place raises EInOutError; every write replaces its file safely.
namespace classfiles {

// False when the class list file does not exist; `names` then stays as it was. A list that exists
// but could not be read is not saved again in this run: the save, and ensureClassListWritable(),
// raise the load's failure. `afterCtrlZ`, when given, receives what follows a Ctrl-Z byte that
// ended the readable names (TextReader::readPastEnd), which a save writes back after the names.
bool loadClassList(std::vector<Bytes>& names, Bytes* afterCtrlZ = nullptr);
void ensureClassListWritable();
// For a start-up that ended before the list was read: it must not be saved either.
void markClassListUnread(const EInOutError& failure);
void saveClassList(const std::vector<Bytes>& names, BytesView afterCtrlZ = {});

// False when the skill names file does not exist; the table then stays as it was. Guarded as the
// class list is, and what follows a Ctrl-Z kept as for the class list.
bool loadSkillNames(SkillTableType& table, Bytes* afterCtrlZ = nullptr);
void ensureSkillNamesWritable();
void saveSkillNames(const SkillTableType& table, BytesView afterCtrlZ = {});

// Lines missing from the file give empty fields; fields read before a failure stay set.
void loadGeneralFile(BytesView className, GeneralFields& fields);
void saveGeneralFile(BytesView className, const GeneralFields& fields);

// Deletions never fail visibly.
void deleteGeneralFile(BytesView className);
void deleteSkillsFile(BytesView className);

// The four value fields of entries 1 to 50 as 16-byte little-endian records.
void saveSkillsFile(BytesView className, const SkillTableType& table);
// Silent when the file does not exist; only the entries the file holds change.
void loadSkillsFile(BytesView className, SkillTableType& table);

} // namespace classfiles
