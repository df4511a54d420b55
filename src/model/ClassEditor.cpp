/*
 * Carries out the window's commands on the class list, the class fields and the skill sheet,
 * moving values between them and the files. Fields go straight between memory and file, while
 * skill values pass through the skill table: a load fills the table and then the sheet, a save
 * copies the sheet into the table and then writes it. Commands that overwrite or delete files
 * first work out the list to be written, then ask about files changed elsewhere, and only then
 * touch anything. Each read or write is reported to the disk tracker, whose record later tells
 * foreign changes and unsaved edits apart.
 */
#include "ClassEditor.h"

#include "DialogParams.h"
#include "core/ClassFileNames.h"
#include "core/ClassFiles.h"
#include "core/IoError.h"
#include "core/SaveWarnings.h"
#include "core/TextToInteger.h"

#include <new>

ClassEditor::ClassEditor(DialogParams& params, UserInterface& ui)
    : params_(params), ui_(ui), fields_(initialClassFields()), sheet_(initialSkillSheet()),
      disk_(ui)
{
}

bool ClassEditor::run(Command command)
{
    // Stays false when the command throws; the warnings and the held-change check below still run
    // then.
    bool succeeded = false;
    try {
        (this->*command)();
        succeeded = true;
    } catch (const EInOutError& error) {
        ui_.showIoError(error);
    } catch (const std::bad_alloc&) {
        ui_.showIoError(EInOutError(iocode::OutOfMemory, ""));
    }
    // A file written without all of its old owner, group or attributes is said once.
    for (const savewarnings::Warning& warning : savewarnings::take())
        ui_.showMessage(warning.sentence(warning.fileName));
    // A command may have saved or reloaded the edits that held a reload back, so this is asked
    // after each one.
    if (disk_.heldChangeNowReady(fields_, sheet_))
        ui_.heldChangesReady();
    return succeeded;
}

void ClassEditor::startUp()
{
    resetSkillTable(skillTable_);
    try {
        loadSkillNames();
    } catch (const EInOutError& failure) {
        classfiles::markClassListUnread(failure); // start-up ends here, the list stays unread
        throw;
    }
    // Needed even after loadSkillNames, which leaves the sheet alone when it loaded nothing.
    copySkillTableToSheet();
    loadClassList();
    rememberShownValues();
}

void ClassEditor::clearForFreshStart()
{
    // Entry by entry, so that a view of the list sees it change.
    while (classList_.count() > 0)
        classList_.removeAt(classList_.count() - 1);
    classList_.select(-1);
    fields_ = initialClassFields();
    sheet_ = initialSkillSheet();
    resetSkillTable(skillTable_);
    listAfterCtrlZ_.clear();
    namesAfterCtrlZ_.clear();
    disk_.forgetFiles();
    rememberShownValues();
    disk_.namesShown(sheet_);
}

// An empty list is left without a selection.
void ClassEditor::selectFirstClass()
{
    if (classList_.count() > 0)
        selectAndLoad(0);
}

void ClassEditor::selectAndLoad(int index)
{
    classList_.select(index);
    loadSelectedClass();
}

void ClassEditor::loadSelectedClass()
{
    if (classList_.hasSelection())
        reloadClass();
}

void ClassEditor::reloadClass()
{
    if (!classList_.hasSelection()) {
        ui_.showMessage("Class not Selected");
        return;
    }
    loadClassFields();
    loadClassSkills();
    copySkillTableToSheet();
    rememberShownValues();
}

void ClassEditor::saveClass()
{
    if (!classList_.hasSelection()) {
        ui_.showMessage("No class Selected");
        return;
    }
    // Worked out before the question, because a merged list is left out of the files asked about.
    ListUpdate list = classListNow();
    if (!disk_.mayWrite(filesToAskAbout(classFiles(classList_.selectedName(), false), list)))
        return;
    takeClassList(std::move(list));
    saveClassList();
    saveClassFields();
    // The skills file is written from the table, so the sheet's edits must reach it first.
    copySheetToSkillTable();
    saveClassSkills();
    rememberShownValues();
}

