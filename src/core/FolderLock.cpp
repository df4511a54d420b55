#include "FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    // Someone's lock file, maybe another user's that we may not write: reading is enough.
    return ::openat(folder, FolderLockFileName, O_RDONLY | Common);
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

int lockFileIn(const std::string& folder)
{
    const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return -1;
    const int fd = openLockFile(folderFd);
    ::close(folderFd);
    if (fd >= 0 && !isPlainFile(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

FolderLock::FolderLock(const std::string& folder)
{
    fd_ = lockFileIn(folder);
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
