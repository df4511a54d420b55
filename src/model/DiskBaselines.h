#pragma once

#include <QByteArray>

#include <cstdint>
#include <map>
#include <string>

// What a file in the workspace looked like: absent, or its size, times, inode and a hash of its
// bytes. Two states are the same file when they agree on presence, size and hash; the rest only
// spares the hashing when nothing about the file moved. The modification time alone cannot say
// that: `touch -r` puts it back after a write, but no program can set the change time, and a
// replace by rename brings another inode. A state taken without its hash (of a file the program
// has not read) can only tell by those as well, so a touch counts as a change.
struct FileState
{
    bool exists = false;
    bool hashDeferred = false;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t statusChangedNs = 0;
    std::uint64_t inode = 0;
    QByteArray hash; // empty when the file exists but could not be read, or is no regular file

    bool untouchedSince(const FileState& other) const
    {
        return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs &&
               statusChangedNs == other.statusChangedNs && inode == other.inode;
    }
    bool sameContentAs(const FileState& other) const
    {
        if (hashDeferred || other.hashDeferred)
            return untouchedSince(other);
        return exists == other.exists && size == other.size && hash == other.hash;
    }
};

// The file as it is now. A file that cannot be read counts by its size and time alone.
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

    // The file's bytes differ from its baseline. A touch that changed only the time moves the
    // baseline's time along and counts as no change.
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
