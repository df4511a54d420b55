#pragma once

#include <string>
#include <sys/stat.h>

// A path resolved one name at a time on held folder handles, so that nothing swapped in while it
// is read or written is ever followed. Every symbolic link on the way (folders included) is judged
// by the folder that holds it: in a folder that anyone but its owner may change, a link is
// followed only when it belongs to the caller or to that folder's owner. Otherwise another user
// could steer the caller's reads and writes to a file of their choosing.
class WalkedPath
{
public:
    // Raises "File access denied." for a link that may not be followed. Every other failure is
    // kept in error(), so the caller decides what a missing name means.
    static WalkedPath walk(const std::string& path, const std::string& shownName);

    WalkedPath(WalkedPath&& other) noexcept;
    WalkedPath& operator=(WalkedPath&& other) noexcept;
    WalkedPath(const WalkedPath&) = delete;
    WalkedPath& operator=(const WalkedPath&) = delete;
    ~WalkedPath();

    // The folder that holds the last name: a handle usable with the *at calls.
    int folder() const { return folder_; }
    const std::string& name() const { return name_; }
    // The folder's own status, for the rules that depend on who may change it.
    const struct stat& folderStatus() const;
    // 0 when the walk reached the last name; ENOENT when it (and only it) is missing, so it can
    // be created; any other errno when the walk stopped on the way.
    int error() const { return error_; }
    bool exists() const { return error_ == 0; }
    // The status of the last name, not followed (a link here is a kernel link: see open()).
    const struct stat& status() const { return status_; }
    // A name missing at the end of a link: a link that leads nowhere, which is not the same as a
    // file that was never there.
    bool dangling() const { return dangling_; }
    // The name was given with a trailing slash: only a folder may be meant, never a file to make.
    // A walk to anything else than a folder stops with ENOTDIR, as the kernel's would.
    bool namesFolder() const { return namesFolder_; }
    // Whether a file of `owner` in the folder that holds the last name is trusted: the folder is
    // changed by its owner alone, or the file belongs to the caller or to the folder's owner.
    bool trusts(uid_t owner) const;

    // openat on the last name: without following it, except through a link the kernel itself
    // resolves (/proc/self/fd/N to a pipe), which can only be opened through, never read as a
    // path.
    int open(int flags, mode_t mode = 0) const;
    // Opens the last name only when it is a regular file, and never opens anything else: the name
    // is held first by a handle that opens nothing (a FIFO, a device or a socket is not woken),
    // judged, and reopened through that handle, so the file opened is the file judged. Anything
    // but a regular file gives EACCES, as a missing permission would.
    int openRegular(int flags) const;

private:
    WalkedPath() = default;
    void enter(int folder); // closes the folder held before

    int folder_ = -1; // AT_FDCWD or an owned handle
    mutable bool folderKnown_ = false;
    mutable struct stat folderStatus_
    {
    };
    std::string name_;
    std::string shownName_;
    struct stat status_
    {
    };
    int error_ = 0;
    bool dangling_ = false;
    bool kernelLink_ = false;
    bool namesFolder_ = false;
};

// Makes `path` the working folder through the same walk, so a link of another user on the way
// (in a folder others may change) is refused as it is for any file, and the folder entered is
// the one judged. 0 or an errno; a refused link gives EACCES and its name in `refusedLink`.
int changeToFolder(const std::string& path, std::string& refusedLink);
