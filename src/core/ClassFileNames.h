#pragma once

#include "Bytes.h"

#include <string>

inline constexpr const char* ClassListFileName = "Classi.zek";
inline constexpr const char* SkillNamesFileName = "SkillsName.zek";
inline constexpr const char* GeneralSuffix = "General.zek";
inline constexpr const char* SkillsSuffix = "Skills.zek";

// A class name that can stand at the front of a plain file name in the working folder: no
// folder separators, no control characters and none of : * ? " < > |.
bool isPlainFileName(BytesView className);

// A plain file name that is not longer than the system allows a name to be with either suffix.
bool fitsFileName(BytesView className);

// The file of a class: its name followed directly by the suffix, as the system names files.
// A name that cannot be a plain file name raises EInOutError "Invalid filename"; one too long for
// any file name does so before its path is made, naming the file by its start only.
std::string classFilePath(BytesView className, const char* suffix);
