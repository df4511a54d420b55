// A MemoDocument's undo history: steps, the runs that merge into one, undo and redo.

#include "MemoDocumentHistory.h"

#include <algorithm>

void MemoDocument::RowEdit::flip(Rows& rows)
{
    rows.replaceInRow(row, column, inserted.size(), removed);
    std::swap(removed, inserted);
}

bool MemoDocument::RowEdit::absorb(const RowEdit& next)
{
    if (next.row != row)
        return false;
    if (next.removed.isEmpty() && next.column == column + inserted.size()) {
        inserted += next.inserted; // typing on
        return true;
    }
    if (!inserted.isEmpty() || !next.inserted.isEmpty())
        return false;
    if (next.column == column) {
        removed += next.removed; // Delete again
        return true;
    }
    if (next.column + next.removed.size() == column) {
        removed.prepend(next.removed); // Backspace again
        column = next.column;
        return true;
    }
    return false;
}

void MemoDocument::RowsSwap::flip(Rows& rows)
{
    const qsizetype shown = shownRows;
    shownRows = static_cast<qsizetype>(hidden.rows.size());
    rows.exchange(row, shown, hidden);
}

bool MemoDocument::RowsSwap::absorb(const std::variant<RowEdit, RowsSwap>& next)
{
    qsizetype first = 0;
    qsizetype replaced = 1;
    qsizetype put = 1;
    if (const auto* edit = std::get_if<RowEdit>(&next)) {
        first = edit->row;
    } else {
        const RowsSwap& swap = std::get<RowsSwap>(next);
        first = swap.row;
        replaced = static_cast<qsizetype>(swap.hidden.rows.size());
        put = swap.shownRows;
    }
    if (first < row || first + replaced > row + shownRows)
        return false;
    shownRows += put - replaced;
    return true;
}

MemoChange MemoDocument::Step::flip(Rows& rows)
{
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        std::visit([&rows](auto& e) { e.flip(rows); }, *edit);
    std::reverse(edits.begin(), edits.end());
    std::swap(shownRows, hiddenRows);
    std::swap(shownEnd, hiddenEnd);
    return MemoChange{row, hiddenRows, shownRows, shownEnd};
}

// The rows the two steps changed, as one span: from the first row either touched to the last,
// counted before the first step and after the second.
void MemoDocument::Step::absorb(Step next)
{
    const qsizetype first = std::min(row, next.row);
    // Where the span ends between the two steps.
    const qsizetype end = std::max(row + shownRows, next.row + next.hiddenRows);
    hiddenRows = end - shownRows + hiddenRows - first;
    shownRows = end - next.hiddenRows + next.shownRows - first;
    row = first;
    hiddenEnd = beforeStep(next.hiddenEnd);
    shownEnd = next.shownEnd;
    for (auto& edit : next.edits)
        if (!absorbEdit(edit))
            edits.push_back(std::move(edit));
}

bool MemoDocument::Step::absorbEdit(std::variant<RowEdit, RowsSwap>& next)
{
    if (edits.empty())
        return false;
    if (auto* swap = std::get_if<RowsSwap>(&edits.back()))
        return swap->absorb(next);
    const auto* edit = std::get_if<RowEdit>(&next);
    return edit && std::get<RowEdit>(edits.back()).absorb(*edit);
}

MemoPosition MemoDocument::Step::beforeStep(MemoPosition position) const
{
    // The text from shownEnd on is the text that followed hiddenEnd.
    if (position.row == shownEnd.row)
        return MemoPosition{hiddenEnd.row, hiddenEnd.column + position.column - shownEnd.column};
    return MemoPosition{hiddenEnd.row + position.row - shownEnd.row, position.column};
}

void MemoDocument::History::clear()
{
    undo.clear();
    redo.clear();
    run = MemoEditKind::Other;
}

// Typing goes on where the last typing stopped, as a word typed is undone at once; Backspace
// takes away what is just before what it took away last; Delete what is where it took it away.
bool MemoDocument::History::continuesRun(MemoEditKind kind, MemoPosition from, MemoPosition to,
                                         bool inserts) const
{
    if (kind != run || undo.empty())
        return false;
    const MemoPosition stop = undo.back().shownEnd;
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

void MemoDocument::History::record(Step step, MemoEditKind kind, bool continues)
{
    redo.clear();
    run = kind;
    if (continues)
        undo.back().absorb(std::move(step));
    else
        undo.push_back(std::move(step));
}

void MemoDocument::closeUndoStep()
{
    history_->run = MemoEditKind::Other;
}

bool MemoDocument::canUndo() const
{
    return !history_->undo.empty();
}

bool MemoDocument::canRedo() const
{
    return !history_->redo.empty();
}

MemoChange MemoDocument::undo()
{
    return moveStep(history_->undo, history_->redo);
}

MemoChange MemoDocument::redo()
{
    return moveStep(history_->redo, history_->undo);
}

MemoChange MemoDocument::moveStep(std::vector<Step>& from, std::vector<Step>& to)
{
    history_->run = MemoEditKind::Other;
    if (from.empty())
        return MemoChange{};
    Step step = std::move(from.back());
    from.pop_back();
    const MemoChange change = step.flip(*rows_);
    to.push_back(std::move(step));
    ++revision_;
    return change;
}
