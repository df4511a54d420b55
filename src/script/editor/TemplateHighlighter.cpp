#include "TemplateHighlighter.h"

#include "script/PlaceholderSpans.h"

#include <QColor>
#include <QTextCharFormat>

namespace {

QTextCharFormat formatFor(PlaceholderSpanKind kind)
{
    QTextCharFormat format;
    switch (kind) {
    case PlaceholderSpanKind::Known:
        format.setForeground(QColor(0, 80, 160));
        format.setFontWeight(QFont::Bold);
        break;
    case PlaceholderSpanKind::Unknown:
        format.setForeground(QColor(140, 70, 0));
        format.setBackground(QColor(255, 225, 150));
        break;
    case PlaceholderSpanKind::Unclosed:
        format.setForeground(QColor(170, 0, 0));
        format.setBackground(QColor(255, 200, 200));
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(QColor(200, 0, 0));
        break;
    }
    return format;
}

// One byte per UTF-16 unit, so positions carry over unchanged. Markers and known keys are
// ASCII; every other character only has to stay something that is neither.
Bytes scanCopy(const QString& text)
{
    Bytes bytes(static_cast<std::size_t>(text.size()), '\x80');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(unit);
    }
    return bytes;
}

} // namespace

TemplateHighlighter::TemplateHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void TemplateHighlighter::highlightBlock(const QString& text)
{
    // A line separator (Shift+Enter) within a block is a line break in the saved file.
    qsizetype lineStart = 0;
    for (const QString& line : text.split(QChar::LineSeparator)) {
        for (const PlaceholderSpan& span : placeholderSpans(scanCopy(line)))
            setFormat(static_cast<int>(lineStart + static_cast<qsizetype>(span.start)),
                      static_cast<int>(span.length), formatFor(span.kind));
        lineStart += line.size() + 1;
    }
}
