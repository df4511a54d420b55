#pragma once

#include "core/Bytes.h"
#include "core/SafeWriter.h"

#include <QString>

#include <string>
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

// The lines (Windows-1252) as box text: each line followed by '\n', lone LFs as marks.
QString memoTextOfLines(const std::vector<Bytes>& lines);

// The box's lines: the pieces of its text between line breaks ('\n', the paragraph and the line
// separator), without an empty piece after a last break, marks turned back into LFs. Characters
// Windows-1252 cannot hold become '?'.
std::vector<Bytes> memoLinesOfText(const QString& text);

// Replaces the file with the lines of `text`, each followed by CR LF. Failures raise EInOutError
// and leave the old file whole.
void writeMemoFile(const QString& text, const std::string& path,
                   SafeWriter::Target target = SafeWriter::Target::DataFile);
