/*
 * Colours a text document block by block in two passes: first the hook for subclasses, called once
 * per line of the block, then the character marks, which therefore win where both touch the same
 * character. The grey mark changes only the text colour of the format the hook left, while the
 * error format replaces it whole.
 */
#include "MemoHighlighter.h"

#include "model/MemoText.h"

#include "core/Cp1252.h"

#include <QColor>

MemoHighlighter::MemoHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

QTextCharFormat MemoHighlighter::errorFormat()
{
    QTextCharFormat format;
    format.setForeground(QColor(170, 0, 0));
    format.setBackground(QColor(255, 200, 200));
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(QColor(200, 0, 0));
    return format;
}

void MemoHighlighter::highlightBlock(const QString& text)
{
    if (!text.contains(QChar::LineSeparator)) {
        highlightLine(text, 0);
    } else {
        int lineStart = 0;
        for (const QString& line : text.split(QChar::LineSeparator)) {
            highlightLine(line, lineStart);
            // Starts count from the block's beginning, and the 1 is the separator: "ab",
            // separator, "cd" gives 0 and 3.
            lineStart += static_cast<int>(line.size()) + 1;
        }
    }
    markCharacters(text);
}

void MemoHighlighter::highlightLine(const QString&, int) {}

void MemoHighlighter::markCharacters(const QString& text)
{
    const int size = static_cast<int>(text.size());
    for (int i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        // ASCII is the same in Windows-1252, and a separator becomes a line break when saved, not
        // a "?".
        if (unit < 0x80 || unit == QChar::LineSeparator)
            continue;
        if (unit == LoneLineFeedMark) {
            QTextCharFormat quiet = format(i);
            quiet.setForeground(QColor(150, 150, 150));
            setFormat(i, 1, quiet);
        } else if (!cp1252::canHold(unit)) {
            // A character outside the basic plane is two units and one "?".
            const bool pair = QChar::isHighSurrogate(unit) && i + 1 < size &&
                              QChar::isLowSurrogate(text.at(i + 1).unicode());
            setFormat(i, pair ? 2 : 1, errorFormat());
            // The loop's own step passes the first half of a pair; this one skips the second,
            // which would otherwise be judged again by itself.
            i += pair ? 1 : 0;
        }
    }
}
