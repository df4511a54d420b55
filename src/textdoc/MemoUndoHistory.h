#pragma once

#include "MemoUndoStep.h"

#include <vector>

// A text box's undo and redo: the steps, and the rule that merges a run of edits into one step.
// Typing goes on where the last typing stopped, as a word typed is undone at once; a Backspace
// takes away what is just before what the last one took away; a Delete what is where the last
// one took it away. Any other edit, a move of the caret, an undo or a redo ends a run.
class MemoUndoHistory
{
public:
    // Whether an edit of that kind, between those positions, goes on with the last step.
    bool continuesRun(MemoEditKind kind, MemoPosition from, MemoPosition to, bool inserts) const;
    // Records a step just made: merged into the last one when it continues its run.
    void record(MemoUndoStep step, MemoEditKind kind, bool continues);
    // The next edit starts a step of its own.
    void closeRun() { run_ = MemoEditKind::Other; }
    void clear();

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoCount() const { return undo_.size(); }
    // Take back and make again the last step, on the rows it was made on.
    MemoChange undo(MemoRows& rows) { return moveStep(rows, undo_, redo_); }
    MemoChange redo(MemoRows& rows) { return moveStep(rows, redo_, undo_); }

private:
    MemoChange moveStep(MemoRows& rows, std::vector<MemoUndoStep>& from,
                        std::vector<MemoUndoStep>& to);

    std::vector<MemoUndoStep> undo_;
    std::vector<MemoUndoStep> redo_;
    // The kind of the last edit, while a run of that kind may go on.
    MemoEditKind run_ = MemoEditKind::Other;
};
