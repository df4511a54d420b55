#pragma once

#include "MemoRows.h"

#include <variant>
#include <vector>

// What one undo takes back: an edit, or a run of them merged into one. Steps are plain values
// that know how to take themselves back and how to take in the next edit of their run.
class MemoUndoStep
{
public:
    // An edit inside one row: the row holds `inserted` from `column` where it held `removed`. It
    // costs what the edit changed, however long the row is.
    struct RowEdit
    {
        qsizetype row = 0;
        qsizetype column = 0;
        QString removed;
        QString inserted;

        // Puts back what the edit took away; it is then the edit that puts it in again.
        void flip(MemoRows& rows);
        // Becomes one edit with the next one of its run when that goes on where this one stopped.
        bool absorb(const RowEdit& next);
    };

    // An edit that joined or split rows: `shownRows` rows from `row` stand where `hidden` stood.
    struct RowsSwap
    {
        qsizetype row = 0;
        qsizetype shownRows = 0;
        MemoRows::Run hidden;

        void flip(MemoRows& rows);
        // Takes in an edit made to rows this one put in: undoing this one undoes that too.
        bool absorb(std::variant<RowEdit, RowsSwap>& next);

    private:
        void absorb(RowsSwap& next);
    };

    // Makes the edit (from <= to, `text` breaking rows at '\n', CR LF, CR, U+2028 and U+2029)
    // and gives the step that takes it back.
    static MemoUndoStep replace(MemoRows& rows, MemoPosition from, MemoPosition to,
                                const QString& text);

    // The change the step made, as the box redraws it.
    MemoChange change() const { return MemoChange{row_, hiddenRows_, shownRows_, shownEnd_}; }
    MemoPosition shownEnd() const { return shownEnd_; }
    // Takes the step back; it is then the step that makes it again.
    MemoChange flip(MemoRows& rows);
    // Adds the next step of a run, made after this one and going on at shownEnd().
    void absorb(MemoUndoStep next);

private:
    static MemoUndoStep withinRow(MemoRows& rows, MemoPosition from, MemoPosition to,
                                  const QString& text);
    static MemoUndoStep acrossRows(MemoRows& rows, MemoPosition from, MemoPosition to,
                                   const QString& text);
    bool absorbEdit(std::variant<RowEdit, RowsSwap>& next);
    // Where a position at or after shownEnd was before the step.
    MemoPosition beforeStep(MemoPosition position) const;

    qsizetype row_ = 0;        // the first row the step changed
    qsizetype shownRows_ = 0;  // how many rows it put in the box from there
    qsizetype hiddenRows_ = 0; // how many rows they stand in place of
    MemoPosition shownEnd_;    // where the text now in the box ends
    MemoPosition hiddenEnd_;   // where the text it replaced ended
    std::vector<std::variant<RowEdit, RowsSwap>> edits_; // in the order they were made
};
