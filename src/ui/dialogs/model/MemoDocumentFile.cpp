// Loading and saving a MemoDocument: a file's lines as rows over its bytes, and back.

#include "MemoDocument.h"

#include "MemoDocumentRows.h"
#include "MemoText.h"
#include "core/InputFile.h"
#include "core/IoError.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char CtrlZ = 26;
// Large enough to cost few system calls, small enough that a file cut short by someone else
// or a read failure half-way keeps what came before it.
constexpr std::size_t ReadChunk = std::size_t(16) << 20;

// The file's readable content, up to the first byte 26, after what the store holds. The store
// is read into directly and, with the file's size known, allocated once.
void readContent(InputFile& file, ByteStore& store)
{
    // One byte more, so the read that finds the end needs no room of its own.
    store.reserveMore(static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)) + 1);
    for (;;) {
        char* at = store.room(1);
        const std::size_t got = file.read(at, std::min(store.spare(), ReadChunk));
        if (got == 0)
            return;
        if (const void* stop = std::memchr(at, CtrlZ, got)) {
            store.keep(static_cast<std::size_t>(static_cast<const char*>(stop) - at));
            return; // the reader reads nothing after it either
        }
        store.keep(got);
    }
}

std::size_t countLineEnds(const char* begin, const char* end)
{
    std::size_t count = 0;
    while ((begin = static_cast<const char*>(std::memchr(begin, '\r', end - begin)))) {
        ++count;
        ++begin;
    }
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

void MemoDocument::Rows::appendLines(std::size_t start, bool withLastPiece)
{
    const char* const base = store_.data();
    const char* begin = base + start;
    const char* const end = base + store_.size();
    const char* const piece = lastPiece(begin, end);
    const bool piecePart = withLastPiece && piece < end;
    const std::size_t lines = countLineEnds(begin, end) + (piecePart ? 1 : 0);
    if (lines == 0)
        return;
    const bool keepsLastRow = !isLastRowEmpty();
    rows_.reserve(rows_.size() - (keepsLastRow ? 0 : 1) + lines + 1);
    if (!keepsLastRow)
        rows_.pop_back();
    const qsizetype first = count();
    while (const char* cr = static_cast<const char*>(std::memchr(begin, '\r', end - begin))) {
        rows_.push_back(Row{begin - base, cr - begin});
        begin = afterLineEnd(cr, end);
    }
    if (piecePart)
        rows_.push_back(Row{begin - base, end - begin});
    rows_.push_back(Row{});
    changedFrom(first);
}

bool MemoDocument::appendFile(const std::string& path)
{
    std::optional<InputFile> file = InputFile::tryOpen(path);
    if (!file)
        return false;
    history_->clear();
    ++revision_;
    const std::size_t start = rows_->store().size();
    try {
        readContent(*file, rows_->store());
    } catch (const EInOutError&) {
        rows_->appendLines(start, false);
        throw;
    }
    rows_->appendLines(start, true);
    file->close();
    return true;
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
