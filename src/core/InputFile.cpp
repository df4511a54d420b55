#include "InputFile.h"

#include "IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openReadOnly(const std::string& path)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fd;
    // A folder opens for reading on this system but cannot be read as a file.
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

} // namespace

std::optional<InputFile> InputFile::tryOpen(const std::string& path)
{
    const int fd = openReadOnly(path);
    if (fd < 0)
        return std::nullopt;
    return InputFile(fd, path);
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
