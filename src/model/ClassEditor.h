#pragma once

#include "DiskBaselines.h"
#include "UserInterface.h"
#include "core/ClassList.h"
#include "core/OutputSink.h"
#include "core/SkillTable.h"

#include <array>
#include <string>
#include <vector>

struct DialogParams;

// One row of the skill sheet as the window shows it: two check states and three texts.
struct SheetRow
{
    bool iniChecked = false;
    Bytes iniText;
    bool maxChecked = false;
    Bytes maxText;
    Bytes name;
};

using SkillSheet = std::array<SheetRow, SkillCount>; // index 0 is row 1

inline constexpr const char* ScriptFileName = "roravad_tmp.txt";

// A file of the workspace: its path, and its name as a question to the person shows it.
struct WorkspaceFile
{
    std::string path;
    Bytes shown;
};

// What the main window holds (the class list with its selection, the ten class fields, the skill
// sheet) and every command that works on it. The window only shows this state and copies what
// the user types into it.
//
// The commands raise EInOutError on a failed file operation;
// run() is the one place that catches it and shows the error box, as every user action must.
class ClassEditor
{
public:
    ClassEditor(DialogParams& params, UserInterface& ui);

    using Command = void (ClassEditor::*)();
    // Runs a command for one user action; false when a file operation failed (already shown).
    bool run(Command command);

    // State shown by the window.
    ClassList classList;
    GeneralFields fields;
    SkillSheet sheet;

    // Transfer buffers.
    SkillTableType SkillTable;
    RecSkillType CurrentSkill;
    RecClassGeneralType ClassGeneral;

    // Start-up: the creation step, and the class part of the first activation.
    void startUp();
    // Back to the state before start-up, for a fresh start in another folder.
    void clearForFreshStart();
    void selectFirstClass();

    // Class list commands.
    void loadSelectedClass();
    void reloadClass();
    void saveClass();
    void addClass();
    void deleteClass();
    void deleteAllClasses();

    // Skill names.
    void loadSkillNames();
    void saveSkillNames();

    // The script: the three passes into roravad_tmp.txt, then the viewer.
    void scriptAllClasses();
    // The three passes alone, into any output.
    void writeAllClassesScript(OutputSink& out);

    // Internal operations of the window.
    void copySheetToSkillTable();
    void copySkillTableToSheet();
    void saveClassList();
    void loadClassList();
    void saveClassFields();
    void loadClassFields();
    void deleteClassFieldsFile();
    // The record the templates read gets the selected class's name and its fields.
    void copyFieldsToRecord();
    // The same for a run over all classes, without a copy: the fields and the record's change
    // places, so a long field is held once. A second exchange gives them back.
    void exchangeFieldsWithRecord();

    // Selects an entry and loads it, as the user picking it does.
    void selectAndLoad(int index);

    // Files changed by another program. Off unless turned on (the window does; the command-line
    // tool reads once and writes once): then every file read or written is remembered as it was
    // (DiskBaselines.h), each writing command first checks the files it will write and asks
    // before writing over a change, and checkDiskChanges() offers changes for reload.
    // Nothing shows the sheet (the command-line tool): the skill names stay in the skill table
    // alone instead of being copied into the sheet's rows as well.
    void showNoSheetNames() { sheetNames_ = false; }

    void trackDiskChanges()
    {
        tracking_ = true;
        rememberShownValues();
    }
    // The files whose change concerns what the window shows: the class list, the skill names and
    // the shown class's two files.
    std::vector<WorkspaceFile> watchedFiles() const;
    // "... changed on disk. Reload it?", asked once for every change not yet asked about, when
    // the shown class is unchanged; Reload reads the changed files again.
    void checkDiskChanges();
    // The shown class's fields and sheet hold the values last loaded or saved.
    bool shownClassUnchanged() const;
    // Before a write: true when none of `files` changed since recorded, or the person said
    // Overwrite. Asks at most once.
    bool mayWrite(const std::vector<WorkspaceFile>& files);
    // The program has just read or written these files.
    void recordFiles(const std::vector<WorkspaceFile>& files);

    DialogParams& params() { return params_; }
    UserInterface& ui() { return ui_; }

private:
    void loadClassSkills();
    void saveClassSkills();
    void removeSelectedClass();
    void reloadClassList();
    void reloadChanged(const std::vector<WorkspaceFile>& changed);
    void recordFile(const std::string& path);
    void recordSkillsFile();
    void recordClassFilesIfUnknown();
    void rememberShownValues();
    void recordFieldsFile();
    void rememberShownNames();

    DialogParams& params_;
    UserInterface& ui_;
    bool tracking_ = false;
    bool passingThrough_ = false; // a script run reads the classes, the person loads none of them
    bool sheetNames_ = true;
    DiskBaselines disk_;
    // The shown values as last loaded or saved, to tell whether the person has changed them.
    GeneralFields loadedFields_;
    SkillTableType loadedSheet_;
};

// The texts the class fields and the sheet show before anything is loaded.
GeneralFields initialClassFields();
SkillSheet initialSkillSheet();

// The values the sheet's texts stand for, as "Save this class" stores them.
void sheetToTable(const SkillSheet& sheet, SkillTableType& table);

// The files a class is kept in (none for a name that cannot be a file name); with the class list
// file after them when `withClassList`.
std::vector<WorkspaceFile> classFiles(BytesView className, bool withClassList);
// The three template files of a set.
std::vector<WorkspaceFile> templateSetFiles(int set);
