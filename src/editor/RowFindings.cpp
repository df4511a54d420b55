/*
 * Checks a row in the byte form it is saved in, then moves each finding from byte columns to the
 * UTF-16 units of the row on screen. The table that savedBytesOf fills links the two forms.
 */
#include "RowFindings.h"

#include "core/Cp1252.h"
#include "textdoc/MemoText.h"

namespace {

// The row's saved bytes, and for each byte the unit it came from. A character outside the
// basic plane is two units and one '?'.
Bytes savedBytesOf(const QString& row, std::vector<qsizetype>& unitOfByte)
{
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(row.size()));
    unitOfByte.clear();
    unitOfByte.reserve(static_cast<std::size_t>(row.size()) + 1);
    for (qsizetype i = 0; i < row.size(); ++i) {
        const char16_t unit = row.at(i).unicode();
        // Every branch below adds exactly one byte, so one entry per pass keeps the table in step
        // with the bytes.
        unitOfByte.push_back(i);
        if (unit < 0x80) {
            bytes += static_cast<char>(unit);
        } else if (unit == LoneLineFeedMark) {
            bytes += '\n';
        } else if (cp1252::canHold(unit)) {
            bytes += cp1252::fromUnicode(QString(QChar(unit)));
        } else {
            bytes += '?';
            if (QChar::isHighSurrogate(unit) && i + 1 < row.size() &&
                QChar::isLowSurrogate(row.at(i + 1).unicode()))
                ++i;
        }
    }
    // Lets a finding that reaches the last byte look up its end.
    unitOfByte.push_back(row.size()); // the end of the line
    return bytes;
}

} // namespace

std::vector<RowFinding> checkTemplateRow(const QString& row, int lineNumber, TemplatePart part)
{
    std::vector<qsizetype> unitOfByte;
    const Bytes line = savedBytesOf(row, unitOfByte);
    std::vector<TemplateFinding> findings;
    checkTemplateLine(line, lineNumber, part, findings);
    std::vector<RowFinding> placed;
    placed.reserve(findings.size());
    for (TemplateFinding& finding : findings) {
        // Columns count from 1. If a two-unit character stands between "a" and "b", the bytes are
        // "a?b" and the table is 0, 1, 3, 4: a finding at column 2 of length 1 starts at unit 1
        // and covers 2 units.
        const auto first = static_cast<std::size_t>(finding.column - 1);
        const auto end = first + static_cast<std::size_t>(finding.length);
        const qsizetype start = unitOfByte[first];
        placed.push_back({start, unitOfByte[end] - start, std::move(finding)});
    }
    return placed;
}
