#pragma once

#include <string>
#include <sys/stat.h>

// What a save finds where it is told to write, and what the new file must keep of the old one.
namespace writetarget {

// The file a chain of symbolic links ends at (the path itself when it is no link). A dangling
// link gives the path its last link names, which the save then creates.
std::string followLinks(const std::string& path);

// Raises "File access denied." when the running user may not change the existing file: no write
// permission for the real user, a read-only file system, or the immutable or append-only mark.
void refuseUnwritable(const std::string& path, const std::string& shownName);

// Gives the new file `fd` the old file's owner and group (as far as this process may), mode, ACL
// entries and extended attributes.
void carryOverMetadata(const std::string& oldPath, const struct stat& old, int fd);

std::string folderOf(const std::string& path);

} // namespace writetarget
