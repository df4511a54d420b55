#pragma once

#include "DiskChangeTracker.h"
#include "SkillSheet.h"
#include "UserInterface.h"
#include "WorkspaceFile.h"
#include "core/ClassList.h"
#include "core/OutputSink.h"
#include "core/SkillTable.h"

#include <string>
#include <vector>

struct DialogParams;

inline constexpr const char* ScriptFileName = "roravad_tmp.txt";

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
    ClassList& classList() { return classList_; }
    const ClassList& classList() const { return classList_; }
    GeneralFields& fields() { return fields_; }
    const GeneralFields& fields() const { return fields_; }
    SkillSheet& sheet() { return sheet_; }
    const SkillSheet& sheet() const { return sheet_; }

    // Transfer buffers: what the templates read during a script run.
    SkillTableType& skillTable() { return skillTable_; }
    const SkillTableType& skillTable() const { return skillTable_; }
    RecSkillType& currentSkill() { return currentSkill_; }
    const RecSkillType& currentSkill() const { return currentSkill_; }
    RecClassGeneralType& classRecord() { return classRecord_; }
    const RecClassGeneralType& classRecord() const { return classRecord_; }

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
    // The record the templates read gets the selected class's name and its fields.
    void copyFieldsToRecord();
    // The same for a run over all classes, without a copy: the fields and the record's change
    // places, so a long field is held once. A second exchange gives them back.
    void exchangeFieldsWithRecord();

    // Selects an entry and loads it, as the user picking it does.
    void selectAndLoad(int index);

    // Nothing shows the sheet (the command-line tool): the skill names stay in the skill table
    // alone instead of being copied into the sheet's rows as well.
    void showNoSheetNames() { sheetNames_ = false; }

    // Files changed by another program (DiskChangeTracker.h). Off unless turned on: the window
    // does; the command-line tool reads once and writes once.
    void trackDiskChanges() { disk_.watch(fields_, sheet_); }
    // The files whose change concerns what the window shows: the class list, the skill names and
    // the shown class's two files.
    std::vector<WorkspaceFile> watchedFiles() const;
    // "... changed on disk. Reload it?", asked once for every change not yet asked about that a
    // reload would take in without dropping an edit; Reload reads those files again. The window
    // runs it when a watched file changes and when the model says a change it held back may be
    // offered (UserInterface::heldChangesReady); it is safe at any other moment (activation).
    void checkDiskChanges();
    // The shown class's fields and sheet values hold what was last loaded or saved.
    bool shownClassUnchanged() const { return disk_.classUnchanged(fields_, sheet_); }
    // The sheet's skill names hold what was last loaded or saved.
    bool skillNamesUnchanged() const { return disk_.namesUnchanged(sheet_); }
    // Before a write that is not a command of the model's own (the template editor's OK): true
    // when none of `files` changed since seen, or the person said Overwrite to one question
    // naming each changed file.
    bool mayWrite(const std::vector<WorkspaceFile>& files) { return disk_.mayWrite(files); }
    // The program has just read or written these files.
    void recordFiles(const std::vector<WorkspaceFile>& files) { disk_.filesSeen(files); }

    DialogParams& params() { return params_; }
    UserInterface& ui() { return ui_; }

private:
    // The class list as the next write of it is to hold: unless `merged`, the window's own; else
    // the file's as another program left it, with this window's own additions and removals
    // applied (`names`).
    struct ListUpdate
    {
        bool merged = false;
        std::vector<Bytes> onDisk;
        std::vector<Bytes> names;
        Bytes afterCtrlZ;
    };
    ListUpdate classListNow();
    // The files the command writes besides the list, and the list when it cannot be merged.
    std::vector<WorkspaceFile> filesToAskAbout(std::vector<WorkspaceFile> files,
                                               const ListUpdate& list) const;
    void takeClassList(ListUpdate list);
    void keepSelectedListed(const Bytes& name, int nth);

    void saveClassList();
    void loadClassList();
    void saveClassFields();
    void loadClassFields();
    void deleteClassFieldsFile();
    void loadClassSkills();
    void saveClassSkills();
    void removeSelectedClass();
    void reloadClassList();
    void reloadChanged(const std::vector<WorkspaceFile>& changed);
    void readSkillNames(bool namesOnly);
    void copySkillNamesToSheet();
    void tellAboutTextAfterCtrlZ(const char* fileName, const Bytes& toldBefore,
                                 const Bytes& afterCtrlZ);
    void recordFieldsFile();
    void recordSkillsFile();
    void rememberShownValues();

    DialogParams& params_;
    UserInterface& ui_;
    ClassList classList_;
    GeneralFields fields_;
    SkillSheet sheet_;
    SkillTableType skillTable_;
    RecSkillType currentSkill_;
    RecClassGeneralType classRecord_;
    DiskChangeTracker disk_;
    bool sheetNames_ = true;
    // What followed a Ctrl-Z byte in the class list and the skill names file when last read:
    // never shown, but written back after the file's own lines.
    Bytes listAfterCtrlZ_;
    Bytes namesAfterCtrlZ_;
};
