#pragma once

// The text box's text as a plain string, the way the tests check the document against it: the
// simplest model of what the box holds and saves.

#include "core/Bytes.h"
#include "core/SafeWriter.h"

#include <QString>

#include <string>
#include <vector>

namespace memoreference {

// The lines (Windows-1252) as box text: each line followed by '\n', lone LFs as marks.
QString textOfLines(const std::vector<Bytes>& lines);

// The box's lines: the pieces of its text between line breaks ('\n', the paragraph and the line
// separator), without an empty piece after a last break, marks turned back into LFs. Characters
// Windows-1252 cannot hold become '?'.
std::vector<Bytes> linesOfText(const QString& text);

// Replaces the file with the lines of `text`, each followed by CR LF. Failures raise EInOutError
// and leave the old file whole.
void writeFile(const QString& text, const std::string& path,
               SafeWriter::Target target = SafeWriter::Target::DataFile);

} // namespace memoreference
