#include "MemoDocument.h"

#include "MemoDocumentHistory.h"
#include "MemoText.h"
#include "core/Cp1252.h"

#include <algorithm>
#include <cstring>

namespace {

bool breaksRow(QChar unit)
{
    return unit == QLatin1Char('\n') || unit == QLatin1Char('\r') || unit == QChar::LineSeparator ||
           unit == QChar::ParagraphSeparator;
}

// The rows of a text: what a paste or a program's text puts into the box. CR LF is one break.
std::vector<QStringView> rowsOfText(QStringView text)
{
    std::vector<QStringView> rows;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!breaksRow(text[i]))
            continue;
        rows.push_back(text.mid(start, i - start));
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    rows.push_back(text.mid(start));
    return rows;
}

} // namespace

MemoDocument::MemoDocument()
    : rows_(std::make_unique<Rows>()), history_(std::make_unique<History>())
{
}

MemoDocument::~MemoDocument() = default;

qsizetype MemoDocument::rowCount() const
{
    return rows_->count();
}

QString MemoDocument::rowText(qsizetype row) const
{
    return row >= 0 && row < rows_->count() ? rows_->text(row) : QString();
}

QString MemoDocument::rowText(qsizetype row, qsizetype column, qsizetype count) const
{
    if (row < 0 || row >= rows_->count())
        return QString();
    const qsizetype length = rows_->length(row);
    column = std::clamp<qsizetype>(column, 0, length);
    return rows_->part(row, column, std::clamp<qsizetype>(count, 0, length - column));
}

qsizetype MemoDocument::rowLength(qsizetype row) const
{
    return row >= 0 && row < rows_->count() ? rows_->length(row) : 0;
}

QString MemoDocument::text() const
{
    return text(MemoPosition{}, end());
}

QString MemoDocument::text(MemoPosition from, MemoPosition to) const
{
    from = rows_->inBounds(from);
    to = rows_->inBounds(to);
    if (to < from)
        std::swap(from, to);
    if (from.row == to.row)
        return rows_->part(from.row, from.column, to.column - from.column);
    qsizetype size = to.row - from.row;
    for (qsizetype row = from.row; row <= to.row; ++row)
        size += rows_->length(row);
    QString text;
    text.reserve(size);
    text += rows_->part(from.row, from.column, rows_->length(from.row) - from.column);
    for (qsizetype row = from.row + 1; row < to.row; ++row) {
        text += QLatin1Char('\n');
        text += rows_->text(row);
    }
    text += QLatin1Char('\n');
    text += rows_->part(to.row, 0, to.column);
    return text;
}

void MemoDocument::setText(const QString& text)
{
    loading_.reset(); // its bytes would go into a store that no longer holds the rows before
    rows_->clear();
    history_->clear();
    ByteStore& store = rows_->store();
    store.reserveMore(static_cast<std::size_t>(text.size()));
    Rows::Run run;
    for (QStringView row : rowsOfText(text)) {
        // A row Windows-1252 can hold is kept as bytes, as a loaded line is: a filled box costs
        // no more than a loaded one.
        bool holdable = false;
        const Bytes bytes = memoLineOfRow(row.toString(), &holdable);
        if (!holdable) {
            run.addEdited(row.toString());
            continue;
        }
        run.rows.push_back(
            Row{static_cast<std::int64_t>(store.size()), static_cast<std::int64_t>(bytes.size())});
        if (bytes.empty())
            continue; // an empty store has no place to point at
        std::memcpy(store.room(bytes.size()), bytes.data(), bytes.size());
        store.keep(bytes.size());
    }
    rows_->exchange(0, 1, run);
    ++revision_;
}

MemoChange MemoDocument::replace(MemoPosition from, MemoPosition to, const QString& text,
                                 MemoEditKind kind)
{
    from = clamped(from);
    to = clamped(to);
    if (to < from)
        std::swap(from, to);
    if (from == to && text.isEmpty())
        return MemoChange{from.row, 0, 0, from};

    const bool continues = history_->continuesRun(kind, from, to, !text.isEmpty());
    const bool withinRow = from.row == to.row && std::none_of(text.begin(), text.end(), breaksRow);
    Step step = withinRow ? stepWithinRow(from, to, text) : stepAcrossRows(from, to, text);
    const MemoChange change{step.row, step.hiddenRows, step.shownRows, step.shownEnd};
    history_->record(std::move(step), kind, continues);
    ++revision_;
    return change;
}

// Keeps only what changed: a Backspace in a row of millions of characters costs one.
MemoDocument::Step MemoDocument::stepWithinRow(MemoPosition from, MemoPosition to,
                                               const QString& text)
{
    RowEdit edit{from.row, from.column, rows_->part(from.row, from.column, to.column - from.column),
                 text};
    rows_->replaceInRow(edit.row, edit.column, edit.removed.size(), edit.inserted);
    Step step{from.row, 1, 1, MemoPosition{from.row, from.column + text.size()}, to, {}};
    step.edits.emplace_back(std::move(edit));
    return step;
}

MemoDocument::Step MemoDocument::stepAcrossRows(MemoPosition from, MemoPosition to,
                                                const QString& text)
{
    const std::vector<QStringView> pieces = rowsOfText(text);
    Rows::Run run;
    QString row = rows_->part(from.row, 0, from.column);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        row += pieces[i];
        run.addEdited(std::move(row));
        row = QString();
    }
    row += pieces.back();
    const MemoPosition end{from.row + static_cast<qsizetype>(pieces.size()) - 1, row.size()};
    row += rows_->part(to.row, to.column, rows_->length(to.row) - to.column);
    run.addEdited(std::move(row));

    const qsizetype removed = to.row - from.row + 1;
    const qsizetype inserted = static_cast<qsizetype>(run.rows.size());
    rows_->exchange(from.row, removed, run);
    Step step{from.row, inserted, removed, end, to, {}};
    step.edits.emplace_back(RowsSwap{from.row, inserted, std::move(run)});
    return step;
}

std::uint64_t MemoDocument::revision() const
{
    return revision_;
}

qsizetype MemoDocument::characterCount() const
{
    return rows_->starts().back() - 1;
}

qsizetype MemoDocument::offsetOf(MemoPosition position) const
{
    // Not clamped away from a surrogate half: offsets and positions map one to one.
    position = rows_->inBounds(position);
    return rows_->starts()[static_cast<std::size_t>(position.row)] + position.column;
}

MemoPosition MemoDocument::positionAt(qsizetype offset) const
{
    const std::vector<qsizetype>& starts = rows_->starts();
    offset = std::clamp<qsizetype>(offset, 0, starts.back() - 1);
    // The last entry is the end, not a row.
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, offset);
    const qsizetype row = (after - starts.begin()) - 1;
    return MemoPosition{row, offset - starts[static_cast<std::size_t>(row)]};
}

MemoPosition MemoDocument::clamped(MemoPosition position) const
{
    position = rows_->inBounds(position);
    if (rows_->splitsPair(position))
        --position.column;
    return position;
}

MemoPosition MemoDocument::end() const
{
    const qsizetype last = rows_->count() - 1;
    return MemoPosition{last, rows_->length(last)};
}
