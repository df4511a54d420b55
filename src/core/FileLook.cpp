/*
 * Looks at a path in two steps: at() walks it and keeps its status, and bytesUpTo() opens through
 * that same walk and reads only if the opened file is still the one seen. A failed check or read
 * there gives nullopt.
 */
#include "FileLook.h"

#include "IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// An inode number is unique only within its device, so both must match.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file's `size` bytes, and one more to find out that it grew since: then it is not the file
// looked at.
std::optional<std::string> readWhole(int fd, std::size_t size)
{
    std::string bytes(size + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, &bytes[done], bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // With size 10 the buffer holds 11: an 11th byte means growth and is refused, while a file
    // shrunk to 7 gives its 7 bytes.
    if (done > size)
        return std::nullopt;
    bytes.resize(done);
    return bytes;
}

} // namespace

FileLook FileLook::at(const std::string& path)
{
    FileLook look;
    try {
        look.walked_.emplace(WalkedPath::walk(path, path));
    } catch (const EInOutError&) {
        // walked_ stays empty here, which makes bytesUpTo() return nullopt.
        look.exists_ = true;
        look.status_.st_mode = S_IFLNK;
        look.status_.st_uid = static_cast<uid_t>(-1);
        return look;
    }
    look.exists_ = look.walked_->exists();
    if (look.exists_)
        look.status_ = look.walked_->status();
    return look;
}

std::optional<std::string> FileLook::bytesUpTo(std::size_t most) const
{
    if (!walked_ || !exists_ || !S_ISREG(status_.st_mode) ||
        status_.st_size > static_cast<off_t>(most))
        return std::nullopt;
    const int fd = walked_->openRegular(O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat opened
    {
    };
    std::optional<std::string> bytes;
    // The size is tested again, since the same file may have grown after at().
    if (::fstat(fd, &opened) == 0 && sameFile(opened, status_) &&
        opened.st_size <= static_cast<off_t>(most))
        bytes = readWhole(fd, static_cast<std::size_t>(opened.st_size));
    ::close(fd);
    return bytes;
}
