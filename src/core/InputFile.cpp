#include "InputFile.h"

#include "IoError.h"
#include "PathWalk.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only regular files are read. A FIFO would block the open or the first read for ever, a device
// can stream without end, and a folder cannot be read as a file: all of them are refused before
// a byte is read, and as a missing permission would be.
bool refuseUnlessRegular(const struct stat& info)
{
    if (S_ISREG(info.st_mode))
        return false;
    errno = EACCES;
    return true;
}

// A link that leads nowhere is not a new workspace: it says a file was meant to be there.
constexpr int DanglingLink = -2;

int openReadOnly(const std::string& path)
{
    const WalkedPath walked = WalkedPath::walk(path, path);
    if (!walked.exists()) {
        // What the link names is not found, wherever on its way the walk stopped.
        errno = walked.dangling() ? ENOENT : walked.error();
        return walked.dangling() ? DanglingLink : -1;
    }
    if (refuseUnlessRegular(walked.status()))
        return -1;
    // A FIFO put in place after the check above is never opened: it could block the open, and
    // another user's FIFO must not even learn that we looked.
    return walked.openRegular(O_RDONLY | O_NONBLOCK);
}

// What a new workspace looks like: the file, or a folder on its way, does not exist.
bool isMissing(int fd, int error)
{
    return fd != DanglingLink && (error == ENOENT || error == ENOTDIR);
}

} // namespace

std::optional<InputFile> InputFile::tryOpen(const std::string& path)
{
    const int fd = openReadOnly(path);
    if (fd >= 0)
        return InputFile(fd, path);
    if (isMissing(fd, errno))
        return std::nullopt;
    throwIoError(errno, path);
}

InputFile InputFile::open(const std::string& path)
{
    const int fd = openReadOnly(path);
    if (fd < 0)
        throwIoError(errno, path);
    return InputFile(fd, path);
}

InputFile::InputFile(InputFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_))
{
    other.fd_ = -1;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::int64_t InputFile::size() const
{
    struct stat info
    {
    };
    if (::fstat(fd_, &info) != 0)
        throwIoError(errno, path_);
    return info.st_size;
}

std::size_t InputFile::read(char* buffer, std::size_t capacity)
{
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, capacity);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throwIoError(errno, path_);
    }
}

std::size_t InputFile::readFully(char* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const std::size_t got = read(buffer + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void InputFile::close()
{
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        throwIoError(errno, path_);
}
