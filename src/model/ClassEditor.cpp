#include "ClassEditor.h"

#include "DialogParams.h"
#include "core/ClassFileNames.h"
#include "core/ClassFiles.h"
#include "core/IoError.h"
#include "core/SaveWarnings.h"
#include "core/TextToInteger.h"

#include <new>

GeneralFields initialClassFields()
{
    return {"0", "0", "0", "100", "100", "100", "", "", "", "0"};
}

SkillSheet initialSkillSheet()
{
    SkillSheet sheet;
    for (int n = 1; n <= SkillCount; ++n) {
        SheetRow& row = sheet[static_cast<size_t>(n - 1)];
        row.iniText = "0";
        row.maxText = n <= 21 ? "1000" : (n == 26 ? "99" : "100");
    }
    return sheet;
}

ClassEditor::ClassEditor(DialogParams& params, UserInterface& ui)
    : fields(initialClassFields()), sheet(initialSkillSheet()), params_(params), ui_(ui)
{
    rememberShownValues();
}

bool ClassEditor::run(Command command)
{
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
    return succeeded;
}

void ClassEditor::startUp()
{
    resetSkillTable(SkillTable);
    try {
        loadSkillNames();
    } catch (const EInOutError& failure) {
        classfiles::markClassListUnread(failure); // start-up ends here, the list stays unread
        throw;
    }
    copySkillTableToSheet();
    loadClassList();
    rememberShownValues();
}

void ClassEditor::clearForFreshStart()
{
    // Entry by entry, so that a view of the list sees it change.
    while (classList.count() > 0)
        classList.removeAt(classList.count() - 1);
    classList.select(-1);
    fields = initialClassFields();
    sheet = initialSkillSheet();
    resetSkillTable(SkillTable);
    disk_.clear();
    rememberShownValues();
}

void ClassEditor::selectFirstClass()
{
    if (classList.count() > 0)
        selectAndLoad(0);
}

void ClassEditor::selectAndLoad(int index)
{
    classList.select(index);
    loadSelectedClass();
}

void ClassEditor::loadSelectedClass()
{
    if (classList.hasSelection())
        reloadClass();
}

void ClassEditor::reloadClass()
{
    if (!classList.hasSelection()) {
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
    if (!classList.hasSelection()) {
        ui_.showMessage("No class Selected");
        return;
    }
    if (!mayWrite(classFiles(classList.selectedName(), true)))
        return;
    saveClassList();
    saveClassFields();
    copySheetToSkillTable();
    saveClassSkills();
    rememberShownValues();
}

void ClassEditor::addClass()
{
    classfiles::ensureClassListWritable(); // before the class's own files are written
    if (!ui_.promptClassName(params_))
        return;
    resetSkillTable(SkillTable);
    copySkillTableToSheet();
    loadSkillNames();
    const Bytes name = params_.NewClassName;
    // A name that cannot be a plain file name would steer the class's files elsewhere.
    if (name.empty() || !isPlainFileName(name)) {
        ui_.showMessage("Invalid Class name");
        return;
    }
    if (!mayWrite(classFiles(name, true)))
        return;
    classList.select(classList.insertSorted(name));
    saveClassFields();
    saveClassSkills();
    // Recorded at once, so the new class is still listed at the next start.
    saveClassList();
    rememberShownValues();
}

void ClassEditor::deleteClass()
{
    if (!classList.hasSelection()) {
        ui_.showMessage("You must select a Class first");
        return;
    }
    classfiles::ensureClassListWritable(); // before the class's files are deleted
    if (!mayWrite(classFiles(classList.selectedName(), true)))
        return;
    removeSelectedClass();
}

void ClassEditor::removeSelectedClass()
{
    const Bytes name = classList.selectedName();
    deleteClassFieldsFile();
    classfiles::deleteSkillsFile(name);
    for (const WorkspaceFile& file : classFiles(name, false))
        recordFile(file.path);
    classList.removeAt(classList.selectedIndex());
    saveClassList();
    classList.select(classList.count() > 0 ? 0 : -1);
    loadSelectedClass();
}

void ClassEditor::deleteAllClasses()
{
    classfiles::ensureClassListWritable();
    if (!ui_.confirmDeleteAll()) {
        ui_.showMessage("No");
        return;
    }
    std::vector<WorkspaceFile> files;
    for (const Bytes& name : classList.names()) {
        for (WorkspaceFile& file : classFiles(name, false))
            files.push_back(std::move(file));
    }
    files.push_back({ClassListFileName, ClassListFileName});
    if (!mayWrite(files))
        return;
    while (classList.count() > 0) {
        selectAndLoad(0);
        removeSelectedClass();
    }
}

void ClassEditor::loadSkillNames()
{
    const bool loaded = classfiles::loadSkillNames(SkillTable);
    recordFile(SkillNamesFileName);
    if (loaded)
        copySkillTableToSheet();
    rememberShownNames();
}

void ClassEditor::saveSkillNames()
{
    if (!mayWrite({{SkillNamesFileName, SkillNamesFileName}}))
        return;
    copySheetToSkillTable();
    classfiles::saveSkillNames(SkillTable);
    recordFile(SkillNamesFileName);
    rememberShownNames();
}

void ClassEditor::copySheetToSkillTable()
{
    sheetToTable(sheet, SkillTable);
}

void sheetToTable(const SkillSheet& sheet, SkillTableType& table)
{
    for (int n = 1; n <= SkillCount; ++n) {
        const SheetRow& row = sheet[static_cast<size_t>(n - 1)];
        RecSkillType& entry = table[n];
        entry.IniSelected = row.iniChecked;
        entry.IniSkill = static_cast<std::uint8_t>(textToInteger(row.iniText));
        entry.MaxSelected = row.maxChecked;
        entry.MaxSkill = textToInteger(row.maxText);
        entry.SkillName = row.name;
    }
}

void ClassEditor::copySkillTableToSheet()
{
    for (int n = 1; n <= SkillCount; ++n) {
        const RecSkillType& entry = SkillTable[n];
        SheetRow& row = sheet[static_cast<size_t>(n - 1)];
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
    classfiles::saveClassList(classList.names());
    recordFile(ClassListFileName);
}

void ClassEditor::loadClassList()
{
    std::vector<Bytes> names;
    try {
        classfiles::loadClassList(names);
    } catch (const EInOutError&) {
        classList.insertAllSorted(std::move(names)); // the names read before the failure stay
        throw;
    }
    recordFile(ClassListFileName);
    classList.insertAllSorted(std::move(names));
    recordClassFilesIfUnknown();
}

void ClassEditor::saveClassFields()
{
    if (!classList.hasSelection())
        return;
    classfiles::saveGeneralFile(classList.selectedName(), fields);
    recordFieldsFile();
}

void ClassEditor::loadClassFields()
{
    if (!classList.hasSelection())
        return;
    classfiles::loadGeneralFile(classList.selectedName(), fields);
    recordFieldsFile();
}

void ClassEditor::deleteClassFieldsFile()
{
    if (classList.hasSelection())
        classfiles::deleteGeneralFile(classList.selectedName());
}

void ClassEditor::copyFieldsToRecord()
{
    exchangeFieldsWithRecord();
    fields = ClassGeneral.fields;
}

void ClassEditor::exchangeFieldsWithRecord()
{
    ClassGeneral.ClassName = classList.hasSelection() ? classList.selectedName() : Bytes();
    ClassGeneral.fields.swap(fields);
}
