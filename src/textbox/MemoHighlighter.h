#pragma once

#include <QList>
#include <QTextCharFormat>
#include <QTextLayout>

// Shows in a text box what the file will hold: a lone LF inside a line as its mark in a quiet
// colour, and characters Windows-1252 cannot hold (saved as "?") in the error colours.
// Subclasses add their own marks line by line.
class MemoHighlighter
{
public:
    virtual ~MemoHighlighter() = default;

    // The colours of text that will not be saved or read as it is shown.
    static QTextCharFormat errorFormat();
    // Whether the boxes draw light text on a dark ground, which the marks' colours follow.
    static bool onDarkGround();

    // The colours of one row of the box, which is one line of the file; later ranges win.
    QList<QTextLayout::FormatRange> formats(const QString& row) const;

protected:
    virtual void highlightLine(const QString& line, QList<QTextLayout::FormatRange>& formats) const;

private:
    static void markCharacters(const QString& line, QList<QTextLayout::FormatRange>& formats);
};
