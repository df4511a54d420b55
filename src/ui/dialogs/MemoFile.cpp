#include "MemoFile.h"

#include "ui/dialogs/model/MemoText.h"

#include "core/IoError.h"

#include <QPlainTextEdit>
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
QString memoText(const QPlainTextEdit& memo)
{
    QString text;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        if (block != memo.document()->begin())
            text += QLatin1Char('\n');
        text += block.text();
    }
    return text;
}

} // namespace

void LoadMemoFile(QPlainTextEdit& memo, const std::string& path)
{
    QString lines;
    try {
        appendMemoFile(path, lines);
    } catch (const EInOutError&) {
        appendText(memo, lines);
        throw;
    }
    appendText(memo, lines);
}

void SaveMemoFile(const QPlainTextEdit& memo, const std::string& path, SafeWriter::Target target)
{
    writeMemoFile(memoText(memo), path, target);
}
