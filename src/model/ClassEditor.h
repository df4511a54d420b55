#pragma once

#include "UserInterface.h"
#include "core/ClassList.h"
#include "core/OutputSink.h"
#include "core/SkillTable.h"

#include <array>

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
    void copyFieldsToRecord();

    // Selects an entry and loads it, as the user picking it does.
    void selectAndLoad(int index);

    DialogParams& params() { return params_; }
    UserInterface& ui() { return ui_; }

private:
    DialogParams& params_;
    UserInterface& ui_;
};

// The texts the class fields and the sheet show before anything is loaded.
GeneralFields initialClassFields();
SkillSheet initialSkillSheet();
