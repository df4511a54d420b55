#include "WriteTarget.h"

#include "IoError.h"
#include "PathWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace writetarget {

namespace {

bool isMarkedUnchangeable(const WalkedPath& file)
{
    struct statx info
    {
    };
    if (::statx(file.folder(), file.name().c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS,
                &info) != 0)
        return false;
    const auto marks =
        static_cast<decltype(info.stx_attributes)>(STATX_ATTR_IMMUTABLE) | STATX_ATTR_APPEND;
    return (info.stx_attributes & info.stx_attributes_mask & marks) != 0;
}

// The old file as a path that goes through the held folder, for the calls that take only paths.
std::string heldPath(const WalkedPath& file)
{
    if (file.folder() == AT_FDCWD)
        return file.name();
    return "/proc/self/fd/" + std::to_string(file.folder()) + '/' + file.name();
}

std::vector<char> attributeValue(const std::string& file, const char* name)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::lgetxattr(file.c_str(), name, nullptr, 0);
        if (size < 0)
            return {};
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = ::lgetxattr(file.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) // changed in between: ask again
            return {};
    }
    return {};
}

// File capabilities are privileges, like the set-id bits: a replaced file never inherits them.
bool isCarriedOver(const char* attribute)
{
    return std::strcmp(attribute, "security.capability") != 0;
}

// ACL entries are extended attributes too ("system.posix_acl_access"), so one copy keeps both.
// Returns the errno of the first attribute that could not be copied, 0 when all were.
int copyAttributes(const std::string& from, int to)
{
    const ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
    if (size <= 0)
        return size == 0 || errno == ENOTSUP ? 0 : errno;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
    if (got < 0)
        return errno;
    int failure = 0;
    for (const char* name = names.data(); name < names.data() + got;
         name += std::char_traits<char>::length(name) + 1) {
        if (!isCarriedOver(name))
            continue;
        const std::vector<char> value = attributeValue(from, name);
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0 && failure == 0)
            failure = errno;
    }
    return failure;
}

bool isMemberOf(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    const int got = ::getgroups(count, groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(got, 0), group) !=
           groups.begin() + std::max(got, 0);
}

// The kernel's protected-regular rule: in a sticky folder that others may write, a file of
// another user (not the folder's owner) is never opened for writing.
bool isProtectedByStickyFolder(const WalkedPath& file)
{
    const struct stat& folder = file.folderStatus();
    const uid_t owner = file.status().st_uid;
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
           owner != ::geteuid() && owner != folder.st_uid;
}

std::string becauseOf(int error, const std::string& shownName)
{
    return ioErrorText(ioCodeFromErrno(error, shownName));
}

} // namespace

void refuseUnwritable(const WalkedPath& file, const std::string& shownName)
{
    if (isProtectedByStickyFolder(file))
        throw EInOutError(iocode::AccessDenied, shownName);
    if (::faccessat(file.folder(), file.name().c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0 &&
        errno != ENOENT)
        throwIoError(errno, shownName);
    if (isMarkedUnchangeable(file))
        throw EInOutError(iocode::AccessDenied, shownName);
}

bool isStandardOutput(const struct stat& file)
{
    struct stat output
    {
    };
    return ::fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == file.st_dev &&
           output.st_ino == file.st_ino;
}

bool canKeepEverything(const struct stat& old)
{
    if (::geteuid() == 0)
        return true;
    return old.st_uid == ::geteuid() && isMemberOf(old.st_gid);
}

std::string carryOverMetadata(const WalkedPath& oldFile, const struct stat& old, int fd)
{
    // Each step is tried even when one before failed: what can be kept is kept, and the first
    // loss is reported.
    std::string lost;
    const auto note = [&](const char* what) {
        if (lost.empty())
            lost = std::string(what) + " could not be kept: " + becauseOf(errno, oldFile.name());
    };
    struct stat made
    {
    };
    if (::fstat(fd, &made) != 0) {
        note("its owner and group");
        made = old;
    }
    const bool ownerToGive = made.st_uid != old.st_uid;
    if ((ownerToGive || made.st_gid != old.st_gid) &&
        ::fchown(fd, ownerToGive ? old.st_uid : static_cast<uid_t>(-1), old.st_gid) != 0)
        note(ownerToGive ? "its owner and group" : "its group");
    // After the owner: a change of owner clears set-id bits, and they are not wanted anyway.
    if (::fchmod(fd, old.st_mode & 01777) != 0)
        note("its permissions");
    if (const int error = copyAttributes(heldPath(oldFile), fd)) {
        errno = error;
        note("its ACL entries or extended attributes");
    }
    return lost;
}

void dropPrivilegesOfWrittenFile(int fd)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return;
    mode_t mode = info.st_mode & 07777 & ~S_ISUID;
    if ((mode & S_IXGRP) != 0)
        mode &= ~S_ISGID;
    if (mode != (info.st_mode & 07777))
        ::fchmod(fd, mode);
    ::fremovexattr(fd, "security.capability");
}

} // namespace writetarget