void ClassEditor::addClass()
{
    classfiles::ensureClassListWritable(); // before the class's own files are written
    if (!ui_.promptClassName(params_))
        return;
    const Bytes name = params_.NewClassName;
    // A name that cannot be a plain file name would steer the class's files elsewhere.
    const bool valid = !name.empty() && isPlainFileName(name);
    // Stays unmerged for an invalid name, which returns before the list is used.
    ListUpdate list;
    if (valid) {
        list = classListNow();
        // Asked before the sheet is reset, so that Cancel leaves the window as it was.
        if (!disk_.mayWrite(filesToAskAbout(classFiles(name, false), list)))
            return;
    }
    resetSkillTable(skillTable_);
    copySkillTableToSheet();
    loadSkillNames();
    if (!valid) {
        ui_.showMessage("Invalid Class name");
        return;
    }
    takeClassList(std::move(list));
    // The saves below take the file names from the selection, so the new entry must be selected
    // first. The fields are written as they stand in the window, the skills from the freshly reset
    // table.
    classList_.select(classList_.insertSorted(name));
    saveClassFields();
    saveClassSkills();
    // Recorded at once, so the new class is still listed at the next start.
    saveClassList();
    rememberShownValues();
}

void ClassEditor::deleteClass()
{
    if (!classList_.hasSelection()) {
        ui_.showMessage("You must select a Class first");
        return;
    }
    classfiles::ensureClassListWritable(); // before the class's files are deleted
    ListUpdate list = classListNow();
    if (!disk_.mayWrite(filesToAskAbout(classFiles(classList_.selectedName(), false, true), list)))
        return;
    takeClassList(std::move(list));
    removeSelectedClass();
}

void ClassEditor::removeSelectedClass()
{
    // A copy, since the entry it comes from is removed before the work is done.
    const Bytes name = classList_.selectedName();
    deleteClassFieldsFile();
    classfiles::deleteSkillsFile(name);
    disk_.filesSeen(classFiles(name, false));
    classList_.removeAt(classList_.selectedIndex());
    saveClassList();
    // The next class shown is the first one left; with none left the selection is -1 and the load
    // does nothing.
    classList_.select(classList_.count() > 0 ? 0 : -1);
    loadSelectedClass();
}

void ClassEditor::deleteAllClasses()
{
    classfiles::ensureClassListWritable();
    if (!ui_.confirmDeleteAll()) {
        ui_.showMessage("No");
        return;
    }
    ListUpdate list = classListNow();
    std::vector<WorkspaceFile> files;
    // With A and B in the window and C added to the file by another program, the merged names are
    // used and the question covers the files of all three.
    for (const Bytes& name : list.merged ? list.names : classList_.names()) {
        for (WorkspaceFile& file : classFiles(name, false, true))
            files.push_back(std::move(file));
    }
    if (!disk_.mayWrite(filesToAskAbout(std::move(files), list)))
        return;
    takeClassList(std::move(list));
    // The list file is rewritten after each removal, so an error midway leaves it without the
    // classes already deleted.
    while (classList_.count() > 0) {
        selectAndLoad(0);
        removeSelectedClass();
    }
}

void ClassEditor::loadSkillNames()
{
    readSkillNames(false);
}

// `namesOnly`: the sheet's values stay, as they may hold edits a reload question holds back for.
void ClassEditor::readSkillNames(bool namesOnly)
{
    // Copied first, because the load overwrites the member through the pointer.
    const Bytes toldBefore = namesAfterCtrlZ_;
    const bool loaded = classfiles::loadSkillNames(skillTable_, &namesAfterCtrlZ_);
    if (namesOnly)
        copySkillNamesToSheet();
    else if (loaded)
        copySkillTableToSheet();
    disk_.skillNamesSeen(sheet_);
    tellAboutTextAfterCtrlZ(SkillNamesFileName, toldBefore, namesAfterCtrlZ_);
}

void ClassEditor::saveSkillNames()
{
    // The names file is not merged as the class list is; a refusal leaves both table and file as
    // they were.
    if (!disk_.mayWrite({skillNamesFile()}))
        return;
    copySheetToSkillTable();
    classfiles::saveSkillNames(skillTable_, namesAfterCtrlZ_);
    disk_.skillNamesSeen(sheet_);
}

void ClassEditor::copySheetToSkillTable()
{
    sheetToTable(sheet_, skillTable_);
}

