#pragma once

#include "core/SafeWriter.h"

#include <string>

class QPlainTextEdit;

// The text box holds a file's lines each followed by a line break, as a file does, so that a
// box loaded and saved unchanged gives the same lines back, trailing empty lines included.
// Paths are file names as the system spells them (UTF-8).

// Appends the lines of a text file (Windows-1252) to the box. A file that does not exist leaves
// the box as it was, silently; one that cannot be read raises EInOutError, after the open once
// the lines read before the failure are in the box.
void LoadMemoFile(QPlainTextEdit& memo, const std::string& path);

// Replaces the file with the box's lines, each followed by CR LF. A line break at the very end
// of the text adds no empty line, so an empty box gives an empty file. Failures raise
// EInOutError and leave the old file whole.
void SaveMemoFile(const QPlainTextEdit& memo, const std::string& path,
                  SafeWriter::Target target = SafeWriter::Target::DataFile);
