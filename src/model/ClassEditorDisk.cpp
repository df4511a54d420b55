// The class editor and the files under it: changes made by other programs offered for reload,
// and the class list merged with what another program made of it.
#include "ClassEditor.h"

#include "ClassListMerge.h"
#include "core/ClassFileNames.h"
#include "core/ClassFiles.h"

#include <algorithm>

namespace {

bool named(const std::vector<WorkspaceFile>& files, const char* path)
{
    return std::any_of(files.begin(), files.end(),
                       [path](const WorkspaceFile& file) { return file.path == path; });
}

// Which of the entries equal to the selected one is selected: the first is 0.
int occurrence(const ClassList& list)
{
    const auto& names = list.names();
    const auto selected = names.begin() + list.selectedIndex();
    return static_cast<int>(std::count(names.begin(), selected, *selected));
}

int indexOf(const std::vector<Bytes>& names, const Bytes& name, int occurrence)
{
    int found = -1;
    for (int i = 0; i < static_cast<int>(names.size()) && occurrence >= 0; ++i) {
        if (names[static_cast<size_t>(i)] == name) {
            found = i;
            --occurrence;
        }
    }
    return found;
}

} // namespace

std::vector<WorkspaceFile> ClassEditor::watchedFiles() const
{
    std::vector<WorkspaceFile> files{classListFile(), skillNamesFile()};
    if (classList_.hasSelection()) {
        for (WorkspaceFile& file : classFiles(classList_.selectedName(), false))
            files.push_back(std::move(file));
    }
    return files;
}

void ClassEditor::checkDiskChanges()
{
    reloadChanged(disk_.offerReload(watchedFiles(), shownClassUnchanged(), skillNamesUnchanged()));
}

void ClassEditor::reloadChanged(const std::vector<WorkspaceFile>& changed)
{
    if (named(changed, SkillNamesFileName))
        readSkillNames(true);
    const bool classChanged =
        std::any_of(changed.begin(), changed.end(), [](const WorkspaceFile& file) {
            return file.path != ClassListFileName && file.path != SkillNamesFileName;
        });
    if (named(changed, ClassListFileName))
        reloadClassList(); // loads the class it keeps or selects
    else if (classChanged)
        reloadClass();
}

void ClassEditor::copySkillNamesToSheet()
{
    if (!sheetNames_)
        return;
    for (int n = 1; n <= SkillCount; ++n)
        sheet_[static_cast<size_t>(n - 1)].name = skillTable_[n].SkillName;
}

void ClassEditor::reloadClassList()
{
    const bool hadSelection = classList_.hasSelection();
    const Bytes shown = hadSelection ? classList_.selectedName() : Bytes();
    while (classList_.count() > 0)
        classList_.removeAt(classList_.count() - 1);
    loadClassList();
    int index = hadSelection ? indexOf(classList_.names(), shown, 0) : -1;
    if (index < 0 && classList_.count() > 0)
        index = 0;
    classList_.select(index);
    loadSelectedClass();
}

ClassEditor::ListUpdate ClassEditor::classListNow()
{
    ListUpdate list;
    if (!disk_.classListChangedOnDisk())
        return list;
    classfiles::loadClassList(list.onDisk, &list.afterCtrlZ);
    list.names = mergeClassList(disk_.classListAsSeen(), classList_.names(), list.onDisk);
    list.merged = true;
    return list;
}

std::vector<WorkspaceFile> ClassEditor::filesToAskAbout(std::vector<WorkspaceFile> files,
                                                        const ListUpdate& list) const
{
    // A list deleted by another program is asked about: a merge would empty it.
    if (!list.merged)
        files.push_back(classListFile());
    return files;
}

// The merged list shown in place of the window's own, the selection kept on its entry.
void ClassEditor::takeClassList(ListUpdate list)
{
    if (!list.merged)
        return;
    const bool hadSelection = classList_.hasSelection();
    const Bytes shown = hadSelection ? classList_.selectedName() : Bytes();
    const int nth = hadSelection ? occurrence(classList_) : 0;
    while (classList_.count() > 0)
        classList_.removeAt(classList_.count() - 1);
    classList_.insertAllSorted(std::move(list.names));
    disk_.classListSeen(list.onDisk);
    if (hadSelection)
        keepSelectedListed(shown, nth);
    std::swap(listAfterCtrlZ_, list.afterCtrlZ);
    tellAboutTextAfterCtrlZ(ClassListFileName, list.afterCtrlZ, listAfterCtrlZ_);
}

// The class a command works on stays listed even when another program took it out: the command
// writes or deletes its files, and the person was asked about them.
void ClassEditor::keepSelectedListed(const Bytes& name, int nth)
{
    int index = indexOf(classList_.names(), name, nth);
    if (index < 0)
        index = classList_.insertSorted(name);
    classList_.select(index);
}
