// Loading and saving a MemoDocument: a file's lines as rows over its bytes, and back.

#include "MemoDocument.h"

#include "MemoDocumentHistory.h"
#include "MemoText.h"
#include "core/InputFile.h"
#include "core/IoError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr char CtrlZ = 26;
// Large enough to cost few system calls, small enough that a file cut short by someone else
// or a read failure half-way keeps what came before it.
constexpr std::size_t ReadChunk = std::size_t(16) << 20;

// The file's readable content, up to the first byte 26, after what the store holds. The store
// Reads up to `limit` more bytes of the file's readable content (up to the first byte 26) into the
// store; true once the content has ended.
bool readContent(InputFile& file, ByteStore& store, std::size_t limit)
{
    for (std::size_t taken = 0; taken < limit;) {
        char* at = store.room(1);
        const std::size_t got = file.read(at, std::min({store.spare(), ReadChunk, limit - taken}));
        if (got == 0)
            return true;
        if (const void* stop = std::memchr(at, CtrlZ, got)) {
            store.keep(static_cast<std::size_t>(static_cast<const char*>(stop) - at));
            return true; // the reader reads nothing after it either
        }
        store.keep(got);
        taken += got;
    }
    return false;
}

// The bit index of the mark of the byte that comes first in memory.
int firstMarkedByte(std::uint64_t marks)
{
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_clzll(marks);
#else
    return __builtin_ctzll(marks);
#endif
}

// The first CR in [begin, end), or null. Lines are short, so a library search per line would
// spend more on starting than on searching: this looks at eight bytes a step instead.
const char* nextCr(const char* begin, const char* end)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    constexpr std::uint64_t Crs = Ones * '\r';
    for (; end - begin >= 8; begin += 8) {
        std::uint64_t word;
        std::memcpy(&word, begin, 8);
        word ^= Crs; // a CR is now a zero byte
        // The lowest marked byte is the first zero byte; marks above it may be false.
        const std::uint64_t zeros = (word - Ones) & ~word & Highs;
        if (zeros != 0)
            return begin + (firstMarkedByte(zeros) >> 3);
    }
    for (; begin < end; ++begin)
        if (*begin == '\r')
            return begin;
    return nullptr;
}

std::size_t countLineEnds(const char* begin, const char* end)
{
    std::size_t count = 0;
    for (; (begin = nextCr(begin, end)) != nullptr; ++begin)
        ++count;
    return count;
}

// Where the next line starts after the CR at `cr`: one LF right after it belongs to its end.
const char* afterLineEnd(const char* cr, const char* end)
{
    return cr + 1 < end && cr[1] == '\n' ? cr + 2 : cr + 1;
}

// Where the bytes after the last line end start.
const char* lastPiece(const char* begin, const char* end)
{
    const void* cr =
        begin < end ? ::memrchr(begin, '\r', static_cast<std::size_t>(end - begin)) : nullptr;
    return cr ? afterLineEnd(static_cast<const char*>(cr), end) : begin;
}

} // namespace

std::size_t MemoDocument::Rows::appendLines(std::size_t start, LinesUpTo upTo)
{
    const char* const base = store_.data();
    const char* begin = base + start;
    const char* end = base + store_.size();
    // A CR the read stopped right after may yet be followed by the LF that belongs to it.
    if (upTo == LinesUpTo::LastSureLineEnd && begin < end && end[-1] == '\r')
        --end;
    const char* const piece = lastPiece(begin, end);
    const bool piecePart = upTo == LinesUpTo::End && piece < end;
    const std::size_t lines = countLineEnds(begin, end) + (piecePart ? 1 : 0);
    if (lines == 0)
        return start;
    const bool keepsLastRow = !isLastRowEmpty();
    const std::size_t needed = rows_.size() - (keepsLastRow ? 0 : 1) + lines + 1;
    // A file read in slices grows its table by half again, not slice by slice.
    if (needed > rows_.capacity())
        rows_.reserve(upTo == LinesUpTo::End ? needed : needed + needed / 2);
    if (!keepsLastRow)
        rows_.pop_back();
    const qsizetype first = count();
    while (const char* cr = nextCr(begin, end)) {
        rows_.push_back(Row{begin - base, cr - begin});
        begin = afterLineEnd(cr, end);
    }
    if (piecePart)
        rows_.push_back(Row{begin - base, end - begin});
    rows_.push_back(Row{});
    changedFrom(first);
    return static_cast<std::size_t>(begin - base);
}

bool MemoDocument::appendFile(const std::string& path)
{
    if (!beginAppendFile(path))
        return false;
    continueAppendFile(static_cast<std::size_t>(-1));
    return true;
}

bool MemoDocument::beginAppendFile(const std::string& path)
{
    std::optional<InputFile> file = InputFile::tryOpen(path);
    if (!file)
        return false;
    history_->clear();
    ++revision_;
    ByteStore& store = rows_->store();
    // One byte more, so the read that finds the end needs no room of its own.
    store.reserveMore(static_cast<std::size_t>(std::max<std::int64_t>(file->size(), 0)) + 1);
    loading_ = std::make_unique<Loading>(Loading{std::move(*file), store.size()});
    return true;
}

bool MemoDocument::continueAppendFile(std::size_t bytes)
{
    if (!loading_)
        return true;
    ++revision_;
    bool ended = false;
    try {
        ended = readContent(loading_->file, rows_->store(), bytes);
    } catch (const EInOutError&) {
        rows_->appendLines(loading_->next, Rows::LinesUpTo::LastLineEnd);
        loading_.reset();
        throw;
    }
    if (!ended) {
        loading_->next = rows_->appendLines(loading_->next, Rows::LinesUpTo::LastSureLineEnd);
        return false;
    }
    rows_->appendLines(loading_->next, Rows::LinesUpTo::End);
    loading_->file.close();
    loading_.reset();
    return true;
}

bool MemoDocument::isAppending() const
{
    return loading_ != nullptr;
}

void MemoDocument::save(const std::string& path, SafeWriter::Target target) const
{
    SafeWriter out(path, target);
    const qsizetype rows = rows_->count() - (rows_->isLastRowEmpty() ? 1 : 0);
    for (qsizetype i = 0; i < rows; ++i) {
        const Row& row = rows_->row(i);
        if (row.edited())
            out.writeLine(memoLineOfRow(rows_->editedText(row)));
        else
            out.writeLine(rows_->bytes(row));
    }
    out.commit();
}
