#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Shows in a text box what the file will hold: a lone LF inside a line as its mark in a quiet
// colour, and characters Windows-1252 cannot hold (saved as "?") in the error colours.
// Subclasses add their own marks line by line.
class MemoHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit MemoHighlighter(QTextDocument* document);

    // The colours of text that will not be saved or read as it is shown.
    static QTextCharFormat errorFormat();

protected:
    void highlightBlock(const QString& text) final;
    // One line of the file, at `start` in the block: a block holds several when Shift+Enter
    // broke it.
    virtual void highlightLine(const QString& line, int start);

private:
    void markCharacters(const QString& text);
};
