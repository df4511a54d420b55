#include "MemoReference.h"

#include "core/Cp1252.h"
#include "textdoc/MemoText.h"

namespace memoreference {

QString textOfLines(const std::vector<Bytes>& lines)
{
    QString text;
    for (const Bytes& line : lines) {
        const qsizetype start = text.size();
        text += cp1252::toUnicode(line);
        // The reader ends every line at its CR: an LF left inside is a lone one.
        for (qsizetype i = start; i < text.size(); ++i)
            if (text[i] == QLatin1Char('\n'))
                text[i] = QChar(LoneLineFeedMark);
        text += QLatin1Char('\n');
    }
    return text;
}

namespace {

// The box's text never holds a CR: every row break in it is one of these.
bool isLineBreak(QChar unit)
{
    return unit == QLatin1Char('\n') || unit == QChar::ParagraphSeparator ||
           unit == QChar::LineSeparator;
}

template <class Take> void forEachLine(const QString& text, Take take)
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

std::vector<Bytes> linesOfText(const QString& text)
{
    std::vector<Bytes> lines;
    forEachLine(text, [&lines](Bytes line) { lines.push_back(std::move(line)); });
    return lines;
}

void writeFile(const QString& text, const std::string& path, SafeWriter::Target target)
{
    SafeWriter out(path, target);
    forEachLine(text, [&out](const Bytes& line) { out.writeLine(line); });
    out.commit();
}

} // namespace memoreference
