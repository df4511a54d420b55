#pragma once

#include "WorkspaceFile.h"

#include <vector>

// A file that another program changed or deleted since the editor last read or wrote it.
struct FileChange
{
    WorkspaceFile file;
    bool deleted = false;
};

// "BardGeneral.zek was changed by another program since it was loaded. Overwrite it?" for one
// file; for several, one line for each naming what the command would put in its place.
Bytes overwriteQuestion(const std::vector<FileChange>& changes);
// "SkillsName.zek, BardGeneral.zek changed on disk. Reload it?", the deleted files named apart.
Bytes reloadQuestion(const std::vector<FileChange>& changes);
