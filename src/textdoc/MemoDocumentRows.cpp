/*
 * Keeps a document's rows as a table of small entries: a row as read is a place and a length in a
 * byte store, an edited one an index into a pool of UTF-16 strings. exchange() trades a span of
 * rows for a Run, which owns the strings of its edited rows, so that a second call can put them
 * back; replaceInRow() changes the text of one row. Both report the first row touched to
 * changedFrom(), and starts() recomputes offsets from there when next asked.
 */
#include "MemoDocumentRows.h"

#include "MemoText.h"
#include "core/Cp1252.h"

#include <algorithm>
#include <cstring>

void MemoDocument::Rows::Run::addEdited(QString text)
{
    // The index is the size before the push below, so the two lines must keep their order: with
    // three texts held, the new row gets start 3.
    rows.push_back(Row{static_cast<std::int64_t>(texts.size()), Row::Edited});
    texts.push_back(std::move(text));
}

// Moves the strings of edited rows out of `other` and numbers them anew for this run; rows still
// in the store are copied as offsets. A range whose first is not below its last takes nothing,
// which RowsSwap::absorb relies on.
void MemoDocument::Rows::Run::takeFrom(Run& other, qsizetype first, qsizetype last)
{
    for (qsizetype i = first; i < last; ++i) {
        const Row& row = other.rows[static_cast<std::size_t>(i)];
        if (row.edited())
            addEdited(std::move(other.texts[static_cast<std::size_t>(row.start)]));
        else
            rows.push_back(row);
    }
}

MemoDocument::Rows::Rows() : rows_(1) {}

BytesView MemoDocument::Rows::bytes(const Row& row) const
{
    return BytesView(store_.data() + row.start, static_cast<std::size_t>(row.length));
}

const QString& MemoDocument::Rows::editedText(const Row& row) const
{
    return slots_[static_cast<std::size_t>(row.start)];
}

qsizetype MemoDocument::Rows::length(qsizetype index) const
{
    const Row& r = row(index);
    // The byte count serves as the column count, so memoRowOfLine() must give one UTF-16 unit per
    // stored byte.
    return r.edited() ? editedText(r).size() : static_cast<qsizetype>(r.length);
}

QString MemoDocument::Rows::text(qsizetype index) const
{
    const Row& r = row(index);
    return r.edited() ? editedText(r) : memoRowOfLine(bytes(r));
}

QString MemoDocument::Rows::part(qsizetype index, qsizetype column, qsizetype count) const
{
    const Row& r = row(index);
    if (r.edited())
        return editedText(r).mid(column, count);
    return memoRowOfLine(
        bytes(r).substr(static_cast<std::size_t>(column), static_cast<std::size_t>(count)));
}

MemoPosition MemoDocument::Rows::inBounds(MemoPosition position) const
{
    position.row = std::clamp<qsizetype>(position.row, 0, count() - 1);
    position.column = std::clamp<qsizetype>(position.column, 0, length(position.row));
    return position;
}

bool MemoDocument::Rows::splitsPair(MemoPosition position) const
{
    const Row& r = row(position.row);
    if (!r.edited() || position.column <= 0)
        return false; // Windows-1252 has no character outside the first plane
    const QString& text = editedText(r);
    return position.column < text.size() && text[position.column - 1].isHighSurrogate() &&
           text[position.column].isLowSurrogate();
}

void MemoDocument::Rows::exchange(qsizetype first, qsizetype count, Run& run)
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
    // Two rows giving way to five: two are overwritten in place and three inserted after them.
    // Five giving way to two: two are overwritten and three erased.
    const qsizetype common = std::min(count, static_cast<qsizetype>(in.size()));
    std::copy(in.begin(), in.begin() + common, at);
    if (count > common)
        rows_.erase(at + common, at + count);
    else
        rows_.insert(at + common, in.begin() + common, in.end());
    run = std::move(out);
    changedFrom(first);
}

MemoDocument::Rows::Run MemoDocument::Rows::takeOut(qsizetype first, qsizetype count)
{
    Run out;
    // Select all and delete, and its undo, hand the rows over instead of copying millions.
    if (first == 0 && count == this->count())
        out.rows.swap(rows_);
    else
        out.rows.assign(rows_.begin() + first, rows_.begin() + first + count);
    for (Row& r : out.rows) {
        if (!r.edited())
            continue;
        QString& text = slots_[static_cast<std::size_t>(r.start)];
        // Noted before the next line turns start from a slot number into an index into out.texts.
        freeSlots_.push_back(r.start);
        r.start = static_cast<std::int64_t>(out.texts.size());
        out.texts.push_back(std::move(text));
        text = QString();
    }
    return out;
}

MemoDocument::Rows::RowVector MemoDocument::Rows::putIntoSlots(Run& run)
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

std::int64_t MemoDocument::Rows::intoSlot(QString text)
{
    if (freeSlots_.empty()) {
        slots_.push_back(std::move(text));
        return static_cast<std::int64_t>(slots_.size()) - 1;
    }
    const std::int64_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[static_cast<std::size_t>(slot)] = std::move(text);
    return slot;
}

void MemoDocument::Rows::replaceInRow(qsizetype index, qsizetype column, qsizetype count,
                                      const QString& text)
{
    Row& r = rows_[static_cast<std::size_t>(index)];
    // The first edit decodes the row into a slot. Undoing that edit comes through here again and
    // leaves the row in its slot.
    if (!r.edited())
        r = Row{intoSlot(memoRowOfLine(bytes(r))), Row::Edited};
    // In place, so that a long row is not copied per key while nothing else shares its text.
    slots_[static_cast<std::size_t>(r.start)].replace(column, count, text);
    changedFrom(index);
}

void MemoDocument::Rows::clear()
{
    store_.clear();
    rows_.assign(1, Row{});
    slots_.clear();
    freeSlots_.clear();
    changedFrom(0);
}

void MemoDocument::Rows::changedFrom(qsizetype index)
{
    // The start of the first changed row depends only on the rows before it.
    validStarts_ = std::min(validStarts_, index + 1);
}

const std::vector<qsizetype>& MemoDocument::Rows::starts() const
{
    const qsizetype rows = count();
    if (validStarts_ == rows + 1)
        return starts_;
    starts_.resize(static_cast<std::size_t>(rows + 1));
    starts_[0] = 0;
    // Each row counts one unit more for the break after it: rows of 3, 0 and 5 units start at 0, 4
    // and 5, and the entry past them is 11.
    for (qsizetype i = std::max<qsizetype>(validStarts_, 1); i <= rows; ++i)
        starts_[i] = starts_[i - 1] + length(i - 1) + 1;
    validStarts_ = rows + 1;
    return starts_;
}
