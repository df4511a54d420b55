#include "MemoUndoStep.h"

#include "MemoText.h"

#include <algorithm>

MemoUndoStep MemoUndoStep::replace(MemoRows& rows, MemoPosition from, MemoPosition to,
                                   const QString& text)
{
    const bool withinOneRow =
        from.row == to.row && std::none_of(text.begin(), text.end(), isMemoRowBreak);
    return withinOneRow ? withinRow(rows, from, to, text) : acrossRows(rows, from, to, text);
}

// Keeps only what changed: a Backspace in a row of millions of characters costs one.
MemoUndoStep MemoUndoStep::withinRow(MemoRows& rows, MemoPosition from, MemoPosition to,
                                     const QString& text)
{
    RowEdit edit{from.row, from.column, rows.part(from.row, from.column, to.column - from.column),
                 text};
    rows.replaceInRow(edit.row, edit.column, edit.removed.size(), edit.inserted);
    MemoUndoStep step;
    step.row_ = from.row;
    step.shownRows_ = step.hiddenRows_ = 1;
    step.shownEnd_ = MemoPosition{from.row, from.column + text.size()};
    step.hiddenEnd_ = to;
    step.edits_.emplace_back(std::move(edit));
    return step;
}

MemoUndoStep MemoUndoStep::acrossRows(MemoRows& rows, MemoPosition from, MemoPosition to,
                                      const QString& text)
{
    const std::vector<QStringView> pieces = memoRowsOfText(text);
    MemoRows::Run run;
    // The rows' parts before and after the edit are slices: a long row is split or joined
    // without a copy of it.
    MemoRowText row = rows.slice(from.row, 0, from.column);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        row.append(pieces[i]);
        run.addEdited(std::move(row));
        row = MemoRowText();
    }
    row.append(pieces.back());
    const MemoPosition end{from.row + static_cast<qsizetype>(pieces.size()) - 1, row.size()};
    row.append(rows.slice(to.row, to.column, rows.length(to.row) - to.column));
    run.addEdited(std::move(row));

    const qsizetype removed = to.row - from.row + 1;
    const qsizetype inserted = static_cast<qsizetype>(run.rows.size());
    rows.exchange(from.row, removed, run);
    MemoUndoStep step;
    step.row_ = from.row;
    step.shownRows_ = inserted;
    step.hiddenRows_ = removed;
    step.shownEnd_ = end;
    step.hiddenEnd_ = to;
    step.edits_.emplace_back(RowsSwap{from.row, inserted, std::move(run)});
    return step;
}

void MemoUndoStep::RowEdit::flip(MemoRows& rows)
{
    rows.replaceInRow(row, column, inserted.size(), removed);
    std::swap(removed, inserted);
}

bool MemoUndoStep::RowEdit::absorb(const RowEdit& next)
{
    if (next.row != row)
        return false;
    if (next.column == column + inserted.size()) {
        // Typing on, over what follows or not: what it took away followed what this one did.
        removed += next.removed;
        inserted += next.inserted;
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

void MemoUndoStep::RowsSwap::flip(MemoRows& rows)
{
    const qsizetype shown = shownRows;
    shownRows = static_cast<qsizetype>(hidden.rows.size());
    rows.exchange(row, shown, hidden);
}

bool MemoUndoStep::RowsSwap::absorb(std::variant<RowEdit, RowsSwap>& next)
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
void MemoUndoStep::RowsSwap::absorb(RowsSwap& next)
{
    const qsizetype replaced = static_cast<qsizetype>(next.hidden.rows.size());
    const qsizetype end = std::max(row + shownRows, next.row + replaced);
    MemoRows::Run merged;
    merged.takeFrom(next.hidden, 0, std::max<qsizetype>(row - next.row, 0));
    merged.takeFrom(hidden, 0, static_cast<qsizetype>(hidden.rows.size()));
    merged.takeFrom(next.hidden, std::max<qsizetype>(row + shownRows - next.row, 0), replaced);
    hidden = std::move(merged);
    row = std::min(row, next.row);
    shownRows = end - replaced + next.shownRows - row;
}

MemoChange MemoUndoStep::flip(MemoRows& rows)
{
    for (auto edit = edits_.rbegin(); edit != edits_.rend(); ++edit)
        std::visit([&rows](auto& e) { e.flip(rows); }, *edit);
    std::reverse(edits_.begin(), edits_.end());
    std::swap(shownRows_, hiddenRows_);
    std::swap(shownEnd_, hiddenEnd_);
    return change();
}

// The rows the two steps changed, as one span: from the first row either touched to the last,
// counted before the first step and after the second.
void MemoUndoStep::absorb(MemoUndoStep next)
{
    const qsizetype first = std::min(row_, next.row_);
    // Where the span ends between the two steps.
    const qsizetype end = std::max(row_ + shownRows_, next.row_ + next.hiddenRows_);
    hiddenRows_ = end - shownRows_ + hiddenRows_ - first;
    shownRows_ = end - next.hiddenRows_ + next.shownRows_ - first;
    row_ = first;
    hiddenEnd_ = beforeStep(next.hiddenEnd_);
    shownEnd_ = next.shownEnd_;
    for (auto& edit : next.edits_)
        if (!absorbEdit(edit))
            edits_.push_back(std::move(edit));
}

bool MemoUndoStep::absorbEdit(std::variant<RowEdit, RowsSwap>& next)
{
    if (edits_.empty())
        return false;
    if (auto* swap = std::get_if<RowsSwap>(&edits_.back()))
        return swap->absorb(next);
    const auto* edit = std::get_if<RowEdit>(&next);
    return edit && std::get<RowEdit>(edits_.back()).absorb(*edit);
}

MemoPosition MemoUndoStep::beforeStep(MemoPosition position) const
{
    // The text from shownEnd on is the text that followed hiddenEnd.
    if (position.row == shownEnd_.row)
        return MemoPosition{hiddenEnd_.row, hiddenEnd_.column + position.column - shownEnd_.column};
    return MemoPosition{hiddenEnd_.row + position.row - shownEnd_.row, position.column};
}
