#pragma once

#include "textbox/MemoHighlighter.h"

// Shows in a template box how each placeholder will be read when the script is generated, on top
// of the marks every text box has.
class TemplateHighlighter : public MemoHighlighter
{
protected:
    void highlightLine(const QString& line,
                       QList<QTextLayout::FormatRange>& formats) const override;
};
