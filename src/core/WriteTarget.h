#pragma once

#include <string>
#include <sys/stat.h>

class WalkedPath;

// What a save finds where it is told to write, and what the new file must keep of the old one.
namespace writetarget {

// Raises "File access denied." when the running user may not change the existing file: no write
// permission for the real user, a read-only file system, the immutable or append-only mark, or
// another user's file in a sticky folder that others may write (the kernel's protected-regular
// rule: such a file is never written into, whatever the permission bits say).
void refuseUnwritable(const WalkedPath& file, const std::string& shownName);

// Whether `file` (a status as the walk found it) is the file standard output is open on already.
bool isStandardOutput(const struct stat& file);

// Whether a new file made by this process can be given everything the old one has: its owner,
// group, mode, ACL entries and extended attributes. Only then may a save replace it by a rename.
bool canKeepEverything(const struct stat& old);

// Gives the new file `fd` the old file's owner and group, mode (never its set-user-ID or
// set-group-ID bit), ACL entries and extended attributes. Returns what could not be kept, as a
// sentence part ("its group could not be kept: I/O error 1117"), empty when all was kept.
std::string carryOverMetadata(const WalkedPath& oldFile, const struct stat& old, int fd);

// Clears what the kernel clears when a user without privileges writes into a file: the
// set-user-ID bit, the set-group-ID bit of a group-executable file, and file capabilities.
void dropPrivilegesOfWrittenFile(int fd);

} // namespace writetarget
