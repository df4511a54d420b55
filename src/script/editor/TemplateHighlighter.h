#pragma once

#include <QSyntaxHighlighter>

// Shows in a template box how each placeholder will be read when the script is generated. A
// block of the box is a line of the template file.
class TemplateHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit TemplateHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};
