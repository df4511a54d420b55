/*
 * Builds the texts of the overwrite and reload questions from a list of file changes. The
 * overwrite question takes a short form for one file and a line per file for several, while the
 * reload question groups the names by changed and deleted.
 */
#include "DiskQuestions.h"

namespace {

const char* whatHappened(const FileChange& change)
{
    return change.deleted ? "deleted" : "changed";
}

Bytes joinedNames(const std::vector<FileChange>& changes, bool deleted)
{
    Bytes names;
    for (const FileChange& change : changes) {
        if (change.deleted == deleted)
            names += (names.empty() ? "" : ", ") + change.file.shown;
    }
    return names;
}

Bytes oneFileQuestion(const FileChange& change)
{
    return change.file.shown + " was " + whatHappened(change) +
           " by another program since it was loaded. " +
           (change.deleted ? "Write it again?" : "Overwrite it?");
}

// An empty writtenFrom means the command removes the file, so there is no content to name as its
// replacement.
Bytes whatWouldReplace(const FileChange& change)
{
    if (change.file.writtenFrom.empty())
        return "it would be deleted";
    return change.file.writtenFrom + " shown here would " +
           (change.deleted ? "be written in its place" : "replace it");
}

} // namespace

Bytes overwriteQuestion(const std::vector<FileChange>& changes)
{
    if (changes.size() == 1)
        return oneFileQuestion(changes.front());
    Bytes text = "These files were changed by another program since they were loaded:\n";
    for (const FileChange& change : changes)
        text +=
            change.file.shown + " " + whatHappened(change) + ": " + whatWouldReplace(change) + "\n";
    return text + "Overwrite them?";
}

Bytes reloadQuestion(const std::vector<FileChange>& changes)
{
    const Bytes changed = joinedNames(changes, false);
    const Bytes deleted = joinedNames(changes, true);
    Bytes text = changed.empty() ? Bytes() : changed + " changed on disk";
    // With A and B changed and C deleted the text becomes "A, B changed on disk; C deleted on
    // disk. Reload it?"; the "; " appears only when both groups have names.
    if (!deleted.empty())
        text += (text.empty() ? "" : "; ") + deleted + " deleted on disk";
    return text + ". Reload it?";
}
