#include "SafeWriter.h"

#include "IoError.h"
#include "TemporaryFiles.h"
#include "WriteTarget.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t BufferSize = 1 << 16;
// Old bytes up to this size are kept in memory while writing in place, larger ones in an unnamed
// file of the temporary folder.
constexpr off_t LargestBackupInMemory = 64 << 20;

int openRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool folderRefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM;
}

bool writeAll(int fd, const char* data, std::size_t size, off_t at)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::pwrite(fd, data + done, size - done, at + static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            if (wrote == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool copyBytes(int from, int to, off_t size)
{
    char chunk[BufferSize];
    for (off_t at = 0; at < size;) {
        const ssize_t got = ::pread(from, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO; // the file shrank under us
            return false;
        }
        if (!writeAll(to, chunk, static_cast<std::size_t>(got), at))
            return false;
        at += got;
    }
    return true;
}

int openBackup(off_t size)
{
    if (size <= LargestBackupInMemory)
        return ::memfd_create("skillwright-old-bytes", MFD_CLOEXEC);
    const char* folder = std::getenv("TMPDIR");
    return openRetrying(folder && *folder ? folder : "/tmp", O_TMPFILE | O_RDWR, 0600);
}

} // namespace

SafeWriter::SafeWriter(std::string path, Target target)
    : shownPath_(std::move(path)), path_(writetarget::followLinks(shownPath_))
{
    struct stat old
    {
    };
    const bool exists = ::stat(path_.c_str(), &old) == 0;
    // A link loop or a folder we may not search: whatever is there must not be replaced blindly.
    if (!exists && errno != ENOENT)
        throwIoError(errno, shownPath_, true);
    if (exists && !S_ISREG(old.st_mode)) {
        const bool writable = S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode);
        if (target != Target::NamedByUser || !writable)
            throw EInOutError(iocode::AccessDenied, shownPath_);
        openDirect();
        return;
    }
    if (exists)
        writetarget::refuseUnwritable(path_, shownPath_);
    temporaryfiles::removeStale(path_);
    if (createTemporary(exists ? (old.st_mode & 07777) : 0666)) {
        if (exists)
            writetarget::carryOverMetadata(path_, old, fd_);
        buffer_.reserve(BufferSize);
        return;
    }
    const int error = errno;
    if (!exists || !folderRefusesNewFiles(error))
        throwIoError(error, shownPath_, true);
    openInPlace();
}

SafeWriter::~SafeWriter()
{
    if (!committed_)
        discard();
}

// A device or FIFO the user named takes the bytes as a shell redirection would give them.
void SafeWriter::openDirect()
{
    mode_ = Mode::Direct;
    // Without blocking: a FIFO nobody reads fails at once instead of freezing the program.
    fd_ = openRetrying(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0)
        throwIoError(errno, shownPath_);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    buffer_.reserve(BufferSize);
}

bool SafeWriter::createTemporary(mode_t mode)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath_ = temporaryfiles::nameFor(path_);
        // Listed before it exists, so no signal can come between the file and its listing.
        tempTicket_ = temporaryfiles::track(tempPath_);
        fd_ = openRetrying(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
        if (fd_ >= 0)
            return true;
        const int error = errno;
        temporaryfiles::untrack(tempTicket_);
        tempTicket_ = -1;
        tempPath_.clear();
        errno = error;
        if (error != EEXIST)
            return false;
    }
    return false;
}

// The folder takes no new file: the new bytes are collected in memory and written over the old
// ones at commit, with the old bytes kept aside to put back if that fails.
void SafeWriter::openInPlace()
{
    mode_ = Mode::InPlace;
    fd_ = openRetrying(path_.c_str(), O_RDWR);
    if (fd_ < 0)
        throwIoError(errno, shownPath_);
    struct stat info
    {
    };
    if (::fstat(fd_, &info) != 0)
        fail(errno);
    oldSize_ = info.st_size;
    backupFd_ = openBackup(oldSize_);
    if (backupFd_ < 0 || !copyBytes(fd_, backupFd_, oldSize_))
        fail(errno);
}

void SafeWriter::write(BytesView bytes)
{
    if (mode_ == Mode::InPlace) {
        buffer_.append(bytes);
        return;
    }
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
    if (mode_ == Mode::InPlace)
        commitInPlace();
    else
        commitReplace();
    committed_ = true;
}

void SafeWriter::commitReplace()
{
    flushBuffer();
    if (::fsync(fd_) != 0 && errno != EINVAL)
        fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
    if (mode_ == Mode::Direct)
        return;
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0)
        fail(errno);
    temporaryfiles::untrack(tempTicket_);
    tempTicket_ = -1;
    tempPath_.clear();
    syncFolder();
}

// The rename is durable only once the folder itself reaches the disk.
void SafeWriter::syncFolder()
{
    const int folder = openRetrying(writetarget::folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0) {
        if (errno == EACCES) // a folder we may enter and change but not list cannot be synced
            return;
        fail(errno);
    }
    const bool synced = ::fsync(folder) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(folder);
    if (!synced)
        fail(error);
}

void SafeWriter::commitInPlace()
{
    const auto newSize = static_cast<off_t>(buffer_.size());
    // Room first: a full disk is found out before a single old byte is overwritten.
    if (newSize > oldSize_ && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, newSize) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        fail(errno);
    if (!writeAll(fd_, buffer_.data(), buffer_.size(), 0) || ::ftruncate(fd_, newSize) != 0 ||
        (::fsync(fd_) != 0 && errno != EINVAL)) {
        const int error = errno;
        restoreOldBytes();
        fail(error);
    }
    discard();
}

void SafeWriter::restoreOldBytes() noexcept
{
    if (copyBytes(backupFd_, fd_, oldSize_) && ::ftruncate(fd_, oldSize_) == 0)
        ::fsync(fd_);
}

void SafeWriter::fail(int error)
{
    discard();
    committed_ = true; // nothing left to clean up
    throwIoError(error, shownPath_);
}

void SafeWriter::discard() noexcept
{
    for (int* fd : {&fd_, &backupFd_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
    temporaryfiles::untrack(tempTicket_);
    tempTicket_ = -1;
}
