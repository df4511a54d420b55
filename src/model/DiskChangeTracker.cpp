/*
 * Compares the workspace files and the screen with what was last read, written or shown. watch()
 * has to come first: until then no baseline is kept and mayWrite() agrees to everything. After
 * that the seen and shown calls store what to compare with, mayWrite() asks before a write goes
 * over a foreign change, and offerReload() offers the changes whose part of the screen is clean.
 * The changes it holds back are flagged, and heldChangeNowReady() tells when they can be offered
 * again.
 */
#include "DiskChangeTracker.h"

#include "core/ClassFileNames.h"

#include <algorithm>

#include <cerrno>
#include <sys/stat.h>

namespace {

bool sameValues(const RecSkillType& a, const RecSkillType& b)
{
    return a.IniSelected == b.IniSelected && a.IniSkill == b.IniSkill &&
           a.MaxSelected == b.MaxSelected && a.MaxSkill == b.MaxSkill;
}

// Gone, as opposed to changed: the path names nothing now.
bool fileGone(const std::string& path)
{
    // lstat() does not follow links, so a symbolic link whose target is missing still counts as
    // present. Failures other than ENOENT, such as a denied folder, do not count as gone either.
    struct stat status;
    return ::lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

bool isSkillNames(const WorkspaceFile& file)
{
    return file.path == SkillNamesFileName;
}

} // namespace

void DiskChangeTracker::watch(const GeneralFields& fields, const SkillSheet& sheet)
{
    // Set before the two calls below, which return at once while it is false.
    watching_ = true;
    classShown(fields, sheet);
    namesShown(sheet);
}

void DiskChangeTracker::forgetFiles()
{
    disk_.clear();
    listAsSeen_.clear();
    classHeldBack_ = namesHeldBack_ = false;
}

void DiskChangeTracker::fileSeen(const std::string& path)
{
    // While passing through, the old baseline stays, so a foreign change to a file read only for
    // the script is still found later.
    if (watching_ && !passingThrough_)
        disk_.record(path);
}

void DiskChangeTracker::filesSeen(const std::vector<WorkspaceFile>& files)
{
    for (const WorkspaceFile& file : files)
        fileSeen(file.path);
}

void DiskChangeTracker::classFilesListed(const std::vector<Bytes>& classNames)
{
    if (!watching_)
        return;
    for (const Bytes& name : classNames) {
        for (const WorkspaceFile& file : classFiles(name, false))
            disk_.recordIfUnknown(file.path);
    }
}

void DiskChangeTracker::classListSeen(const std::vector<Bytes>& names)
{
    if (!watching_)
        return;
    fileSeen(ClassListFileName);
    listAsSeen_ = names;
}

void DiskChangeTracker::classShown(const GeneralFields& fields, const SkillSheet& sheet)
{
    if (!watching_)
        return;
    loadedFields_ = fields;
    sheetToTable(sheet, loadedSheet_);
}

void DiskChangeTracker::namesShown(const SkillSheet& sheet)
{
    if (!watching_)
        return;
    loadedNames_.clear();
    for (const SheetRow& row : sheet)
        loadedNames_.push_back(row.name);
}

void DiskChangeTracker::skillNamesSeen(const SkillSheet& sheet)
{
    fileSeen(SkillNamesFileName);
    namesShown(sheet);
}

// Compares converted values, not texts: two sheet texts that stand for the same number count as
// unchanged. Skill names are left to namesUnchanged().
bool DiskChangeTracker::classUnchanged(const GeneralFields& fields, const SkillSheet& sheet) const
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

bool DiskChangeTracker::namesUnchanged(const SkillSheet& sheet) const
{
    // The four-iterator form also compares lengths, so the empty list held before the first
    // namesShown() never matches a sheet.
    return std::equal(sheet.begin(), sheet.end(), loadedNames_.begin(), loadedNames_.end(),
                      [](const SheetRow& row, const Bytes& name) { return row.name == name; });
}

bool DiskChangeTracker::classListChangedOnDisk()
{
    // A deleted list gives false, as there is no file left to merge with.
    return watching_ && disk_.changedSinceRecorded(ClassListFileName) &&
           !fileGone(ClassListFileName);
}

std::vector<FileChange> DiskChangeTracker::changedSinceSeen(const std::vector<WorkspaceFile>& files)
{
    std::vector<FileChange> changes;
    for (const WorkspaceFile& file : files) {
        if (!disk_.changedSinceRecorded(file.path))
            continue;
        const bool deleted = fileGone(file.path);
        // An empty writtenFrom marks a file the command would delete rather than write.
        if (!(deleted && file.writtenFrom.empty())) // deleting what is gone loses nothing
            changes.push_back({file, deleted});
    }
    return changes;
}

void DiskChangeTracker::markNoticed(const std::vector<FileChange>& changes)
{
    for (const FileChange& change : changes)
        disk_.markNoticed(change.file.path);
}

bool DiskChangeTracker::mayWrite(const std::vector<WorkspaceFile>& files)
{
    if (!watching_)
        return true;
    const std::vector<FileChange> changes = changedSinceSeen(files);
    if (changes.empty())
        return true;
    // Marking silences only offerReload(). changedSinceSeen() does not look at the noticed state,
    // so after Cancel the next write asks again.
    markNoticed(changes); // one question per change: Cancel here is not followed by a reload
    return ui_.askOverwrite(overwriteQuestion(changes));
}

std::vector<WorkspaceFile> DiskChangeTracker::offerReload(const std::vector<WorkspaceFile>& watched,
                                                          bool classClean, bool namesClean)
{
    if (!watching_)
        return {};
    std::vector<FileChange> offered;
    // Both flags describe this look alone, so a change held back earlier must be found again to
    // stay flagged.
    classHeldBack_ = namesHeldBack_ = false;
    for (const WorkspaceFile& file : watched) {
        if (!disk_.changedUnnoticed(file.path))
            continue;
        // Edits on screen would be lost by a reload: they are saved or dropped by the person
        // first, and a save asks before it writes over the change.
        const bool clean = isSkillNames(file) ? namesClean : classClean;
        bool& heldBack = isSkillNames(file) ? namesHeldBack_ : classHeldBack_;
        // A held-back change is not marked as noticed, so a later call still finds it.
        heldBack = heldBack || !clean;
        if (clean)
            offered.push_back({file, fileGone(file.path)});
    }
    if (offered.empty())
        return {};
    // Marked before the answer is known: a declined reload is not offered again until the file
    // changes once more.
    markNoticed(offered);
    if (!ui_.askReload(reloadQuestion(offered)))
        return {};
    std::vector<WorkspaceFile> reload;
    for (FileChange& change : offered)
        reload.push_back(std::move(change.file));
    return reload;
}

bool DiskChangeTracker::heldChangeNowReady(const GeneralFields& fields, const SkillSheet& sheet)
{
    const bool classReady = classHeldBack_ && classUnchanged(fields, sheet);
    if (!classReady && !(namesHeldBack_ && namesUnchanged(sheet)))
        return false;
    // Clears both flags even when only one part is ready. If the names are still edited, the
    // offerReload() that follows finds their change again and sets the flag anew.
    classHeldBack_ = namesHeldBack_ = false;
    return true;
}
