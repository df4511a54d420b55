/*
 * Keeps a text as a table of rows, each either a range of bytes in the store or, once edited, the
 * index of a MemoRowText in slots_. Loading adds ranges with appendLines; replaceInRow turns a
 * range into an edited text and exchange trades a run of rows for another, both leaving the
 * store's bytes alone. Edited rows in a Run index the run's own texts, so they are renumbered on
 * the way in and out. A change to the rows has to be reported to changedFrom, because starts()
 * recomputes only the entries after it.
 */
#include "MemoRows.h"

#include "MemoLineEnds.h"

#include "MemoText.h"
#include "core/Cp1252.h"

#include <algorithm>
#include <cstring>

void MemoRows::Run::addEdited(MemoRowText text)
{
    rows.push_back(Row{static_cast<std::int64_t>(texts.size()), Row::Edited});
    texts.push_back(std::move(text));
}

// Texts are moved and renumbered: index 5 in other becomes index 2 when this run already holds
// two. The rows left in other then refer to moved-from texts, so they must not be used again.
void MemoRows::Run::takeFrom(Run& other, qsizetype first, qsizetype last)
{
    for (qsizetype i = first; i < last; ++i) {
        const Row& row = other.rows[static_cast<std::size_t>(i)];
        if (row.edited())
            addEdited(std::move(other.texts[static_cast<std::size_t>(row.start)]));
        else
            rows.push_back(row);
    }
}

MemoRows::MemoRows() : rows_(1) {}

BytesView MemoRows::bytes(const Row& row) const
{
    return BytesView(store_.data() + row.start, static_cast<std::size_t>(row.length));
}

const MemoRowText& MemoRows::editedText(const Row& row) const
{
    return slots_[static_cast<std::size_t>(row.start)];
}

qsizetype MemoRows::length(qsizetype index) const
{
    const Row& r = row(index);
    return r.edited() ? editedText(r).size() : static_cast<qsizetype>(r.length);
}

QString MemoRows::text(qsizetype index) const
{
    const Row& r = row(index);
    return r.edited() ? editedText(r).toString(store_.data()) : memoRowOfLine(bytes(r));
}

QString MemoRows::part(qsizetype index, qsizetype column, qsizetype count) const
{
    const Row& r = row(index);
    if (r.edited())
        return editedText(r).mid(store_.data(), column, count);
    return memoRowOfLine(
        bytes(r).substr(static_cast<std::size_t>(column), static_cast<std::size_t>(count)));
}

MemoRowText MemoRows::slice(qsizetype index, qsizetype column, qsizetype count) const
{
    const Row& r = row(index);
    if (r.edited())
        return editedText(r).slice(store_.data(), column, count);
    if (count <= MemoRowText::LongRow)
        return MemoRowText(part(index, column, count));
    // A long part of an unedited row costs an offset and no copy: column 5000 of a row that starts
    // at byte 1000 is byte 6000.
    return MemoRowText::ofBytes(r.start + column, count);
}

MemoPosition MemoRows::inBounds(MemoPosition position) const
{
    // The row comes first, as its length limits the column; a column equal to that length is the
    // end of the row.
    position.row = std::clamp<qsizetype>(position.row, 0, count() - 1);
    position.column = std::clamp<qsizetype>(position.column, 0, length(position.row));
    return position;
}

bool MemoRows::splitsPair(MemoPosition position) const
{
    const Row& r = row(position.row);
    if (!r.edited() || position.column <= 0)
        return false; // Windows-1252 has no character outside the first plane
    const QString around = editedText(r).mid(store_.data(), position.column - 1, 2);
    return around.size() == 2 && around[0].isHighSurrogate() && around[1].isLowSurrogate();
}

// Afterwards run holds the rows taken out, so a second call with the new row count puts them back.
// Taking out comes first, so that the incoming texts can use the slots it frees.
void MemoRows::exchange(qsizetype first, qsizetype count, Run& run)
{
    Run out = takeOut(first, count);
    RowVector in = putIntoSlots(run);
    if (rows_.empty()) {
        rows_ = std::move(in);
        run = std::move(out);
        changedFrom(0);
        return;
    }
    const auto at = rows_.begin() + first;
    const qsizetype common = std::min(count, static_cast<qsizetype>(in.size()));
    std::copy(in.begin(), in.begin() + common, at);
    if (count > common)
        rows_.erase(at + common, at + count);
    else
        rows_.insert(at + common, in.begin() + common, in.end());
    run = std::move(out);
    changedFrom(first);
}

MemoRows::Run MemoRows::takeOut(qsizetype first, qsizetype count)
{
    Run out;
    // Select all and delete, and its undo, hand the rows over instead of copying millions.
    if (first == 0 && count == this->count())
        out.rows.swap(rows_);
    else
        out.rows.assign(rows_.begin() + first, rows_.begin() + first + count);
    // Turns slot indexes into indexes into out.texts. Unless the rows were swapped out, rows_
    // still names the freed slots until exchange overwrites or erases those rows.
    for (Row& r : out.rows) {
        if (!r.edited())
            continue;
        MemoRowText& text = slots_[static_cast<std::size_t>(r.start)];
        freeSlots_.push_back(r.start);
        r.start = static_cast<std::int64_t>(out.texts.size());
        out.texts.push_back(std::move(text));
        text = MemoRowText();
    }
    return out;
}

MemoRows::RowVector MemoRows::putIntoSlots(Run& run)
{
    RowVector in = std::move(run.rows);
    for (Row& r : in) {
        if (!r.edited())
            continue;
        r.start = intoSlot(std::move(run.texts[static_cast<std::size_t>(r.start)]));
    }
    run.texts.clear();
    return in;
}

