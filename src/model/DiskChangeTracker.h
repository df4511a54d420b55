#pragma once

#include "DiskBaselines.h"
#include "DiskQuestions.h"
#include "SkillSheet.h"
#include "UserInterface.h"

#include <vector>

// What the class editor last read from and wrote to its files, and what it showed as loaded or
// saved, so that changes made by other programs are asked about before a write goes over them and
// offered for reload when nothing on screen would be lost.
//
// Inert until watch(): the command-line tool reads once and writes once, so it keeps no baseline
// and no second copy of every field and name, and asks nothing.
class DiskChangeTracker
{
public:
    explicit DiskChangeTracker(UserInterface& ui) : ui_(ui) {}

    void watch(const GeneralFields& fields, const SkillSheet& sheet);
    bool watching() const { return watching_; }
    // Every baseline forgotten, for a fresh start in another folder.
    void forgetFiles();

    // The editor has just read or written the file.
    void fileSeen(const std::string& path);
    void filesSeen(const std::vector<WorkspaceFile>& files);
    // Class files the editor has not read, known by their size and time only (DiskBaselines.h).
    void classFilesListed(const std::vector<Bytes>& classNames);
    // The class list as the editor has just read or written it: its own changes since are what
    // a merge applies to the file (ClassListMerge.h).
    void classListSeen(const std::vector<Bytes>& names);
    const std::vector<Bytes>& classListAsSeen() const { return listAsSeen_; }
    // True while a script run reads the classes: read for the script, not loaded for the person.
    void setPassingThrough(bool passing) { passingThrough_ = passing; }

    // The shown class's fields and sheet values, and the sheet's skill names, as just loaded or
    // saved.
    void classShown(const GeneralFields& fields, const SkillSheet& sheet);
    void namesShown(const SkillSheet& sheet);
    // The skill names file just read or written, and the names the sheet shows from it.
    void skillNamesSeen(const SkillSheet& sheet);
    bool classUnchanged(const GeneralFields& fields, const SkillSheet& sheet) const;
    bool namesUnchanged(const SkillSheet& sheet) const;

    // Another program changed the class list file, which still exists: a write merges instead of
    // asking.
    bool classListChangedOnDisk();
    // Before a write: true when none of `files` changed since seen, or the person said Overwrite
    // to one question naming every changed file. What was asked about is not asked again.
    bool mayWrite(const std::vector<WorkspaceFile>& files);
    // Asks once about the changes not yet asked about that a reload may take in: the class's
    // files and the list when `classClean`, the skill names when `namesClean`. The rest is held
    // back. Returns the files to reload: none unless the person said Reload.
    std::vector<WorkspaceFile> offerReload(const std::vector<WorkspaceFile>& watched,
                                           bool classClean, bool namesClean);
    // A change held back by edits that are now saved, reloaded or dropped: once true, it stays
    // false until offerReload() holds a change back again.
    bool heldChangeNowReady(const GeneralFields& fields, const SkillSheet& sheet);

private:
    std::vector<FileChange> changedSinceSeen(const std::vector<WorkspaceFile>& files);
    void markNoticed(const std::vector<FileChange>& changes);

    UserInterface& ui_;
    bool watching_ = false;
    bool passingThrough_ = false;
    bool classHeldBack_ = false;
    bool namesHeldBack_ = false;
    DiskBaselines disk_;
    GeneralFields loadedFields_;
    SkillTableType loadedSheet_; // the values only: the names are the skill names' own
    std::vector<Bytes> loadedNames_;
    std::vector<Bytes> listAsSeen_;
};
