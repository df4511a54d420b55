#include "DiskBaselines.h"

#include "core/FileLook.h"

#include <QByteArrayView>
#include <QCryptographicHash>

namespace {

// Larger than any class file or skill names file the program writes, and than a class list of
// tens of thousands of classes; a larger file is judged by its size and times, no byte read.
constexpr std::size_t LargestHashedFile = 1 << 20;

std::int64_t nanoseconds(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileState metadataOf(const FileLook& look)
{
    FileState state;
    state.exists = look.exists();
    if (!state.exists)
        return state; // absent, or beyond reach: either way nothing the program could have read
    const struct stat& status = look.status();
    state.kind = status.st_mode & S_IFMT;
    state.size = static_cast<std::int64_t>(status.st_size);
    state.modifiedNs = nanoseconds(status.st_mtim);
    state.changedNs = nanoseconds(status.st_ctim);
    state.device = static_cast<std::uint64_t>(status.st_dev);
    state.inode = static_cast<std::uint64_t>(status.st_ino);
    return state;
}

} // namespace

FileState currentFileState(const std::string& path, const FileState* known, HashNow hashNow)
{
    const FileLook look = FileLook::at(path);
    FileState state = metadataOf(look);
    if (!state.exists)
        return state;
    if (known && known->sameMetadataAs(state)) {
        state.hash = known->hash; // nothing moved: the bytes are taken as the same
        state.hashDeferred = known->hashDeferred;
        return state;
    }
    const std::optional<std::string> bytes =
        hashNow == HashNow::Yes ? look.bytesUpTo(LargestHashedFile) : std::nullopt;
    if (bytes)
        state.hash = QCryptographicHash::hash(QByteArrayView(bytes->data(), bytes->size()),
                                              QCryptographicHash::Sha256);
    else
        state.hashDeferred = true;
    return state;
}

void DiskBaselines::record(const std::string& path)
{
    Entry& entry = files_[path];
    entry.baseline = currentFileState(path);
    entry.hasNoticed = false;
}

void DiskBaselines::recordIfUnknown(const std::string& path)
{
    if (files_.find(path) != files_.end())
        return;
    Entry& entry = files_[path];
    entry.baseline = currentFileState(path, nullptr, HashNow::Deferred);
}

void DiskBaselines::clear()
{
    files_.clear();
}

bool DiskBaselines::refresh(const std::string& path, Entry& entry, FileState& now)
{
    now = currentFileState(path, &entry.baseline);
    if (!now.sameContentAs(entry.baseline))
        return true;
    entry.baseline = now; // touched only: the same bytes, so the hash stays
    return false;
}

bool DiskBaselines::changedSinceRecorded(const std::string& path)
{
    FileState now;
    return refresh(path, files_[path], now);
}

bool DiskBaselines::changedUnnoticed(const std::string& path)
{
    Entry& entry = files_[path];
    FileState now;
    if (!refresh(path, entry, now))
        return false;
    return !entry.hasNoticed || !now.sameContentAs(entry.noticed);
}

void DiskBaselines::markNoticed(const std::string& path)
{
    Entry& entry = files_[path];
    entry.noticed = currentFileState(path, &entry.baseline);
    entry.hasNoticed = true;
}
