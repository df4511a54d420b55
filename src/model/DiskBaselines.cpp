/*
 * Takes a snapshot of a file from stat() plus, when needed, a SHA-256 hash of its bytes, and keeps
 * one baseline per path to compare later snapshots with. record() and recordIfUnknown() set the
 * baseline, refresh() does the comparison for both change queries, and markNoticed() stores a
 * second snapshot that only changedUnnoticed() consults.
 */
#include "DiskBaselines.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace {

// A failed open or read gives an empty hash, so two unreadable states of equal size compare as the
// same content.
QByteArray hashOf(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

std::int64_t nanoseconds(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

FileState currentFileState(const std::string& path, const FileState* known, HashNow hashNow)
{
    FileState state;
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return state; // absent, or beyond reach: either way nothing the program could have read
    state.exists = true;
    state.size = static_cast<std::int64_t>(status.st_size);
    state.modifiedNs = nanoseconds(status.st_mtim);
    state.statusChangedNs = nanoseconds(status.st_ctim);
    state.inode = static_cast<std::uint64_t>(status.st_ino);
    if (!S_ISREG(status.st_mode))
        return state; // a FIFO or a device is never read here: that could wait forever
    // A deferred baseline stays deferred while the file is untouched. Once a time moves, the new
    // state is hashed, but the baseline has no hash to compare with, so sameContentAs() reports a
    // change.
    if (known && state.untouchedSince(*known)) {
        state.hash = known->hash; // nothing moved: the bytes are taken as the same
        state.hashDeferred = known->hashDeferred;
    } else if (hashNow == HashNow::Deferred) {
        state.hashDeferred = true;
    } else {
        state.hash = hashOf(path);
    }
    return state;
}

void DiskBaselines::record(const std::string& path)
{
    Entry& entry = files_[path];
    entry.baseline = currentFileState(path);
    // Drops the noticed state along with the old baseline, so the next foreign change is reported
    // afresh.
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

// On a real change the baseline stays as it was, so the file keeps counting as changed until
// record().
bool DiskBaselines::refresh(const std::string& path, Entry& entry, FileState& now)
{
    now = currentFileState(path, &entry.baseline);
    if (!now.sameContentAs(entry.baseline))
        return true;
    // touched only, or the same bytes put back: the next look may spare the hashing again
    entry.baseline.modifiedNs = now.modifiedNs;
    entry.baseline.statusChangedNs = now.statusChangedNs;
    entry.baseline.inode = now.inode;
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
    // With baseline A and noticed B, finding B again gives false, while a later write of C gives
    // true.
    return !entry.hasNoticed || !now.sameContentAs(entry.noticed);
}

void DiskBaselines::markNoticed(const std::string& path)
{
    Entry& entry = files_[path];
    entry.noticed = currentFileState(path, &entry.baseline);
    entry.hasNoticed = true;
}
