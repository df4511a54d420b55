#pragma once

// The plain values the text box's document speaks in.

#include <QtGlobal>

// A place in a text box's text: a row and a column in UTF-16 units within it.
struct MemoPosition
{
    qsizetype row = 0;
    qsizetype column = 0;

    friend bool operator==(MemoPosition a, MemoPosition b)
    {
        return a.row == b.row && a.column == b.column;
    }
    friend bool operator!=(MemoPosition a, MemoPosition b) { return !(a == b); }
    friend bool operator<(MemoPosition a, MemoPosition b)
    {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    }
};

// Which rows an edit, an undo or a redo replaced: `removedRows` rows from `row` on gave way to
// `insertedRows` rows. `cursor` is where the caret belongs afterwards.
struct MemoChange
{
    qsizetype row = 0;
    qsizetype removedRows = 0;
    qsizetype insertedRows = 0;
    MemoPosition cursor;
};

// What an edit is to the undo history. Typing, Backspace and Delete each merge a run of edits
// that carries on where the last one of the same kind stopped into one undo step.
enum class MemoEditKind
{
    Other,
    Typing,    // typed text at the caret, or over the selection
    Backspace, // text taken away before the caret
    Delete,    // text taken away after the caret
};
