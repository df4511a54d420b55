/*
 * Keeps the findings of a template box in step with its text while checking as few rows as
 * possible. An update works out which rows at the top and bottom stayed the same, replaces the
 * rows between them in two parallel lists (the text last checked and its findings), and renumbers
 * what moved. The note on an empty template and the one on unloaded text belong to no row's check,
 * so they are kept apart and made anew on each update. The queries read all three stores, and the
 * searches for a next or previous finding depend on the order in which the stores are listed.
 */
#include "BoxFindings.h"

#include "script/TemplateFileCheck.h"
#include "textdoc/MemoText.h"

#include <algorithm>

namespace {

// An empty document still has one row, of length 0; two empty rows hold a line break and do not
// count as empty.
bool isEmptyTemplate(const MemoDocument& document)
{
    return document.rowCount() == 1 && document.rowLength(0) == 0;
}

std::vector<RowFinding> emptyTemplateFindings()
{
    // A box with no text is saved as an empty file: the check of that file has this one note.
    const std::vector<TemplateFinding> findings = checkTemplate({}, TemplatePart::First);
    std::vector<RowFinding> placed;
    for (const TemplateFinding& finding : findings)
        placed.push_back({0, 0, finding});
    return placed;
}

// Where the Ctrl-Z stood: at the end of the line it cut short, or at the start of the row after
// the last line, as the check of the file puts it.
std::vector<RowFinding> textAfterEndFindings(const MemoDocument& document)
{
    const UnreadTail tail = document.unreadAfterAppendedFile();
    qsizetype row = document.rowCount() - 1;
    if (tail.cutsALine && row > 0 && document.rowLength(row) == 0)
        --row;
    const qsizetype end = document.rowLength(row);
    const auto column = static_cast<int>(memoLineOfRow(document.rowText(row)).size()) + 1;
    TemplateFinding finding =
        textAfterEndOfFileFinding(static_cast<int>(row) + 1, column, tail,
                                  " and were not loaded; OK leaves them out of the file");
    if (!*finding.code)
        return {};
    finding.length = 0; // nothing in the box to underline
    return {{end, 0, finding}};
}

void renumber(std::vector<RowFinding>& findings, int lineNumber)
{
    for (RowFinding& placed : findings)
        placed.finding.line = lineNumber;
}

} // namespace

std::pair<std::size_t, std::size_t>
BoxFindings::unchangedRows(const MemoDocument& document, std::optional<MemoChange> edited) const
{
    const auto newCount = static_cast<std::size_t>(document.rowCount());
    const std::size_t oldCount = texts_.size();
    // The named edit is used only if its row counts add up: 10 rows, 2 removed at row 3 and 4
    // inserted must give 12, and the answer is then 3 rows above and 5 below. Texts are not
    // compared here, so the edit must cover everything that changed since the last update.
    if (edited && edited->row >= 0 && edited->removedRows >= 0 &&
        static_cast<std::size_t>(edited->row + edited->removedRows) <= oldCount &&
        oldCount - static_cast<std::size_t>(edited->removedRows) +
                static_cast<std::size_t>(edited->insertedRows) ==
            newCount) {
        const auto row = static_cast<std::size_t>(edited->row);
        return {row, oldCount - row - static_cast<std::size_t>(edited->removedRows)};
    }
    std::size_t same = 0;
    while (same < oldCount && same < newCount &&
           texts_[same] == document.rowText(static_cast<qsizetype>(same)))
        ++same;
    // Counting the top rows in the bound keeps a row from being claimed twice: when two equal rows
    // become three, both old ones match at the top and none at the bottom.
    std::size_t sameAtEnd = 0;
    while (same + sameAtEnd < oldCount && same + sameAtEnd < newCount &&
           texts_[oldCount - 1 - sameAtEnd] ==
               document.rowText(static_cast<qsizetype>(newCount - 1 - sameAtEnd)))
        ++sameAtEnd;
    return {same, sameAtEnd};
}

