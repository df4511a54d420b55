#pragma once

#include "script/TemplateCheck.h"
#include "textbox/MemoHighlighter.h"

// Shows in a template box how each placeholder will be read when the script is generated, on top
// of the marks every text box has, and underlines each finding of the template check in the
// error colour over those marks.
class TemplateHighlighter : public MemoHighlighter
{
public:
    explicit TemplateHighlighter(TemplatePart part) : part_(part) {}

    // Only the wavy line: merged over the placeholder's own colours, which stay readable.
    static QTextCharFormat findingFormat();

protected:
    void highlightLine(const QString& line,
                       QList<QTextLayout::FormatRange>& formats) const override;

private:
    TemplatePart part_;
};
