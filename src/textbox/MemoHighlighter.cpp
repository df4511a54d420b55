#include "MemoHighlighter.h"

#include "textdoc/MemoText.h"

#include "core/Cp1252.h"

#include <QColor>

QTextCharFormat MemoHighlighter::errorFormat()
{
    QTextCharFormat format;
    format.setForeground(QColor(170, 0, 0));
    format.setBackground(QColor(255, 200, 200));
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(QColor(200, 0, 0));
    return format;
}

QList<QTextLayout::FormatRange> MemoHighlighter::formats(const QString& row) const
{
    QList<QTextLayout::FormatRange> formats;
    highlightLine(row, formats);
    markCharacters(row, formats);
    return formats;
}

void MemoHighlighter::highlightLine(const QString&, QList<QTextLayout::FormatRange>&) const {}

void MemoHighlighter::markCharacters(const QString& line, QList<QTextLayout::FormatRange>& formats)
{
    const qsizetype size = line.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(line.constData());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80)
            continue;
        if (unit == LoneLineFeedMark) {
            QTextCharFormat quiet;
            quiet.setForeground(QColor(150, 150, 150));
            formats.append({static_cast<int>(i), 1, quiet});
        } else if (!cp1252::canHold(unit)) {
            // A character outside the basic plane is two units and one "?".
            const bool pair =
                QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]);
            formats.append({static_cast<int>(i), pair ? 2 : 1, errorFormat()});
            i += pair ? 1 : 0;
        }
    }
}
