#pragma once

#include <string>

// An advisory lock on a folder itself (no file is added to it, so a read-only folder locks too),
// held for the object's life and dropped by the system when the process ends, however it ends.
// Two editors on one folder would each save over the other's changes; the second one to start
// learns of the first through this lock.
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

// What the second window on a folder says once at start-up.
inline constexpr const char* FolderInUseWarning =
    "This folder is already open in another Skillwright window. Saving here can undo changes "
    "made there.";
