#pragma once

#include <QByteArray>

#include <cstdint>
#include <map>
#include <string>

// What a file in the workspace looked like: absent, or its kind, size, times, identity (device and
// inode) and a hash of its bytes. Two states are the same file when they agree on presence, size
// and hash; the rest only spares the hashing when nothing about the file moved. A state without
// a hash (a file the program has not read, one larger than any the program writes, another kind
// of file, or one that cannot be read) can only tell by the rest, so that a rewrite keeping size
// and modification time (`touch -r`) still counts, and a touch counts as a change.
struct FileState
{
    bool exists = false;
    bool hashDeferred = false; // no hash was taken: judged by what the file system says alone
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0; // the inode's change time, which no program can set back
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    unsigned kind = 0; // S_IFREG, S_IFIFO ...
    QByteArray hash;

    bool sameMetadataAs(const FileState& other) const
    {
        return exists == other.exists && kind == other.kind && size == other.size &&
               modifiedNs == other.modifiedNs && changedNs == other.changedNs &&
               device == other.device && inode == other.inode;
    }
    bool sameContentAs(const FileState& other) const
    {
        if (hashDeferred || other.hashDeferred)
            return sameMetadataAs(other);
        return exists == other.exists && size == other.size && hash == other.hash;
    }
};

// The file as it is now, looked at as every read looks (links judged, nothing but a regular file
// opened) and read only up to a bound, so that no file another user can put in place holds the
// caller up. A file that cannot be read counts by its size and times alone.
enum class HashNow
{
    Yes,
    Deferred
};
FileState currentFileState(const std::string& path, const FileState* known = nullptr,
                           HashNow hashNow = HashNow::Yes);

// For each workspace file, what the program last read or wrote (its baseline), and the last state
// of it the person has already been asked about. A file without a baseline is expected absent:
// one that appeared since counts as changed.
class DiskBaselines
{
public:
    // The program has just read or written `path`.
    void record(const std::string& path);
    // Records only files the program has no baseline for yet, by their presence, size and time:
    // reading every class file of a large workspace at start-up would cost more than the start.
    void recordIfUnknown(const std::string& path);
    void clear();

    // The file's bytes differ from its baseline. A touch that changed only the times (of a file
    // small enough to hash) moves the baseline's times along and counts as no change.
    bool changedSinceRecorded(const std::string& path);
    // Changed since recorded, and in a way the person has not yet been asked about.
    bool changedUnnoticed(const std::string& path);
    // The person has been asked about the file as it is now.
    void markNoticed(const std::string& path);

private:
    struct Entry
    {
        FileState baseline;
        FileState noticed;
        bool hasNoticed = false;
    };
    bool refresh(const std::string& path, Entry& entry, FileState& now);

    std::map<std::string, Entry> files_;
};
