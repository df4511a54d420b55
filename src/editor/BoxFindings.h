#pragma once

#include "RowFindings.h"

#include "textdoc/MemoDocument.h"

#include <optional>
#include <vector>

// The findings of one template box, kept up to date as the box is edited: after an edit only the
// rows whose text changed are checked again, the rows before and after them keep their findings
// (renumbered when rows came or went).
class BoxFindings
{
public:
    explicit BoxFindings(TemplatePart part) : part_(part) {}

    // Brings the findings in line with the box's text; true when they changed. `edited`, when
    // known, names the rows an edit replaced, and only those are looked at.
    bool update(const MemoDocument& document, std::optional<MemoChange> edited = std::nullopt);

    struct Placed
    {
        qsizetype row;
        const RowFinding* finding;
    };
    // Every finding, rows in order and left to right within a row.
    std::vector<Placed> all() const;
    std::size_t count(FindingLevel level) const;
    // The finding drawn at a position (the first one that covers it), or null.
    const RowFinding* at(MemoPosition position) const;
    // Where the first finding after (or the last one before) a position starts.
    std::optional<MemoPosition> after(MemoPosition position) const;
    std::optional<MemoPosition> before(MemoPosition position) const;

private:
    // Rows unchanged at the top and, not overlapping them, at the bottom.
    std::pair<std::size_t, std::size_t> unchangedRows(const MemoDocument& document,
                                                      std::optional<MemoChange> edited) const;
    void checkRows(const MemoDocument& document, qsizetype from, qsizetype to);

    TemplatePart part_;
    std::vector<QString> texts_;
    std::vector<std::vector<RowFinding>> rows_;
    std::vector<RowFinding> wholeTemplate_; // the note on an empty template
    // At the end of the text: what a Ctrl-Z in the file left unloaded, which OK leaves out.
    std::vector<RowFinding> afterEnd_;
    qsizetype afterEndRow_ = 0;
};
