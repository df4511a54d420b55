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

bool MemoDocument::RowsSwap::absorb(std::variant<RowEdit, RowsSwap>& next)
{
    if (const auto* edit = std::get_if<RowEdit>(&next))
        return edit->row >= row && edit->row < row + shownRows;
    RowsSwap& swap = std::get<RowsSwap>(next);
    const qsizetype replaced = static_cast<qsizetype>(swap.hidden.rows.size());
    if (swap.row >= row + shownRows || swap.row + replaced <= row)
        return false; // no row in common
    absorb(swap);
    return true;
}

// The rows the next swap hid that this one had put in go; those around them join the rows this
// one hid, so that a run of joins through a long row keeps no copy of it per join.
void MemoDocument::RowsSwap::absorb(RowsSwap& next)
{
    const qsizetype replaced = static_cast<qsizetype>(next.hidden.rows.size());
    const qsizetype end = std::max(row + shownRows, next.row + replaced);
    Rows::Run merged;
    merged.takeFrom(next.hidden, 0, std::max<qsizetype>(row - next.row, 0));
    merged.takeFrom(hidden, 0, static_cast<qsizetype>(hidden.rows.size()));
    merged.takeFrom(next.hidden, std::max<qsizetype>(row + shownRows - next.row, 0), replaced);
    hidden = std::move(merged);
    row = std::min(row, next.row);
    shownRows = end - replaced + next.shownRows - row;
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
