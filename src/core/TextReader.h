#pragma once

#include "Bytes.h"
#include "InputFile.h"

#include <memory>
#include <optional>
#include <vector>

// Reads a text file line by line: a line ends at CR (one LF right after it belongs to the line
// end), a lone LF is an ordinary character, byte 26 ends the readable content, and reading past
// the end gives empty lines.
class TextReader
{
public:
    static std::optional<TextReader> tryOpen(const std::string& path);
    static TextReader open(const std::string& path);

    bool eof();
    Bytes readLine();
    void close() { file_.close(); }

private:
    explicit TextReader(InputFile file);
    bool fill(); // false at the physical end

    InputFile file_;
    std::unique_ptr<char[]> buffer_; // left uninitialised: most files read are a few lines
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool atPhysicalEnd_ = false;
};

// Every line of a text file, in order, or nothing when it cannot be opened. Lines read before a
// read failure are already in `lines` when the failure is raised.
bool readAllLines(const std::string& path, std::vector<Bytes>& lines);

// Replaces a text file with the lines, each followed by CR LF.
void writeAllLines(const std::string& path, const std::vector<Bytes>& lines);
