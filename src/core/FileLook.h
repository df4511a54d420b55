#pragma once

#include "PathWalk.h"

#include <cstddef>
#include <optional>
#include <string>
#include <sys/stat.h>

// A file as a read would find it now, for telling whether it changed since: the links are judged
// as for every read, and nothing but a regular file is ever opened, so a FIFO, a device or a link
// of another user in a shared folder cannot hold the caller up.
class FileLook
{
public:
    // Never raises: what cannot be reached counts as absent, a link that may not be followed as a
    // file that is there and cannot be read.
    static FileLook at(const std::string& path);

    bool exists() const { return exists_; }
    // The file's status, links followed as far as they are trusted; a refused link reads as a
    // link of nobody's, with no size or times.
    const struct stat& status() const { return status_; }
    // The bytes of a regular file of at most `most` bytes, read through the file looked at;
    // nullopt for anything else: a larger file, another kind, one that cannot be read, or one
    // replaced since it was looked at.
    std::optional<std::string> bytesUpTo(std::size_t most) const;

private:
    std::optional<WalkedPath> walked_;
    struct stat status_
    {
    };
    bool exists_ = false;
};
