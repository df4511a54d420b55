#pragma once

#include "core/Bytes.h"

#include <string>
#include <vector>

// A file of the workspace as a command is about to write or delete it: its path, its name as a
// question to the person shows it, and what the command puts in its place (empty: it deletes it).
struct WorkspaceFile
{
    std::string path;
    Bytes shown;
    Bytes writtenFrom;
};

// The files a class is kept in (none for a name that cannot be a file name); with the class list
// file after them when `withClassList`. `deleting`: the command deletes the class's files.
std::vector<WorkspaceFile> classFiles(BytesView className, bool withClassList,
                                      bool deleting = false);
WorkspaceFile classListFile();
WorkspaceFile skillNamesFile();
// The three template files of a set.
std::vector<WorkspaceFile> templateSetFiles(int set);