void ClassEditor::copySkillTableToSheet()
{
    // The table counts from 1 and the sheet from 0: entry 1 fills row 0.
    for (int n = 1; n <= SkillCount; ++n) {
        const RecSkillType& entry = skillTable_[n];
        SheetRow& row = sheet_[static_cast<size_t>(n - 1)];
        row.iniChecked = entry.IniSelected;
        row.iniText = integerToText(entry.IniSkill);
        row.maxChecked = entry.MaxSelected;
        row.maxText = integerToText(entry.MaxSkill);
        if (sheetNames_)
            row.name = entry.SkillName;
    }
}

void ClassEditor::saveClassList()
{
    classfiles::saveClassList(classList_.names(), listAfterCtrlZ_);
    // What is recorded here is the base that the next merge compares the window's list with.
    disk_.classListSeen(classList_.names());
}

void ClassEditor::loadClassList()
{
    const Bytes toldBefore = listAfterCtrlZ_;
    std::vector<Bytes> names;
    try {
        classfiles::loadClassList(names, &listAfterCtrlZ_);
    } catch (const EInOutError&) {
        classList_.insertAllSorted(std::move(names)); // the names read before the failure stay
        throw;
    }
    // Both records must be made before the names are moved into the list below.
    disk_.classListSeen(names);
    disk_.classFilesListed(names);
    classList_.insertAllSorted(std::move(names));
    tellAboutTextAfterCtrlZ(ClassListFileName, toldBefore, listAfterCtrlZ_);
}

// Said when the text is new to the window, not at every read of the same file.
void ClassEditor::tellAboutTextAfterCtrlZ(const char* fileName, const Bytes& toldBefore,
                                          const Bytes& afterCtrlZ)
{
    // Rereading a file with the same trailing text gives equal values and stays silent.
    if (afterCtrlZ.empty() || afterCtrlZ == toldBefore)
        return;
    ui_.showMessage(Bytes(fileName) +
                    " holds text after a Ctrl-Z byte. That text is not read, and saving the file "
                    "keeps it after the file's own lines.");
}

void ClassEditor::saveClassFields()
{
    if (!classList_.hasSelection())
        return;
    classfiles::saveGeneralFile(classList_.selectedName(), fields_);
    recordFieldsFile();
}

void ClassEditor::loadClassFields()
{
    if (!classList_.hasSelection())
        return;
    classfiles::loadGeneralFile(classList_.selectedName(), fields_);
    recordFieldsFile();
}

void ClassEditor::deleteClassFieldsFile()
{
    if (classList_.hasSelection())
        classfiles::deleteGeneralFile(classList_.selectedName());
}

void ClassEditor::copyFieldsToRecord()
{
    // The swap hands the fields to the record, and the copy gives them back: fields X and record Y
    // become Y and X, then X and X.
    exchangeFieldsWithRecord();
    fields_ = classRecord_.fields;
}

void ClassEditor::exchangeFieldsWithRecord()
{
    classRecord_.ClassName = classList_.hasSelection() ? classList_.selectedName() : Bytes();
    classRecord_.fields.swap(fields_);
}

// Needs a selection, which the callers ensure, and fills only the table; the caller copies it to
// the sheet.
void ClassEditor::loadClassSkills()
{
    classfiles::loadSkillsFile(classList_.selectedName(), skillTable_);
    recordSkillsFile();
}

void ClassEditor::saveClassSkills()
{
    classfiles::saveSkillsFile(classList_.selectedName(), skillTable_);
    recordSkillsFile();
}

void ClassEditor::recordSkillsFile()
{
    if (!disk_.watching()) // the path is a copy of the class's name, which may be long
        return;
    // The last entry is taken to be the skills file, so this depends on the order classFiles
    // returns.
    const std::vector<WorkspaceFile> files = classFiles(classList_.selectedName(), false);
    if (!files.empty())
        disk_.fileSeen(files.back().path);
}

void ClassEditor::recordFieldsFile()
{
    if (disk_.watching())
        disk_.fileSeen(classFilePath(classList_.selectedName(), GeneralSuffix));
}

// Call it once fields and sheet both hold the loaded or saved values; earlier, the comparison for
// unsaved edits would start from stale ones.
void ClassEditor::rememberShownValues()
{
    disk_.classShown(fields_, sheet_);
}