bool BoxFindings::update(const MemoDocument& document, std::optional<MemoChange> edited)
{
    const auto newCount = static_cast<std::size_t>(document.rowCount());
    const std::size_t oldCount = texts_.size();
    const auto [same, sameAtEnd] = unchangedRows(document, edited);
    const bool wasEmpty = !wholeTemplate_.empty();
    wholeTemplate_ =
        isEmptyTemplate(document) ? emptyTemplateFindings() : std::vector<RowFinding>();
    const std::vector<RowFinding> oldAfterEnd = std::move(afterEnd_);
    afterEnd_ = textAfterEndFindings(document);
    afterEndRow_ = afterEnd_.empty() ? 0 : afterEnd_.front().finding.line - 1;
    // No row differs, but the two separate notes can still have come or gone.
    if (same == oldCount && same == newCount)
        return wasEmpty != !wholeTemplate_.empty() || oldAfterEnd.size() != afterEnd_.size();

    const auto first = static_cast<std::ptrdiff_t>(same);
    const auto oldEnd = static_cast<std::ptrdiff_t>(oldCount - sameAtEnd);
    const auto newEnd = static_cast<std::ptrdiff_t>(newCount - sameAtEnd);
    // In the example of 10 rows becoming 12, rows 3 and 4 go, four blanks take their place, rows 3
    // to 6 are checked, and rows 7 to 11 are only renumbered. Both lists must be spliced alike,
    // since a row's index serves for both.
    texts_.erase(texts_.begin() + first, texts_.begin() + oldEnd);
    rows_.erase(rows_.begin() + first, rows_.begin() + oldEnd);
    texts_.insert(texts_.begin() + first, static_cast<std::size_t>(newEnd - first), QString());
    rows_.insert(rows_.begin() + first, static_cast<std::size_t>(newEnd - first), {});
    checkRows(document, first, newEnd);
    if (oldEnd != newEnd)
        for (std::size_t row = static_cast<std::size_t>(newEnd); row < newCount; ++row)
            renumber(rows_[row], static_cast<int>(row) + 1);
    return true;
}

void BoxFindings::checkRows(const MemoDocument& document, qsizetype from, qsizetype to)
{
    for (qsizetype row = from; row < to; ++row) {
        const auto at = static_cast<std::size_t>(row);
        // The stored text is what the next update compares with, so it has to be the very text
        // that was checked.
        texts_[at] = document.rowText(row);
        rows_[at] = checkTemplateRow(texts_[at], static_cast<int>(row) + 1, part_);
    }
}

// The pointers lead into the stored lists and do not outlive the next update.
std::vector<BoxFindings::Placed> BoxFindings::all() const
{
    std::vector<Placed> placed;
    for (const RowFinding& finding : wholeTemplate_)
        placed.push_back({0, &finding});
    for (std::size_t row = 0; row < rows_.size(); ++row)
        for (const RowFinding& finding : rows_[row])
            placed.push_back({static_cast<qsizetype>(row), &finding});
    for (const RowFinding& finding : afterEnd_)
        placed.push_back({afterEndRow_, &finding});
    return placed;
}

std::size_t BoxFindings::count(FindingLevel level) const
{
    // Asked after every keystroke: counted in place, without listing them first.
    const auto countIn = [level](const std::vector<RowFinding>& findings) {
        return static_cast<std::size_t>(
            std::count_if(findings.begin(), findings.end(),
                          [level](const RowFinding& f) { return f.finding.level == level; }));
    };
    std::size_t count = countIn(wholeTemplate_) + countIn(afterEnd_);
    for (const std::vector<RowFinding>& row : rows_)
        count += countIn(row);
    return count;
}

const RowFinding* BoxFindings::at(MemoPosition position) const
{
    if (position.row < 0 || static_cast<std::size_t>(position.row) >= rows_.size())
        return nullptr;
    // The end is exclusive: a finding at 4 of length 3 covers columns 4 to 6. Findings of length 0
    // never match here, which is why the two notes are tested separately below.
    for (const RowFinding& finding : rows_[static_cast<std::size_t>(position.row)])
        if (position.column >= finding.start && position.column < finding.start + finding.length)
            return &finding;
    if (position.row == 0 && !wholeTemplate_.empty())
        return &wholeTemplate_.front();
    if (position.row == afterEndRow_ && !afterEnd_.empty() &&
        position.column >= afterEnd_.front().start)
        return &afterEnd_.front();
    return nullptr;
}

std::optional<MemoPosition> BoxFindings::after(MemoPosition position) const
{
    // The comparison is strict, so asking from a finding's own start moves on to a later one
    // instead of returning the same place.
    for (const Placed& placed : all()) {
        const MemoPosition start{placed.row, placed.finding->start};
        if (position < start)
            return start;
    }
    return std::nullopt;
}

std::optional<MemoPosition> BoxFindings::before(MemoPosition position) const
{
    std::optional<MemoPosition> last;
    for (const Placed& placed : all()) {
        const MemoPosition start{placed.row, placed.finding->start};
        // The list is in order, so the search can stop at the first start that is not before the
        // position.
        if (!(start < position))
            break;
        last = start;
    }
    return last;
}
