#include "SafeWriter.h"

#include "IoError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t BufferSize = 1 << 16;

std::string temporaryNameFor(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[64];
    const int suffixLength =
        std::snprintf(suffix, sizeof suffix, ".%d-%llx-%u.tmp", static_cast<int>(::getpid()),
                      static_cast<unsigned long long>(ticks) & 0xFFFFFFu, counter++);
    // A file name near the system's limit must not fail for its longer temporary name: the
    // temporary name keeps only as much of it as fits.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t room = NAME_MAX - static_cast<std::size_t>(suffixLength);
    const std::size_t nameLength = std::min(path.size() - nameStart, room);
    return path.substr(0, nameStart + nameLength) + suffix;
}

int openNew(const std::string& path, mode_t mode)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool folderRefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace

SafeWriter::SafeWriter(std::string path) : path_(std::move(path))
{
    struct stat old
    {
    };
    const bool exists = ::stat(path_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        throw EInOutError(iocode::AccessDenied, path_);
    const mode_t mode = exists ? (old.st_mode & 07777) : 0666;

    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        tempPath_ = temporaryNameFor(path_);
        fd_ = openNew(tempPath_, mode);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ >= 0) {
        if (exists)
            ::fchmod(fd_, mode); // the umask must not narrow the file's own rights
        buffer_.reserve(BufferSize);
        return;
    }
    const int error = errno;
    tempPath_.clear();
    if (!exists || !folderRefusesNewFiles(error))
        throwIoError(error, path_, true);
    do {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        throwIoError(errno, path_, true);
    buffer_.reserve(BufferSize);
}

SafeWriter::~SafeWriter()
{
    if (!committed_)
        discard();
}

void SafeWriter::write(BytesView bytes)
{
    if (buffer_.size() + bytes.size() > BufferSize) {
        flushBuffer();
        if (bytes.size() > BufferSize) {
            buffer_.assign(bytes);
            flushBuffer();
            return;
        }
    }
    buffer_.append(bytes);
}

void SafeWriter::flushBuffer()
{
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t wrote = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (wrote == 0)
            fail(ENOSPC);
        done += static_cast<std::size_t>(wrote);
    }
    buffer_.clear();
}

void SafeWriter::commit()
{
    flushBuffer();
    if (::fsync(fd_) != 0 && errno != EINVAL)
        fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
    if (!tempPath_.empty() && ::rename(tempPath_.c_str(), path_.c_str()) != 0)
        fail(errno);
    committed_ = true;
}

void SafeWriter::fail(int error)
{
    discard();
    committed_ = true; // nothing left to clean up
    throwIoError(error, path_);
}

void SafeWriter::discard() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}
