/*
 * Builds the entries that tell a person which workspace files a command will touch, pairing each
 * path with its shown name and a phrase for the new content.
 */
#include "WorkspaceFile.h"

#include "core/ClassFileNames.h"
#include "script/TemplateSets.h"

std::vector<WorkspaceFile> classFiles(BytesView className, bool withClassList, bool deleting)
{
    std::vector<WorkspaceFile> files;
    // A name that fails this test adds no entries, so the result may be empty or hold the class
    // list alone.
    if (fitsFileName(className)) {
        files.push_back({classFilePath(className, GeneralSuffix), Bytes(className) + GeneralSuffix,
                         deleting ? "" : "the class fields"});
        files.push_back({classFilePath(className, SkillsSuffix), Bytes(className) + SkillsSuffix,
                         deleting ? "" : "the skill sheet"});
    }
    // The class list keeps its phrase even when `deleting`, so it counts as rewritten, not
    // deleted.
    if (withClassList)
        files.push_back(classListFile());
    return files;
}

WorkspaceFile classListFile()
{
    return {ClassListFileName, ClassListFileName, "the class list"};
}

WorkspaceFile skillNamesFile()
{
    return {SkillNamesFileName, SkillNamesFileName, "the skill names"};
}

std::vector<WorkspaceFile> templateSetFiles(int set)
{
    std::vector<WorkspaceFile> files;
    for (const char* name : TemplateSets[set].files)
        files.push_back({name, name, "the template editor's text"});
    return files;
}
