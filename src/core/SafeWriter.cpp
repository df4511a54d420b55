#include "SafeWriter.h"

#include "IoError.h"
#include "SaveWarnings.h"
#include "TemporaryFiles.h"
#include "WriteTarget.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t BufferSize = 1 << 16;
constexpr std::size_t WriteSize = 1 << 20;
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
    : shownPath_(std::move(path)), file_(WalkedPath::walk(shownPath_, shownPath_))
{
    const bool exists = file_.exists();
    if (file_.namesFolder())
        refuseFolderName();
    // A link loop or a folder we may not search: whatever is there must not be replaced blindly.
    if (!exists && file_.error() != ENOENT)
        throwIoError(file_.error(), shownPath_, true);
    const struct stat& old = file_.status();
    if (target == Target::NamedByUser && exists && writetarget::isStandardOutput(old)) {
        openStandardOutput();
        return;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        openDirect(target);
        return;
    }
    if (exists) {
        writetarget::refuseUnwritable(file_, shownPath_);
        // A new file that could not keep the old one's owner or group would lock its owner out.
        if (!writetarget::canKeepEverything(old)) {
            openInPlace();
            return;
        }
    }
    temporaryfiles::removeStale(file_.folder(), file_.name());
    // Room first: nothing may fail between the temporary's making and this constructor's end,
    // which no destructor would clean up after.
    buffer_.reserve(BufferSize);
    if (createTemporary(exists ? 0600 : 0666)) {
        old_ = old;
        replacesOld_ = exists;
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

// A name with a trailing slash means a folder, and a folder is no file to write: "plain/" of a
// file is not a folder (ENOTDIR), a folder or a name not yet there is one (EISDIR), as a shell's
// redirection finds. Never a file made or replaced under the name without the slash.
void SafeWriter::refuseFolderName()
{
    const bool isFile = file_.exists() && !S_ISDIR(file_.status().st_mode);
    const int error = isFile ? ENOTDIR : file_.error();
    throwIoError(error == 0 || error == ENOENT ? EISDIR : error, shownPath_, true);
}

// A device or FIFO the user named takes the bytes as a shell redirection would give them. A FIFO
// is trusted as a link is (the kernel's protected-FIFO rule, whatever the sysctl says): in a
// folder others may change, another user could stand behind it and read what we write.
void SafeWriter::openDirect(Target target)
{
    const struct stat& node = file_.status();
    const bool writable = S_ISCHR(node.st_mode) || S_ISFIFO(node.st_mode);
    if (target != Target::NamedByUser || !writable ||
        (S_ISFIFO(node.st_mode) && !file_.trusts(node.st_uid)))
        throw EInOutError(iocode::AccessDenied, shownPath_);
    mode_ = Mode::Direct;
    // Without blocking: a FIFO nobody reads fails at once instead of freezing the program.
    fd_ = file_.open(O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0)
        throwIoError(errno, shownPath_);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    buffer_.reserve(BufferSize);
}

// The file standard output is already: written through that same open file, at its place, as
// "-" would be. Replacing it would cut off what the shell writes there before and after us.
void SafeWriter::openStandardOutput()
{
    mode_ = Mode::Direct;
    fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0)
        throwIoError(errno, shownPath_);
    buffer_.reserve(BufferSize);
}

bool SafeWriter::createTemporary(mode_t mode)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName_ = temporaryfiles::nameFor(file_.name());
        // Listed before it exists, so no signal can come between the file and its listing.
        tempTicket_ = temporaryfiles::track(file_.folder(), tempName_);
        fd_ = temporaryfiles::createLocked(file_.folder(), tempName_, mode);
        if (fd_ >= 0)
            return true;
        const int error = errno;
        temporaryfiles::untrack(tempTicket_);
        tempTicket_ = -1;
        tempName_.clear();
        errno = error;
        if (error != EEXIST)
            return false;
    }
    return false;
}

// The new bytes go over the old ones at commit, collected in memory until then, with the old bytes
// kept aside to put back if that fails. Used where a new file could not keep what the old one has,
// or the folder takes no new file.
void SafeWriter::openInPlace()
{
    mode_ = Mode::InPlace;
    fd_ = file_.open(O_RDWR | O_NOCTTY);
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
        // A large piece goes out as it is, without a copy through the buffer.
        if (bytes.size() > BufferSize) {
            writeOut(bytes);
            return;
        }
    }
    buffer_.append(bytes);
}

