#include "MemoFileLoader.h"

#include "core/IoError.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char CtrlZ = 26;
// Large enough to cost few system calls, small enough that a file cut short by someone else
// or a read failure half-way keeps what came before it.
constexpr std::size_t ReadChunk = std::size_t(16) << 20;

struct ReadResult
{
    std::size_t bytes = 0; // content bytes that went into the store
    bool ended = false;    // the content has ended
    bool byCtrlZ = false;  // at a byte 26, not at the end of the file
    BytesView afterCtrlZ;  // what the same read brought after it, in the store's spare room
};

// Reads up to `limit` more bytes of the file's readable content (up to the first byte 26) into
// the store.
ReadResult readContent(InputFile& file, ByteStore& store, std::size_t limit)
{
    ReadResult result;
    while (result.bytes < limit) {
        char* at = store.room(1);
        const std::size_t got =
            file.read(at, std::min({store.spare(), ReadChunk, limit - result.bytes}));
        if (got == 0) {
            result.ended = true;
            return result;
        }
        if (const void* stop = std::memchr(at, CtrlZ, got)) {
            const auto kept = static_cast<std::size_t>(static_cast<const char*>(stop) - at);
            store.keep(kept);
            result.bytes += kept;
            result.ended = result.byCtrlZ = true; // the reader reads nothing after it either
            result.afterCtrlZ = BytesView(at + kept + 1, got - kept - 1);
            return result;
        }
        store.keep(got);
        result.bytes += got;
    }
    return result;
}

// A box loads on the window's thread: of what follows a Ctrl-Z no more than this is read to count
// its lines; the bytes of a longer rest are told by the file's size.
constexpr std::size_t MostOfRestRead = std::size_t(16) << 20;

// Counts what follows a Ctrl-Z, the part already read first; more is read in chunks and dropped,
// so a long rest costs no memory. `restSize` is what the file's size says is left.
UnreadTail countRest(InputFile& file, BytesView readAlready, std::int64_t restSize)
{
    UnreadTailCounter tail;
    tail.add(readAlready);
    std::vector<char> chunk(std::size_t(1) << 16);
    std::size_t read = readAlready.size();
    for (std::size_t got;
         read < MostOfRestRead && (got = file.read(chunk.data(), chunk.size())) > 0; read += got)
        tail.add(BytesView(chunk.data(), got));
    UnreadTail counted = tail.result();
    if (read >= MostOfRestRead && restSize > counted.bytes) {
        counted.bytes = restSize;
        counted.linesFromStart = true;
    }
    return counted;
}

// Whether the file's bytes in the store so far end where a line ends (or hold none).
bool endsALine(const ByteStore& store, std::size_t start)
{
    const std::size_t end = store.size();
    if (end == start)
        return true;
    const char last = store.data()[end - 1];
    return last == '\r' || (last == '\n' && end - 1 > start && store.data()[end - 2] == '\r');
}

} // namespace

MemoFileLoader::MemoFileLoader(InputFile file, std::size_t next, std::int64_t size)
    : file_(std::move(file)), start_(next), next_(next), sizeAtOpen_(size)
{
}

std::unique_ptr<MemoFileLoader> MemoFileLoader::open(const std::string& path, MemoRows& rows)
{
    std::optional<InputFile> file = InputFile::tryOpen(path);
    if (!file)
        return nullptr;
    const std::int64_t size = std::max<std::int64_t>(file->size(), 0);
    ByteStore& store = rows.store();
    // One byte more, so the read that finds the end needs no room of its own.
    store.reserveMore(static_cast<std::size_t>(size) + 1);
    return std::unique_ptr<MemoFileLoader>(
        new MemoFileLoader(std::move(*file), store.size(), size));
}

bool MemoFileLoader::readMore(MemoRows& rows, std::size_t bytes)
{
    ReadResult result;
    try {
        result = readContent(file_, rows.store(), bytes);
    } catch (const EInOutError&) {
        rows.appendLines(next_, MemoRows::LinesUpTo::LastLineEnd);
        throw;
    }
    read_ += result.bytes;
    if (!result.ended) {
        next_ = rows.appendLines(next_, MemoRows::LinesUpTo::LastSureLineEnd);
        return false;
    }
    if (result.byCtrlZ) {
        const std::int64_t rest = sizeAtOpen_ - static_cast<std::int64_t>(read_) - 1;
        unread_ = countRest(file_, result.afterCtrlZ, rest);
        unread_.cutsALine = !endsALine(rows.store(), start_);
    }
    rows.appendLines(next_, MemoRows::LinesUpTo::End);
    const bool sizeAsOpened = file_.size() == sizeAtOpen_;
    const bool readAll = result.byCtrlZ || static_cast<std::int64_t>(read_) == sizeAtOpen_;
    changed_ = !sizeAsOpened || !readAll;
    file_.close();
    return true;
}
