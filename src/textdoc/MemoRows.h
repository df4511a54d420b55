#pragma once

#include "ByteStore.h"
#include "MemoPosition.h"
#include "MemoRowText.h"
#include "core/Bytes.h"
#include "core/OutputSink.h"

#include <QString>

#include <cstdint>
#include <vector>

// The row table of a text box's document: each row either a line still in the bytes read from a
// file, or a text of its own once edited. A file of short lines has millions of rows, so a row
// costs 16 bytes besides its text and the table is large memory of its own.
class MemoRows
{
public:
    struct Row
    {
        static constexpr std::int64_t Edited = -1;

        // Unedited: `length` bytes of the store from `start`. Edited: `length` is Edited and
        // `start` numbers its text, in the table's slots or in the run that holds the row.
        std::int64_t start = 0;
        std::int64_t length = 0;

        bool edited() const { return length == Edited; }
    };
    using RowVector = std::vector<Row>;

    // Rows out of the table (an undo step's side, new rows on their way in), each edited row
    // numbering its text in `texts`.
    struct Run
    {
        RowVector rows;
        std::vector<MemoRowText> texts;

        void addEdited(MemoRowText text);
        // Moves rows [first, last) of the other run, with their texts, to the end of this one.
        void takeFrom(Run& other, qsizetype first, qsizetype last);
    };

    MemoRows();

    qsizetype count() const { return static_cast<qsizetype>(rows_.size()); }
    const Row& row(qsizetype index) const { return rows_[static_cast<std::size_t>(index)]; }
    BytesView bytes(const Row& row) const;
    const MemoRowText& editedText(const Row& row) const;
    qsizetype length(qsizetype index) const;
    QString text(qsizetype index) const;
    // `count` units of the row from `column`, decoding no more of an unedited row than asked.
    QString part(qsizetype index, qsizetype column, qsizetype count) const;
    // The same as a row text of its own, which shares the row's bytes or pieces where it is long.
    MemoRowText slice(qsizetype index, qsizetype column, qsizetype count) const;
    bool isLastRowEmpty() const { return length(count() - 1) == 0; }
    MemoPosition inBounds(MemoPosition position) const;
    // Whether the position falls between the two halves of a surrogate pair.
    bool splitsPair(MemoPosition position) const;

    // Replaces `count` rows from `first` with the run's rows; the rows taken out become the run.
    void exchange(qsizetype first, qsizetype count, Run& run);
    // Replaces `count` units of the row from `column` with `text`, which breaks no row. The row
    // is edited afterwards, even if it ends up as it was loaded.
    void replaceInRow(qsizetype index, qsizetype column, qsizetype count, const QString& text);
    // Adds the lines of the bytes the store holds from `start` (loaded there from a file), up to
    // where `upTo` says; gives where the bytes it left out start. A last row that is not empty
    // stays, and the lines follow it.
    enum class LinesUpTo
    {
        End,            // the whole content
        LastLineEnd,    // a read failed: the piece after the last line end is left out
        LastSureLineEnd // more is to come: a CR at the very end waits for what follows it
    };
    std::size_t appendLines(std::size_t start, LinesUpTo upTo);
    // Writes rows [first, last), each followed by CR LF.
    void write(qsizetype first, qsizetype last, OutputSink& out) const;
    // One empty row, nothing in the store: the box of a new document.
    void clear();

    ByteStore& store() { return store_; }

    // Where each row starts in the whole text, one more entry for the end; rebuilt on demand from
    // the first row changed since, so that only the first call after an edit costs O(rows).
    const std::vector<qsizetype>& starts() const;

private:
    Run takeOut(qsizetype first, qsizetype count);
    RowVector putIntoSlots(Run& run);
    std::int64_t intoSlot(MemoRowText text);
    void changedFrom(qsizetype index);
    qsizetype endOfSavedRun(qsizetype first, qsizetype last) const;

    ByteStore store_;
    RowVector rows_;
    std::vector<MemoRowText> slots_; // the texts of edited rows
    std::vector<std::int64_t> freeSlots_;
    mutable std::vector<qsizetype> starts_;
    mutable qsizetype validStarts_ = 0;
};
