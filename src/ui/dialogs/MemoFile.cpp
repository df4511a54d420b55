#include "MemoFile.h"

#include "core/Cp1252.h"
#include "core/IoError.h"
#include "core/SafeWriter.h"
#include "core/TextReader.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// One edit for the whole file: a long script would otherwise be laid out once per line.
void appendText(QPlainTextEdit& memo, const QString& lines)
{
    if (lines.isEmpty())
        return;
    QTextCursor cursor(memo.document());
    cursor.movePosition(QTextCursor::End);
    if (!cursor.atBlockStart())
        cursor.insertBlock(); // the box's last line had no line break yet
    cursor.insertText(lines);
}

// The blocks' own text: QTextDocument::toPlainText() would turn no-break spaces into blanks.
QStringList memoLines(const QPlainTextEdit& memo)
{
    QString text;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        if (block != memo.document()->begin())
            text += QLatin1Char('\n');
        text += block.text();
    }
    text.replace(QChar::LineSeparator, QLatin1Char('\n')); // Shift+Enter breaks a line too
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void LoadMemoFile(QPlainTextEdit& memo, const std::string& path)
{
    auto reader = TextReader::tryOpen(path);
    if (!reader)
        return;
    QString lines;
    try {
        while (!reader->eof()) {
            lines += cp1252::toUnicode(reader->readLine());
            lines += QLatin1Char('\n');
        }
        reader->close();
    } catch (const EInOutError&) {
        appendText(memo, lines);
        throw;
    }
    appendText(memo, lines);
}

void SaveMemoFile(const QPlainTextEdit& memo, const std::string& path, SafeWriter::Target target)
{
    const QStringList lines = memoLines(memo);
    SafeWriter out(path, target);
    for (const QString& line : lines)
        out.writeLine(cp1252::fromUnicode(line));
    out.commit();
}
