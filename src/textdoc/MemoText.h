#pragma once

#include "core/Bytes.h"

#include <QString>
#include <QStringView>

#include <vector>

// A text box holds a file's lines as text, each line followed by a line break, as a file does,
// so that a box loaded and saved unchanged gives the same lines back, trailing empty lines
// included. A lone LF is an ordinary character of a line: the box shows it as this mark, never
// as a line break, and saving writes the LF byte back (for a mark typed or pasted too).
inline constexpr char16_t LoneLineFeedMark = u'\u240A';

// One line of a file (without its line end) as a box shows it.
QString memoRowOfLine(BytesView line);

// One row of a box (no line break in it) as the bytes it is saved as: marks back to LFs, characters
// Windows-1252 cannot hold as '?'; *holdable tells whether there were none.
Bytes memoLineOfRow(QString row, bool* holdable = nullptr);

// What breaks a row in text put into a box: '\n', CR (CR LF is one break), and the line and
// paragraph separators (Shift+Enter types one).
bool isMemoRowBreak(QChar unit);
// The rows of a text put into a box; one more than the breaks in it.
std::vector<QStringView> memoRowsOfText(QStringView text);
