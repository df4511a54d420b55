#pragma once

#include <string>

// An advisory lock on a file of our own name in the folder, held for the object's life and dropped
// by the system when the process ends, however it ends. Two editors on one folder would each save
// over the other's changes; the second one to start learns of the first through this lock,
// whichever user runs either. A lock another program takes on the folder itself means nothing
// here.
//
// The lock file stays in the folder (removing it would let two windows lock two different files
// of the same name) and is made readable by everyone, since a read-only open is enough to lock.
// Where it cannot be opened (a folder that takes no new file, a link or a FIFO in its place),
// nobody is warned; but another user's lock file that we may not read is taken as held while the
// system's table of locks shows a lock on it, since only a window makes a file of that name.
class FolderLock
{
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // True when another holder (another process, or another lock object) had the folder first.
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

// The lock file's name in each folder a window edits.
inline constexpr const char* FolderLockFileName = ".skillwright-window.lock";

// What the second window on a folder says once at start-up.
inline constexpr const char* FolderInUseWarning =
    "This folder is already open in another Skillwright window. Saving here can undo changes "
    "made there.";