void SafeWriter::flushBuffer()
{
    writeOut(buffer_);
    buffer_.clear();
}

void SafeWriter::writeOut(BytesView bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A megabyte at a time: one write of a whole large file keeps the kernel from writing it
        // back while it is copied in, and was four times slower than dd's writes here.
        const std::size_t piece = std::min<std::size_t>(bytes.size() - done, WriteSize);
        const ssize_t wrote = ::write(fd_, bytes.data() + done, piece);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (wrote == 0)
            fail(ENOSPC);
        done += static_cast<std::size_t>(wrote);
    }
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
    if (replacesOld_)
        keepMetadata();
    if (::fsync(fd_) != 0 && errno != EINVAL)
        fail(errno);
    if (mode_ == Mode::Direct) {
        closeWritten(-1);
        return;
    }
    // The lock lives as long as any handle of the temporary: one is kept past the rename, so no
    // other save can take the finished temporary for a dead one and remove it meanwhile.
    const int lock = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lock < 0)
        fail(errno);
    closeWritten(lock);
    const bool moved =
        ::renameat(file_.folder(), tempName_.c_str(), file_.folder(), file_.name().c_str()) == 0;
    const int error = errno;
    ::close(lock);
    if (!moved)
        fail(error);
    temporaryfiles::untrack(tempTicket_);
    tempTicket_ = -1;
    tempName_.clear();
    syncFolder();
}

// Closes the handle the bytes went through; a failure there is the save's (a network file system
// may say only now that the bytes did not arrive). `alsoHeld`, another handle or -1, goes too
// when it fails.
void SafeWriter::closeWritten(int alsoHeld)
{
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) == 0 || errno == EINTR)
        return;
    const int error = errno;
    if (alsoHeld >= 0)
        ::close(alsoHeld);
    fail(error);
}

// What the old file had and the new one could not get does not stop the save: it is said once
// the file is written.
void SafeWriter::keepMetadata()
{
    const std::string lost = writetarget::carryOverMetadata(file_, old_, fd_);
    if (!lost.empty())
        savewarnings::add({shownPath_, lost});
}

// The rename is durable only once the folder itself reaches the disk. The file is in place by
// now, and a failure says so.
void SafeWriter::syncFolder()
{
    int folder;
    do {
        folder = ::openat(file_.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (folder < 0 && errno == EINTR);
    if (folder < 0 && errno == EACCES) // a folder we may enter and change but not list
        return;
    const bool synced = folder >= 0 && (::fsync(folder) == 0 || errno == EINVAL);
    const int error = errno;
    if (folder >= 0)
        ::close(folder);
    if (synced)
        return;
    discard();
    committed_ = true;
    EInOutError failure(ioCodeFromErrno(error, shownPath_), shownPath_);
    failure.FileWritten = true;
    throw failure;
}

void SafeWriter::commitInPlace()
{
    temporaryfiles::beginInPlaceWrite();
    const int error = writeInPlace();
    // A signal that came meanwhile ends the program here, with the file whole.
    temporaryfiles::endInPlaceWrite();
    if (error != 0)
        fail(error);
    discard();
}

// 0, or the errno of the failure after the old bytes went back.
int SafeWriter::writeInPlace() noexcept
{
    const auto newSize = static_cast<off_t>(buffer_.size());
    // Room first: a full disk is found out before a single old byte is overwritten.
    if (newSize > oldSize_ && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, newSize) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    writetarget::dropPrivilegesOfWrittenFile(fd_);
    if (!writeAll(fd_, buffer_.data(), buffer_.size(), 0) || ::ftruncate(fd_, newSize) != 0 ||
        (::fsync(fd_) != 0 && errno != EINVAL)) {
        const int error = errno;
        restoreOldBytes();
        return error;
    }
    return 0;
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
    if (!tempName_.empty()) {
        ::unlinkat(file_.folder(), tempName_.c_str(), 0);
        tempName_.clear();
    }
    temporaryfiles::untrack(tempTicket_);
    tempTicket_ = -1;
}
