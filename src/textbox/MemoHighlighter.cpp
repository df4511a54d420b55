/*
 * Builds the colour ranges of one row from its text alone. The virtual hook adds a subclass's
 * ranges first, then a scan of the UTF-16 units adds those for line feed marks and characters that
 * cannot be saved, so these win where both cover the same text.
 */
#include "MemoHighlighter.h"

#include "PaletteTone.h"

#include "textdoc/MemoText.h"

#include "core/Cp1252.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

bool MemoHighlighter::onDarkGround()
{
    // The palette is read at each call, so formats made earlier keep their old colours when it
    // changes.
    const QPalette palette = QGuiApplication::palette();
    return isDarkerThan(palette.color(QPalette::Base), palette.color(QPalette::Text));
}

QTextCharFormat MemoHighlighter::errorFormat()
{
    // Each pair reads at 4.5:1 or more (docs/colours.md).
    const bool dark = onDarkGround();
    QTextCharFormat format;
    format.setForeground(dark ? QColor(255, 170, 170) : QColor(170, 0, 0));
    format.setBackground(dark ? QColor(90, 20, 20) : QColor(255, 200, 200));
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(dark ? QColor(255, 100, 100) : QColor(200, 0, 0));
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
            quiet.setForeground(onDarkGround() ? QColor(160, 160, 160) : QColor(112, 112, 112));
            formats.append({static_cast<int>(i), 1, quiet});
        } else if (!cp1252::canHold(unit)) {
            // A character outside the basic plane is two units and one "?".
            const bool pair =
                QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]);
            // A pair at index 4 gives the range {4, 2} and the scan goes on at 6; without the skip
            // its low half would be marked a second time. Half a pair on its own gets a range of
            // one unit.
            formats.append({static_cast<int>(i), pair ? 2 : 1, errorFormat()});
            i += pair ? 1 : 0;
        }
    }
}
