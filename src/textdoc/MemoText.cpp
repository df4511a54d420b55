/*
 * Turns Windows-1252 lines into rows and back, and cuts text put into a box into rows. A lone LF
 * is carried as the mark while in a row.
 */
#include "MemoText.h"

#include "core/Cp1252.h"

QString memoRowOfLine(BytesView line)
{
    QString row = cp1252::toUnicode(line);
    // The reader ends every line at its CR: an LF left inside is a lone one.
    if (line.find('\n') != BytesView::npos)
        row.replace(QLatin1Char('\n'), QChar(LoneLineFeedMark));
    return row;
}

Bytes memoLineOfRow(QString row, bool* holdable)
{
    // Must come before the conversion: Windows-1252 has no such mark, so it would be saved as '?'.
    row.replace(QChar(LoneLineFeedMark), QLatin1Char('\n'));
    return cp1252::fromUnicode(row, holdable);
}

bool isMemoRowBreak(QChar unit)
{
    return unit == QLatin1Char('\n') || unit == QLatin1Char('\r') || unit == QChar::LineSeparator ||
           unit == QChar::ParagraphSeparator;
}

std::vector<QStringView> memoRowsOfText(QStringView text)
{
    std::vector<QStringView> rows;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isMemoRowBreak(text[i]))
            continue;
        rows.push_back(text.mid(start, i - start));
        // In "a\r\nb" the CR at 1 ends "a", the LF is skipped and the next row starts at 3.
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Added even when empty, so there is a last row to take: "a\n" gives "a" and "".
    rows.push_back(text.mid(start));
    return rows;
}
