/*
 * Converts between a memo file's lines of Windows-1252 bytes and the one string a text box edits,
 * and loads and saves files through that conversion. A lone LF inside a line becomes
 * LoneLineFeedMark on the way in and an LF again on the way out, so it is not taken for a line
 * end.
 */
#include "MemoText.h"

#include "core/Cp1252.h"
#include "core/IoError.h"
#include "core/TextReader.h"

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

std::vector<Bytes> memoLinesOfText(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n')); // Shift+Enter breaks a line too
    std::vector<Bytes> lines;
    qsizetype start = 0;
    // A final "\n" opens no further line: "a\nb\n" and "a\nb" both give two lines, "a\n\n" gives
    // "a" and an empty one, and an empty text gives none.
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        // Must follow the split, or the restored LF would cut its line in two.
        line.replace(QChar(LoneLineFeedMark), QLatin1Char('\n'));
        lines.push_back(cp1252::fromUnicode(line));
        start = end + 1;
    }
    return lines;
}

bool appendMemoFile(const std::string& path, QString& text)
{
    std::vector<Bytes> lines;
    try {
        if (!readAllLines(path, lines))
            return false;
    } catch (const EInOutError&) {
        // What was read before the failure still reaches the text, and the caller gets the
        // exception as well.
        text += memoTextOfLines(lines);
        throw;
    }
    text += memoTextOfLines(lines);
    return true;
}

void writeMemoFile(const QString& text, const std::string& path, SafeWriter::Target target)
{
    writeAllLines(path, memoLinesOfText(text), target);
}
