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
    row.replace(QChar(LoneLineFeedMark), QLatin1Char('\n'));
    return cp1252::fromUnicode(row, holdable);
}

QString memoTextOfLines(const std::vector<Bytes>& lines)
{
    std::size_t size = 0;
    for (const Bytes& line : lines)
        size += line.size() + 1;
    QString text;
    text.reserve(static_cast<qsizetype>(size));
    for (const Bytes& line : lines) {
        const qsizetype start = text.size();
        text += cp1252::toUnicode(line);
        // The reader ends every line at its CR: an LF left inside is a lone one.
        QChar* unit = text.data() + start;
        for (QChar* end = text.data() + text.size(); unit != end; ++unit)
            if (*unit == QLatin1Char('\n'))
                *unit = QChar(LoneLineFeedMark);
        text += QLatin1Char('\n');
    }
    return text;
}

namespace {

bool isLineBreak(QChar unit)
{
    // Shift+Enter puts a line separator into the box; it breaks a line too.
    return unit == QLatin1Char('\n') || unit == QChar::ParagraphSeparator ||
           unit == QChar::LineSeparator;
}

// Hands each line of the box's text to `take` as the bytes it is saved as, one at a time, so a
// save never holds a second copy of the whole text.
template <class Take> void forEachMemoLine(const QString& text, Take take)
{
    const qsizetype size = text.size();
    for (qsizetype start = 0; start < size;) {
        qsizetype end = start;
        while (end < size && !isLineBreak(text[end]))
            ++end;
        take(memoLineOfRow(text.mid(start, end - start)));
        start = end + 1;
    }
}

} // namespace

std::vector<Bytes> memoLinesOfText(const QString& text)
{
    std::vector<Bytes> lines;
    forEachMemoLine(text, [&lines](Bytes line) { lines.push_back(std::move(line)); });
    return lines;
}

void writeMemoFile(const QString& text, const std::string& path, SafeWriter::Target target)
{
    SafeWriter out(path, target);
    forEachMemoLine(text, [&out](const Bytes& line) { out.writeLine(line); });
    out.commit();
}
