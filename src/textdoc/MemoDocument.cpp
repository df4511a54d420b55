/*
 * Keeps a text box's text in a row table and coordinates it with the undo history and a file load
 * in progress. Queries bring positions into bounds and then read the rows, while edits become undo
 * steps handed to the history. Filling the box or starting a load empties that history instead. A
 * load runs from beginAppendFile through repeated continueAppendFile calls, and its loader exists
 * until the content ends or a read fails. Paths that may change the rows also raise the revision
 * counter.
 */
#include "MemoDocument.h"

#include "MemoFileLoader.h"
#include "MemoRows.h"
#include "MemoText.h"
#include "MemoUndoHistory.h"

#include "core/IoError.h"
#include "core/SafeWriter.h"

#include <algorithm>
#include <cstring>

MemoDocument::MemoDocument()
    : rows_(std::make_unique<MemoRows>()), history_(std::make_unique<MemoUndoHistory>())
{
}

// Defined here because unique_ptr needs the complete types to delete them, and the header only
// forward-declares them.
MemoDocument::~MemoDocument() = default;

qsizetype MemoDocument::rowCount() const
{
    return rows_->count();
}

QString MemoDocument::rowText(qsizetype row) const
{
    return row >= 0 && row < rows_->count() ? rows_->text(row) : QString();
}

QString MemoDocument::rowText(qsizetype row, qsizetype column, qsizetype count) const
{
    if (row < 0 || row >= rows_->count())
        return QString();
    const qsizetype length = rows_->length(row);
    column = std::clamp<qsizetype>(column, 0, length);
    // For a row of 5 units, column 3 with count 10 yields 2 units; column 9 becomes 5 and yields
    // none.
    return rows_->part(row, column, std::clamp<qsizetype>(count, 0, length - column));
}

qsizetype MemoDocument::rowLength(qsizetype row) const
{
    return row >= 0 && row < rows_->count() ? rows_->length(row) : 0;
}

QString MemoDocument::text() const
{
    return text(MemoPosition{}, end());
}

QString MemoDocument::text(MemoPosition from, MemoPosition to) const
{
    from = rows_->inBounds(from);
    to = rows_->inBounds(to);
    if (to < from)
        std::swap(from, to);
    // The general path below would put a line break between two pieces of the same row.
    if (from.row == to.row)
        return rows_->part(from.row, from.column, to.column - from.column);
    // Starts with one unit per line break, then adds whole row lengths, so the reservation may
    // exceed the result but never falls short.
    qsizetype size = to.row - from.row;
    for (qsizetype row = from.row; row <= to.row; ++row)
        size += rows_->length(row);
    QString text;
    text.reserve(size);
    text += rows_->part(from.row, from.column, rows_->length(from.row) - from.column);
    for (qsizetype row = from.row + 1; row < to.row; ++row) {
        text += QLatin1Char('\n');
        text += rows_->text(row);
    }
    text += QLatin1Char('\n');
    text += rows_->part(to.row, 0, to.column);
    return text;
}

void MemoDocument::setText(const QString& text)
{
    loading_.reset(); // its bytes would go into a store that no longer holds the rows before
    rows_->clear();
    history_->clear();
    ByteStore& store = rows_->store();
    // Windows-1252 needs one byte per character, so the text's length is enough for all rows kept
    // as bytes.
    store.reserveMore(static_cast<std::size_t>(text.size()));
    MemoRows::Run run;
    for (QStringView row : memoRowsOfText(text)) {
        // A row Windows-1252 can hold is kept as bytes, as a loaded line is: a filled box costs
        // no more than a loaded one.
        bool holdable = false;
        const Bytes bytes = memoLineOfRow(row.toString(), &holdable);
        if (!holdable) {
            run.addEdited(row.toString());
            continue;
        }
        // The offset is taken before the bytes go in: in an empty store, "ab" and "c" become {0,
        // 2} and {2, 1}.
        run.rows.push_back(MemoRows::Row{static_cast<std::int64_t>(store.size()),
                                         static_cast<std::int64_t>(bytes.size())});
        if (bytes.empty())
            continue; // an empty store has no place to point at
        std::memcpy(store.room(bytes.size()), bytes.data(), bytes.size());
        store.keep(bytes.size());
    }
    rows_->exchange(0, 1, run);
    ++revision_;
}

