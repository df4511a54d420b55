// The class editor and the files under it: what it read and wrote, changes made by other
// programs, and the two questions about them.
#include "ClassEditor.h"

#include "core/ClassFileNames.h"
#include "core/ClassFiles.h"
#include "core/IoError.h"
#include "core/TextToInteger.h"
#include "script/TemplateSets.h"

#include <algorithm>

namespace {

bool sameValues(const RecSkillType& a, const RecSkillType& b)
{
    return a.IniSelected == b.IniSelected && a.IniSkill == b.IniSkill &&
           a.MaxSelected == b.MaxSelected && a.MaxSkill == b.MaxSkill && a.SkillName == b.SkillName;
}

bool named(const std::vector<WorkspaceFile>& files, const char* path)
{
    return std::any_of(files.begin(), files.end(),
                       [path](const WorkspaceFile& file) { return file.path == path; });
}

Bytes joinedNames(const std::vector<WorkspaceFile>& files)
{
    Bytes names;
    for (const WorkspaceFile& file : files)
        names += (names.empty() ? "" : ", ") + file.shown;
    return names;
}

} // namespace

std::vector<WorkspaceFile> classFiles(BytesView className, bool withClassList)
{
    std::vector<WorkspaceFile> files;
    if (fitsFileName(className)) {
        for (const char* suffix : {GeneralSuffix, SkillsSuffix})
            files.push_back({classFilePath(className, suffix), Bytes(className) + suffix});
    }
    if (withClassList)
        files.push_back({ClassListFileName, ClassListFileName});
    return files;
}

std::vector<WorkspaceFile> templateSetFiles(int set)
{
    std::vector<WorkspaceFile> files;
    for (const char* name : TemplateSets[set].files)
        files.push_back({name, name});
    return files;
}

std::vector<WorkspaceFile> ClassEditor::watchedFiles() const
{
    std::vector<WorkspaceFile> files{{ClassListFileName, ClassListFileName},
                                     {SkillNamesFileName, SkillNamesFileName}};
    if (classList.hasSelection()) {
        for (WorkspaceFile& file : classFiles(classList.selectedName(), false))
            files.push_back(std::move(file));
    }
    return files;
}

void ClassEditor::checkDiskChanges()
{
    if (!tracking_)
        return;
    std::vector<WorkspaceFile> changed;
    for (WorkspaceFile& file : watchedFiles()) {
        if (disk_.changedUnnoticed(file.path))
            changed.push_back(std::move(file));
    }
    // Edits on screen would be lost by a reload: they are saved or dropped by the person, and a
    // save asks before it writes over the change.
    if (changed.empty() || !shownClassUnchanged())
        return;
    for (const WorkspaceFile& file : changed)
        disk_.markNoticed(file.path);
    if (ui_.askReload(joinedNames(changed) + " changed on disk. Reload it?"))
        reloadChanged(changed);
}

void ClassEditor::reloadChanged(const std::vector<WorkspaceFile>& changed)
{
    if (named(changed, SkillNamesFileName))
        loadSkillNames();
    const bool classChanged =
        std::any_of(changed.begin(), changed.end(), [](const WorkspaceFile& file) {
            return file.path != ClassListFileName && file.path != SkillNamesFileName;
        });
    if (named(changed, ClassListFileName))
        reloadClassList(); // loads the class it keeps or selects
    else if (classChanged)
        reloadClass();
}

void ClassEditor::reloadClassList()
{
    const bool hadSelection = classList.hasSelection();
    const Bytes shown = hadSelection ? classList.selectedName() : Bytes();
    while (classList.count() > 0)
        classList.removeAt(classList.count() - 1);
    loadClassList();
    const auto& names = classList.names();
    const auto kept = std::find(names.begin(), names.end(), shown);
    int index = hadSelection && kept != names.end() ? static_cast<int>(kept - names.begin()) : -1;
    if (index < 0 && classList.count() > 0)
        index = 0;
    classList.select(index);
    loadSelectedClass();
}

bool ClassEditor::shownClassUnchanged() const
{
    if (fields != loadedFields_)
        return false;
    SkillTableType shown;
    sheetToTable(sheet, shown);
    for (int n = 1; n <= SkillCount; ++n) {
        if (!sameValues(shown[n], loadedSheet_[n]))
            return false;
    }
    return true;
}

bool ClassEditor::mayWrite(const std::vector<WorkspaceFile>& files)
{
    if (!tracking_)
        return true;
    for (const WorkspaceFile& file : files) {
        if (disk_.changedSinceRecorded(file.path))
            return ui_.askOverwrite(file.shown + " was changed by another program since it was "
                                                 "loaded. Overwrite it?");
    }
    return true;
}

void ClassEditor::recordFiles(const std::vector<WorkspaceFile>& files)
{
    for (const WorkspaceFile& file : files)
        recordFile(file.path);
}

void ClassEditor::recordFile(const std::string& path)
{
    if (tracking_ && !passingThrough_)
        disk_.record(path);
}

void ClassEditor::recordClassFilesIfUnknown()
{
    if (!tracking_)
        return;
    for (const Bytes& name : classList.names()) {
        for (const WorkspaceFile& file : classFiles(name, false))
            disk_.recordIfUnknown(file.path);
    }
}

void ClassEditor::loadClassSkills()
{
    classfiles::loadSkillsFile(classList.selectedName(), SkillTable);
    recordSkillsFile();
}

void ClassEditor::saveClassSkills()
{
    classfiles::saveSkillsFile(classList.selectedName(), SkillTable);
    recordSkillsFile();
}

void ClassEditor::recordSkillsFile()
{
    const std::vector<WorkspaceFile> files = classFiles(classList.selectedName(), false);
    if (!files.empty())
        recordFile(files.back().path);
}

void ClassEditor::recordFieldsFile()
{
    if (tracking_) // the path is a copy of the class's name, which may be long
        recordFile(classFilePath(classList.selectedName(), GeneralSuffix));
}

// Only an editor that watches its files compares with what was loaded: the command-line tool
// keeps no second copy of every field and name.
void ClassEditor::rememberShownValues()
{
    if (!tracking_)
        return;
    loadedFields_ = fields;
    sheetToTable(sheet, loadedSheet_);
}

void ClassEditor::rememberShownNames()
{
    if (!tracking_)
        return;
    for (int n = 1; n <= SkillCount; ++n)
        loadedSheet_[n].SkillName = sheet[static_cast<size_t>(n - 1)].name;
}