std::int64_t MemoRows::intoSlot(MemoRowText text)
{
    // A freed slot is used before a new one is added. Adding may move slots_, so references into
    // it must not be kept across this call.
    if (freeSlots_.empty()) {
        slots_.push_back(std::move(text));
        return static_cast<std::int64_t>(slots_.size()) - 1;
    }
    const std::int64_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[static_cast<std::size_t>(slot)] = std::move(text);
    return slot;
}

void MemoRows::replaceInRow(qsizetype index, qsizetype column, qsizetype count, const QString& text)
{
    Row& r = rows_[static_cast<std::size_t>(index)];
    if (!r.edited()) {
        // A long row is edited in pieces over its bytes, a short one as a string.
        r = r.length > MemoRowText::LongRow
                ? Row{intoSlot(MemoRowText::ofBytes(r.start, r.length)), Row::Edited}
                : Row{intoSlot(memoRowOfLine(bytes(r))), Row::Edited};
    }
    slots_[static_cast<std::size_t>(r.start)].replace(store_.data(), column, count, text);
    changedFrom(index);
}

// Returns where the next call has to start. From ab CR LF cd CR, LastSureLineEnd makes one row of
// ab and returns 4, as the last CR may be half a line end; LastLineEnd makes a row of cd too.
std::size_t MemoRows::appendLines(std::size_t start, LinesUpTo upTo)
{
    const char* const base = store_.data();
    const char* begin = base + start;
    const char* end = base + store_.size();
    // A CR the read stopped right after may yet be followed by the LF that belongs to it.
    if (upTo == LinesUpTo::LastSureLineEnd && begin < end && end[-1] == '\r')
        --end;
    const char* const piece = memoLastPiece(begin, end);
    const bool piecePart = upTo == LinesUpTo::End && piece < end;
    const std::size_t lines = memoCountLineEnds(begin, end) + (piecePart ? 1 : 0);
    if (lines == 0)
        return start;
    // The empty row that closes the table after one slice comes off before the next slice's lines
    // go in, or it would stay as a blank row between them.
    const bool keepsLastRow = !isLastRowEmpty();
    const std::size_t needed = rows_.size() - (keepsLastRow ? 0 : 1) + lines + 1;
    // A file read in slices grows its table by half again, not slice by slice.
    if (needed > rows_.capacity())
        rows_.reserve(upTo == LinesUpTo::End ? needed : needed + needed / 2);
    if (!keepsLastRow)
        rows_.pop_back();
    const qsizetype first = count();
    while (const char* cr = memoNextCr(begin, end)) {
        rows_.push_back(Row{begin - base, cr - begin});
        begin = memoAfterLineEnd(cr, end);
    }
    if (piecePart)
        rows_.push_back(Row{begin - base, end - begin});
    rows_.push_back(Row{});
    changedFrom(first);
    return static_cast<std::size_t>(begin - base);
}

void MemoRows::write(qsizetype first, qsizetype last, OutputSink& out) const
{
    for (qsizetype i = first; i < last;) {
        const Row& r = row(i);
        if (r.edited()) {
            editedText(r).write(store_.data(), out);
            out.write("\r\n");
            ++i;
            continue;
        }
        const qsizetype end = endOfSavedRun(i, last);
        const Row& lastOfRun = row(end - 1);
        // For ab CR LF cd CR LF this passes 6 bytes from 0: the inner line end is included, the
        // last one is not.
        out.writeLine(
            BytesView(store_.data() + r.start,
                      static_cast<std::size_t>(lastOfRun.start + lastOfRun.length - r.start)));
        i = end;
    }
}

// Unedited rows that the file held one after another, each ended by CR LF there, are already the
// bytes a save writes: they go out in one piece, straight from the bytes read.
qsizetype MemoRows::endOfSavedRun(qsizetype first, qsizetype last) const
{
    const char* const data = store_.data();
    const auto size = static_cast<std::int64_t>(store_.size());
    qsizetype end = first + 1;
    for (; end < last; ++end) {
        const Row& before = row(end - 1);
        const Row& next = row(end);
        const std::int64_t lineEnd = before.start + before.length;
        // Distance alone is not enough: if the empty middle row of ab CR CR cd is deleted, cd
        // still starts 2 after ab ends, and one piece would bring that row back. The size test has
        // to come before the two reads.
        if (next.edited() || next.start != lineEnd + 2 || lineEnd + 2 > size ||
            data[lineEnd] != '\r' || data[lineEnd + 1] != '\n')
            break;
    }
    return end;
}

// Unedited rows in a Run taken out earlier lose their bytes here, so such a run must not be put
// back. freeSlots_ goes with slots_, or intoSlot would write past its end.
void MemoRows::clear()
{
    store_.clear();
    rows_.assign(1, Row{});
    slots_.clear();
    freeSlots_.clear();
    changedFrom(0);
}

void MemoRows::changedFrom(qsizetype index)
{
    // The start of the first changed row depends only on the rows before it.
    validStarts_ = std::min(validStarts_, index + 1);
}

const std::vector<qsizetype>& MemoRows::starts() const
{
    const qsizetype rows = count();
    if (validStarts_ == rows + 1)
        return starts_;
    starts_.resize(static_cast<std::size_t>(rows + 1));
    starts_[0] = 0;
    // Each row counts its length and one for its line end: lengths 2, 0 and 3 give 0, 3, 4 and 8.
    // After a change in row 3, entries 0 to 3 stand and the loop starts at 4.
    for (qsizetype i = std::max<qsizetype>(validStarts_, 1); i <= rows; ++i)
        starts_[i] = starts_[i - 1] + length(i - 1) + 1;
    validStarts_ = rows + 1;
    return starts_;
}
