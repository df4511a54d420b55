#pragma once

#include "core/SafeWriter.h"

#include <string>

class MemoBox;

// The memo file routines on a text box; how a box's rows map to a file's lines is said by
// textdoc/MemoDocument.

// Appends the lines of a text file (Windows-1252) to the box. A file that does not exist leaves
// the box as it was, silently; one that cannot be read raises EInOutError, after the open once
// the lines read before the failure are in the box.
void loadMemoFile(MemoBox& memo, const std::string& path);

// Replaces the file with the box's lines, each followed by CR LF. A line break at the very end
// of the text adds no empty line, so an empty box gives an empty file. Failures raise
// EInOutError and leave the old file whole. A box still loading a file reads the rest first.
void saveMemoFile(MemoBox& memo, const std::string& path,
                  SafeWriter::Target target = SafeWriter::Target::DataFile);