MemoChange MemoDocument::replace(MemoPosition from, MemoPosition to, const QString& text,
                                 MemoEditKind kind)
{
    from = clamped(from);
    to = clamped(to);
    if (to < from)
        std::swap(from, to);
    if (from == to && text.isEmpty())
        return MemoChange{from.row, 0, 0, from};

    // Asked before the edit, while the history's last step still describes the current text.
    const bool continues = history_->continuesRun(kind, from, to, !text.isEmpty());
    // Building the step also carries out the edit; nothing else here changes the rows.
    MemoUndoStep step = MemoUndoStep::replace(*rows_, from, to, text);
    const MemoChange change = step.change();
    history_->record(std::move(step), kind, continues);
    ++revision_;
    return change;
}

void MemoDocument::closeUndoStep()
{
    history_->closeRun();
}

bool MemoDocument::canUndo() const
{
    return history_->canUndo();
}

bool MemoDocument::canRedo() const
{
    return history_->canRedo();
}

MemoChange MemoDocument::undo()
{
    // Checked first, since undoing the only step would leave nothing to undo and the change would
    // go uncounted.
    if (history_->canUndo())
        ++revision_;
    return history_->undo(*rows_);
}

MemoChange MemoDocument::redo()
{
    if (history_->canRedo())
        ++revision_;
    return history_->redo(*rows_);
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
    // Opened before anything is reset, so a missing file leaves the history, the revision and a
    // running load alone.
    std::unique_ptr<MemoFileLoader> loader = MemoFileLoader::open(path, *rows_);
    if (!loader)
        return false;
    history_->clear();
    ++revision_;
    loading_ = std::move(loader);
    changedWhileLoading_ = false;
    unreadTail_ = {};
    return true;
}

bool MemoDocument::continueAppendFile(std::size_t bytes)
{
    if (!loading_)
        return true;
    // Raised before reading, because a read that fails may still have added rows.
    ++revision_;
    bool done = false;
    try {
        done = loading_->readMore(*rows_, bytes);
    } catch (const EInOutError&) {
        loading_.reset();
        throw;
    }
    if (done) {
        // Both results must be fetched before the loader is destroyed.
        changedWhileLoading_ = loading_->changedWhileRead();
        unreadTail_ = loading_->unreadAfterCtrlZ();
        loading_.reset();
    }
    return done;
}

bool MemoDocument::isAppending() const
{
    return loading_ != nullptr;
}

void MemoDocument::write(OutputSink& out) const
{
    const qsizetype rows = rows_->count() - (rows_->isLastRowEmpty() ? 1 : 0);
    rows_->write(0, rows, out);
}

void MemoDocument::save(const std::string& path) const
{
    SafeWriter out(path);
    write(out);
    out.commit();
}

std::uint64_t MemoDocument::revision() const
{
    return revision_;
}

qsizetype MemoDocument::characterCount() const
{
    // Each row counts its length plus one break, but the last has no break: "a", "b" and "" start
    // at 0, 2 and 4, the end entry is 5, and the text has 4 characters.
    return rows_->starts().back() - 1;
}

qsizetype MemoDocument::offsetOf(MemoPosition position) const
{
    // Not clamped away from a surrogate half: offsets and positions map one to one.
    position = rows_->inBounds(position);
    return rows_->starts()[static_cast<std::size_t>(position.row)] + position.column;
}

MemoPosition MemoDocument::positionAt(qsizetype offset) const
{
    const std::vector<qsizetype>& starts = rows_->starts();
    offset = std::clamp<qsizetype>(offset, 0, starts.back() - 1);
    // The last entry is the end, not a row.
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, offset);
    // The row before the first one starting past the offset: with starts 0, 2, 4, offset 1 gives
    // row 0, column 1, and offset 2 gives row 1, column 0.
    const qsizetype row = (after - starts.begin()) - 1;
    return MemoPosition{row, offset - starts[static_cast<std::size_t>(row)]};
}

MemoPosition MemoDocument::clamped(MemoPosition position) const
{
    position = rows_->inBounds(position);
    // Steps back to before the pair: with halves at columns 3 and 4, column 4 becomes 3.
    if (rows_->splitsPair(position))
        --position.column;
    return position;
}

MemoPosition MemoDocument::end() const
{
    const qsizetype last = rows_->count() - 1;
    return MemoPosition{last, rows_->length(last)};
}
