#include "TemplateHighlighter.h"

#include "RowFindings.h"

#include "script/PlaceholderSpans.h"

#include "textdoc/MemoText.h"

#include <QColor>
#include <QTextCharFormat>

namespace {

QTextCharFormat formatFor(PlaceholderSpanKind kind)
{
    // Each pair reads at 4.5:1 or more on the box's own ground (docs/colours.md).
    const bool dark = MemoHighlighter::onDarkGround();
    QTextCharFormat format;
    switch (kind) {
    case PlaceholderSpanKind::Known:
        format.setForeground(dark ? QColor(120, 180, 255) : QColor(0, 80, 160));
        format.setFontWeight(QFont::Bold);
        break;
    case PlaceholderSpanKind::Unknown:
        format.setForeground(dark ? QColor(255, 200, 120) : QColor(140, 70, 0));
        format.setBackground(dark ? QColor(80, 55, 0) : QColor(255, 225, 150));
        break;
    case PlaceholderSpanKind::Unclosed:
        format = MemoHighlighter::errorFormat();
        break;
    }
    return format;
}

// One byte per UTF-16 unit, so positions carry over unchanged. Markers and known keys are
// ASCII; every other character only has to stay something that is neither. A lone LF's mark is
// the LF the script will read.
Bytes scanCopy(const QString& text)
{
    Bytes bytes(static_cast<std::size_t>(text.size()), '\x80');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(unit);
        else if (unit == LoneLineFeedMark)
            bytes[static_cast<std::size_t>(i)] = '\n';
    }
    return bytes;
}

} // namespace

QTextCharFormat TemplateHighlighter::findingFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(errorFormat().underlineColor());
    return format;
}

void TemplateHighlighter::highlightLine(const QString& line,
                                        QList<QTextLayout::FormatRange>& formats) const
{
    for (const PlaceholderSpan& span : placeholderSpans(scanCopy(line)))
        formats.append(
            {static_cast<int>(span.start), static_cast<int>(span.length), formatFor(span.kind)});
    // The line number plays no part in where a finding lies.
    for (const RowFinding& placed : checkTemplateRow(line, 1, part_))
        if (placed.length > 0)
            formats.append(
                {static_cast<int>(placed.start), static_cast<int>(placed.length), findingFormat()});
}
