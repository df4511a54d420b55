#include "WriteTarget.h"

#include "IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace writetarget {

namespace {

constexpr int MostLinksFollowed = 40; // the kernel's own limit for one path

std::string readLink(const std::string& path)
{
    std::vector<char> target(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < target.size())
            return std::string(target.data(), static_cast<std::size_t>(length));
        target.resize(target.size() * 2);
    }
}

bool isMarkedUnchangeable(const std::string& path)
{
    struct statx info
    {
    };
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &info) != 0)
        return false;
    const auto marks =
        static_cast<decltype(info.stx_attributes)>(STATX_ATTR_IMMUTABLE) | STATX_ATTR_APPEND;
    return (info.stx_attributes & info.stx_attributes_mask & marks) != 0;
}

std::vector<char> attributeValue(const std::string& path, const char* name)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return {};
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) // changed in between: ask again
            return {};
    }
    return {};
}

// ACL entries are extended attributes too ("system.posix_acl_access"), so one copy keeps both.
// Attributes this process may not set (another user's security labels) are left behind.
void copyAttributes(const std::string& oldPath, int fd)
{
    const ssize_t size = ::listxattr(oldPath.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(oldPath.c_str(), names.data(), names.size());
    if (got <= 0)
        return;
    for (const char* name = names.data(); name < names.data() + got;
         name += std::char_traits<char>::length(name) + 1) {
        const std::vector<char> value = attributeValue(oldPath, name);
        ::fsetxattr(fd, name, value.data(), value.size(), 0);
    }
}

} // namespace

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string followLinks(const std::string& path)
{
    // Only a regular file is replaced, so only its links need following by hand. Whatever else
    // a link leads to is opened through it, which also serves the kernel's own links
    // (/dev/stdout to "pipe:[...]") that name nothing a path could reach.
    struct stat target
    {
    };
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        return path;
    std::string current = path;
    for (int hop = 0; hop < MostLinksFollowed; ++hop) {
        struct stat info
        {
        };
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        const std::string next = readLink(current);
        if (next.empty())
            return current;
        if (next.front() == '/' || current.find('/') == std::string::npos)
            current = next;
        else
            current = folderOf(current) + '/' + next;
    }
    return current; // a loop: the open that follows reports it
}

void refuseUnwritable(const std::string& path, const std::string& shownName)
{
    if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT)
        throwIoError(errno, shownName);
    if (isMarkedUnchangeable(path))
        throw EInOutError(iocode::AccessDenied, shownName);
}

void carryOverMetadata(const std::string& oldPath, const struct stat& old, int fd)
{
    // Each step may be refused: only root gives a file away, and only a member may set a group.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    }
    ::fchmod(fd, old.st_mode & 07777); // after the owner: a change of owner clears set-id bits
    copyAttributes(oldPath, fd);
}

} // namespace writetarget
