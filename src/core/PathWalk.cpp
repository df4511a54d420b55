#include "PathWalk.h"

#include "IoError.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int MostLinksFollowed = 40; // the kernel's own limit for one path
constexpr int MostRetries = 64;       // a folder swapped for a link while we step into it

struct Component
{
    std::string name;
    bool fromLink; // the text came from a link's target
};

void pushFront(std::deque<Component>& queue, const std::string& path, bool fromLink)
{
    std::vector<Component> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start)
            parts.push_back({path.substr(start, slash - start), fromLink});
        start = slash + 1;
    }
    queue.insert(queue.begin(), parts.begin(), parts.end());
}

int openFolder(int at, const char* name)
{
    int fd;
    do {
        fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The link named `name` in `folder`, held, so that the link judged is the link read.
int openLink(int folder, const std::string& name, struct stat& info)
{
    const int fd = ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISLNK(info.st_mode)) {
        ::close(fd);
        errno = EAGAIN; // swapped under us: look again
        return -1;
    }
    return fd;
}

std::string readHeldLink(int link)
{
    std::vector<char> target(256);
    for (;;) {
        const ssize_t length = ::readlinkat(link, "", target.data(), target.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < target.size())
            return std::string(target.data(), static_cast<std::size_t>(length));
        target.resize(target.size() * 2);
    }
}

// The kernel's protected-symlinks rule, whatever the sysctl says: in a folder that others may
// change, only the caller's own links and the folder owner's are trusted.
bool mayFollow(const struct stat& folder, uid_t owner)
{
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return owner == ::geteuid() || owner == folder.st_uid;
}

int closeKeepingErrno(int fd, int error)
{
    ::close(fd);
    errno = error;
    return -1;
}

// Without /proc (a bare chroot) a handle cannot be reopened: the name is opened again, without
// waiting on whatever may have been put in its place, and must still be the file judged.
int reopenByName(int folder, const std::string& name, int flags, const struct stat& judged)
{
    int fd;
    do {
        fd = ::openat(folder, name.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    struct stat opened
    {
    };
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || opened.st_dev != judged.st_dev ||
                    opened.st_ino != judged.st_ino))
        return closeKeepingErrno(fd, EACCES);
    return fd;
}

// A descriptor's link in /proc names a file that no path reaches any more (a memory file, a
// deleted one: "/memfd:x (deleted)"); only the kernel can follow it.
bool hasName(const std::string& target)
{
    struct stat info
    {
    };
    return !target.empty() && ::lstat(target.c_str(), &info) == 0;
}

bool isKernelFolder(int folder)
{
    struct statfs info
    {
    };
    return ::fstatfs(folder, &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

} // namespace

WalkedPath WalkedPath::walk(const std::string& path, const std::string& shownName)
{
    WalkedPath walked;
    walked.shownName_ = shownName;
    walked.folder_ = AT_FDCWD;
    if (path.empty()) {
        walked.error_ = ENOENT;
        return walked;
    }
    walked.namesFolder_ = path.back() == '/';
    std::deque<Component> queue;
    pushFront(queue, path, false);
    if (path.front() == '/' && (walked.folder_ = openFolder(AT_FDCWD, "/")) < 0) {
        walked.error_ = errno;
        return walked;
    }
    int linksFollowed = 0;
    int retries = 0;
    while (!queue.empty()) {
        Component next = std::move(queue.front());
        queue.pop_front();
        if (next.name == "." && !queue.empty())
            continue;
        const bool last = queue.empty();
        walked.name_ = next.name;
        if (::fstatat(walked.folder_, next.name.c_str(), &walked.status_, AT_SYMLINK_NOFOLLOW) !=
            0) {
            walked.error_ = errno;
            walked.dangling_ = errno == ENOENT && next.fromLink;
            if (!last && walked.error_ == ENOENT)
                walked.error_ = ENOTDIR; // a folder on the way is missing: nothing can be made
            return walked;
        }
        if (S_ISLNK(walked.status_.st_mode)) {
            struct stat linkInfo
            {
            };
            const int link = openLink(walked.folder_, next.name, linkInfo);
            if (link < 0) {
                if (errno == EAGAIN && ++retries < MostRetries) {
                    queue.push_front(std::move(next));
                    continue;
                }
                walked.error_ = errno;
                return walked;
            }
            if (!mayFollow(walked.folderStatus(), linkInfo.st_uid)) {
                ::close(link);
                EInOutError refused(iocode::AccessDenied, shownName);
                refused.RefusedLink = next.name;
                throw refused;
            }
            if (++linksFollowed > MostLinksFollowed) {
                ::close(link);
                walked.error_ = ELOOP;
                return walked;
            }
            const std::string target = readHeldLink(link);
            struct stat through
            {
            };
            if (last && isKernelFolder(walked.folder_) &&
                ::fstatat(walked.folder_, next.name.c_str(), &through, 0) == 0 &&
                (!S_ISREG(through.st_mode) || !hasName(target))) {
                ::close(link);
                walked.kernelLink_ = true;
                walked.status_ = through;
                return walked;
            }
            ::close(link);
            if (target.empty()) {
                walked.error_ = ENOENT;
                return walked;
            }
            pushFront(queue, target, true);
            if (target.front() == '/') {
                const int root = openFolder(AT_FDCWD, "/");
                if (root < 0) {
                    walked.error_ = errno;
                    return walked;
                }
                walked.enter(root);
            }
            continue;
        }
        if (last) {
            if (walked.namesFolder_ && !S_ISDIR(walked.status_.st_mode))
                walked.error_ = ENOTDIR;
            return walked;
        }
        if (!S_ISDIR(walked.status_.st_mode)) {
            walked.error_ = ENOTDIR;
            return walked;
        }
        const int inner = openFolder(walked.folder_, next.name.c_str());
        if (inner < 0) {
            // Swapped for a link or a file since it was looked at: look again.
            if ((errno == ELOOP || errno == ENOTDIR) && ++retries < MostRetries) {
                queue.push_front(std::move(next));
                continue;
            }
            walked.error_ = errno;
            return walked;
        }
        walked.enter(inner);
    }
    // Only "/" itself, or a path of "." components: the folder, which is not a file to read or
    // replace.
    walked.error_ = EISDIR;
    return walked;
}

void WalkedPath::enter(int folder)
{
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = folder;
    folderKnown_ = false;
}

WalkedPath::WalkedPath(WalkedPath&& other) noexcept
    : folder_(std::exchange(other.folder_, AT_FDCWD)), folderKnown_(other.folderKnown_),
      folderStatus_(other.folderStatus_), name_(std::move(other.name_)),
      shownName_(std::move(other.shownName_)), status_(other.status_), error_(other.error_),
      dangling_(other.dangling_), kernelLink_(other.kernelLink_), namesFolder_(other.namesFolder_)
{
}

WalkedPath& WalkedPath::operator=(WalkedPath&& other) noexcept
{
    if (this != &other) {
        enter(std::exchange(other.folder_, AT_FDCWD));
        folderKnown_ = other.folderKnown_;
        folderStatus_ = other.folderStatus_;
        name_ = std::move(other.name_);
        shownName_ = std::move(other.shownName_);
        status_ = other.status_;
        error_ = other.error_;
        dangling_ = other.dangling_;
        kernelLink_ = other.kernelLink_;
        namesFolder_ = other.namesFolder_;
    }
    return *this;
}

WalkedPath::~WalkedPath()
{
    if (folder_ >= 0)
        ::close(folder_);
}

const struct stat& WalkedPath::folderStatus() const
{
    if (!folderKnown_) {
        const int got = folder_ >= 0 ? ::fstat(folder_, &folderStatus_)
                                     : ::fstatat(AT_FDCWD, ".", &folderStatus_, 0);
        if (got != 0) {
            // Unknown: owned by nobody and open to all, so no rule trusts it.
            folderStatus_ = {};
            folderStatus_.st_mode = S_IFDIR | 0777;
            folderStatus_.st_uid = static_cast<uid_t>(-1);
        }
        folderKnown_ = true;
    }
    return folderStatus_;
}

int WalkedPath::open(int flags, mode_t mode) const
{
    if (!kernelLink_)
        flags |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::openat(folder_, name_.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WalkedPath::trusts(uid_t owner) const
{
    return mayFollow(folderStatus(), owner);
}

int WalkedPath::openRegular(int flags) const
{
    // Where nobody but the folder's owner may change the folder, no one else can put a FIFO under
    // the name between the look and the open: the name is opened directly, without waiting, and
    // must still be the file looked at. That spares a read two calls.
    if (!kernelLink_ && (folderStatus().st_mode & (S_IWGRP | S_IWOTH)) == 0) {
        if (!S_ISREG(status_.st_mode)) {
            errno = EACCES;
            return -1;
        }
        return reopenByName(folder_, name_, flags, status_);
    }
    const int held = open(O_PATH);
    if (held < 0)
        return -1;
    struct stat judged
    {
    };
    if (::fstat(held, &judged) != 0)
        return closeKeepingErrno(held, errno);
    if (!S_ISREG(judged.st_mode))
        return closeKeepingErrno(held, EACCES);
    const std::string handle = "/proc/self/fd/" + std::to_string(held);
    int fd;
    do {
        fd = ::open(handle.c_str(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == ENOENT)
        fd = reopenByName(folder_, name_, flags, judged);
    return fd < 0 ? closeKeepingErrno(held, errno) : (::close(held), fd);
}

int changeToFolder(const std::string& path, std::string& refusedLink)
{
    try {
        // The root has no name to walk to, and no link on the way.
        if (!path.empty() && path.find_first_not_of('/') == std::string::npos)
            return ::chdir("/") == 0 ? 0 : errno;
        const WalkedPath walked = WalkedPath::walk(path, path);
        struct stat status
        {
        };
        // The walk takes a missing folder on the way for "not a folder"; the kernel's word on
        // what is missing reads better.
        if (walked.error() == ENOTDIR && ::stat(path.c_str(), &status) != 0)
            return errno;
        if (walked.error() != 0)
            return walked.error();
        const int folder = walked.open(O_PATH | O_DIRECTORY);
        if (folder < 0)
            return errno;
        const int result = ::fchdir(folder) == 0 ? 0 : errno;
        ::close(folder);
        return result;
    } catch (const EInOutError& refused) {
        refusedLink = refused.RefusedLink;
        return EACCES;
    }
}
