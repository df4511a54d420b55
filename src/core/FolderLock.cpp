#include "FolderLock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Anyone who may edit the folder must be able to open the file to take the lock.
constexpr mode_t LockFileMode = 0644;

// Never through a link (another user's link could steer the open elsewhere), never blocking on
// a FIFO put in its place. A new file is made readable by all whatever the umask.
int openLockFile(int folder)
{
    constexpr int Common = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(folder, FolderLockFileName, O_RDWR | O_CREAT | O_EXCL | Common, LockFileMode);
    if (fd >= 0) {
        ::fchmod(fd, LockFileMode);
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    // Someone's lock file, maybe another user's that we may not write: reading is enough. Held
    // first by a handle that opens nothing, so a FIFO in its place never even sees a reader.
    const int held = ::openat(folder, FolderLockFileName, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat status
    {
    };
    if (held < 0 || ::fstat(held, &status) != 0 || !S_ISREG(status.st_mode))
        return held; // left alone by the caller, which finds no plain file
    const std::string handle = "/proc/self/fd/" + std::to_string(held);
    fd = ::open(handle.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) // no /proc: by name, still without waiting
        fd = ::openat(folder, FolderLockFileName, O_RDONLY | Common);
    const int error = errno;
    ::close(held);
    errno = error;
    return fd;
}

// Only a plain file with no other name: a hard link planted under our name would make us lock
// some other program's file.
bool isPlainFile(int fd)
{
    struct stat status
    {
    };
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// The system's table of locks names a locked file by its device and inode number:
// "1: FLOCK  ADVISORY  WRITE 4711 00:2f:1234 0 EOF", "1: -> FLOCK ..." for a waiter.
bool lockedInTable(std::istream& table, const struct stat& file)
{
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", ::major(file.st_dev),
                  ::minor(file.st_dev), static_cast<unsigned long long>(file.st_ino));
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string number, type, advisory, mode, pid, where;
        fields >> number >> type;
        if (type == "->")
            fields >> type;
        fields >> advisory >> mode >> pid >> where;
        if (type == "FLOCK" && where == wanted)
            return true;
    }
    return false;
}

// A lock file we may not open (another user's, made without read permission for us) cannot be
// locked to find out; a plain file of our name is taken as a window's while some process holds a
// lock on it. Without the table to tell, the person is warned rather than left unaware.
bool unopenedFileIsLocked(int folder)
{
    struct stat status
    {
    };
    if (::fstatat(folder, FolderLockFileName, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_nlink != 1 || status.st_uid == ::geteuid())
        return false;
    std::ifstream table("/proc/locks");
    return !table || lockedInTable(table, status);
}

struct LockFile
{
    int fd = -1;
    bool lockedUnopened = false; // could not be opened, and someone holds it
};

LockFile lockFileIn(const std::string& folder)
{
    LockFile lock;
    const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return lock;
    lock.fd = openLockFile(folderFd);
    if (lock.fd < 0 && errno == EACCES)
        lock.lockedUnopened = unopenedFileIsLocked(folderFd);
    ::close(folderFd);
    if (lock.fd >= 0 && !isPlainFile(lock.fd)) {
        ::close(lock.fd);
        lock.fd = -1;
    }
    return lock;
}

} // namespace

FolderLock::FolderLock(const std::string& folder)
{
    const LockFile lock = lockFileIn(folder);
    fd_ = lock.fd;
    heldElsewhere_ = lock.lockedUnopened;
    if (fd_ < 0)
        return;
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return;
    heldElsewhere_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}
