/*
 * Two stacks hold the steps done and undone; undo and redo flip a step and move it across, while
 * the kind of the last edit decides whether the next may merge.
 */
#include "MemoUndoHistory.h"

bool MemoUndoHistory::continuesRun(MemoEditKind kind, MemoPosition from, MemoPosition to,
                                   bool inserts) const
{
    if (kind != run_ || undo_.empty())
        return false;
    // After a Backspace from column 5 to 4 this is 4, so the next one must end at 4.
    const MemoPosition stop = undo_.back().shownEnd();
    switch (kind) {
    case MemoEditKind::Typing:
        return from == to && to == stop;
    case MemoEditKind::Backspace:
        return !inserts && to == stop;
    case MemoEditKind::Delete:
        return !inserts && from == stop;
    case MemoEditKind::Other:
        break;
    }
    return false;
}

void MemoUndoHistory::record(MemoUndoStep step, MemoEditKind kind, bool continues)
{
    // Undone steps fit only the rows as they were before this edit.
    redo_.clear();
    run_ = kind;
    if (continues && !undo_.empty())
        undo_.back().absorb(std::move(step));
    else
        undo_.push_back(std::move(step));
}

void MemoUndoHistory::clear()
{
    undo_.clear();
    redo_.clear();
    run_ = MemoEditKind::Other;
}

MemoChange MemoUndoHistory::moveStep(MemoRows& rows, std::vector<MemoUndoStep>& from,
                                     std::vector<MemoUndoStep>& to)
{
    run_ = MemoEditKind::Other;
    if (from.empty())
        return MemoChange{};
    MemoUndoStep step = std::move(from.back());
    from.pop_back();
    // Flipping makes the step its own inverse, ready for the other stack.
    const MemoChange change = step.flip(rows);
    to.push_back(std::move(step));
    return change;
}
