#pragma once

#include "MemoDocument.h"

// The one word rule of a text box, for the keys, the mouse and screen readers alike. Within a row,
// a word is a run of word characters (letters, digits, marks and '_'), a run of blanks is one
// unit, and any other character is a unit of its own. Words are found whole however long they
// are: the row is read in blocks until the run ends, never built whole.

enum class MemoCharacterKind
{
    Word,
    Blank,
    Other,
};
MemoCharacterKind memoCharacterKind(char32_t character);

// Columns [start, end) of a row.
struct MemoColumns
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// The unit the character at the position belongs to; empty at the row's end.
MemoColumns memoUnitAt(const MemoDocument& document, MemoPosition position);
// What a double-click at the position selects: the word it is in or just after, else the unit
// of the character at it.
MemoColumns memoWordAt(const MemoDocument& document, MemoPosition position);
// Where Ctrl+Right goes from a position before its row's end: past the rest of the word it is in,
// then past what follows up to the next word.
qsizetype memoNextWordColumn(const MemoDocument& document, MemoPosition position);
// Where Ctrl+Left goes from a position after its row's start: back over what is not a word, then
// to the start of the word before it.
qsizetype memoPreviousWordColumn(const MemoDocument& document, MemoPosition position);
