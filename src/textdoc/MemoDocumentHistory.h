#pragma once

// A MemoDocument's undo history; shared by the files that make up the class, used by nothing else.

#include "MemoDocumentRows.h"

#include <variant>

// An edit inside one row: the row holds `inserted` from `column` where it held `removed`. It costs
// what the edit changed, however long the row is.
struct MemoDocument::RowEdit
{
    qsizetype row = 0;
    qsizetype column = 0;
    QString removed;
    QString inserted;

    // Puts back what the edit took away; it is then the edit that puts it in again.
    void flip(Rows& rows);
    // Becomes one edit with the next one of its run when that goes on where this one stopped.
    bool absorb(const RowEdit& next);
};

// An edit that joined or split rows: `shownRows` rows from `row` stand where `hidden` stood.
struct MemoDocument::RowsSwap
{
    qsizetype row = 0;
    qsizetype shownRows = 0;
    Rows::Run hidden;

    void flip(Rows& rows);
    // Takes in an edit made to rows this one put in: undoing this one undoes that too.
    bool absorb(std::variant<RowEdit, RowsSwap>& next);

private:
    void absorb(RowsSwap& next);
};

// What one undo takes back: an edit, or a run of them.
struct MemoDocument::Step
{
    qsizetype row = 0;        // the first row the step changed
    qsizetype shownRows = 0;  // how many rows it put in the box from there
    qsizetype hiddenRows = 0; // how many rows they stand in place of
    MemoPosition shownEnd;    // where the text now in the box ends
    MemoPosition hiddenEnd;   // where the text it replaced ended
    std::vector<std::variant<RowEdit, RowsSwap>> edits; // in the order they were made

    // Takes the step back; it is then the step that makes it again.
    MemoChange flip(Rows& rows);
    // Adds the next step of a run, made after this one and going on at shownEnd.
    void absorb(Step next);

private:
    bool absorbEdit(std::variant<RowEdit, RowsSwap>& next);
    // Where a position at or after shownEnd was before the step.
    MemoPosition beforeStep(MemoPosition position) const;
};

struct MemoDocument::History
{
    std::vector<Step> undo;
    std::vector<Step> redo;
    // The kind of the last edit, while a run of that kind may go on; Other once anything else
    // came.
    MemoEditKind run = MemoEditKind::Other;

    void clear();
    // Whether an edit of that kind, between those positions, goes on with the last step.
    bool continuesRun(MemoEditKind kind, MemoPosition from, MemoPosition to, bool inserts) const;
    void record(Step step, MemoEditKind kind, bool continues);
};
