#pragma once

#include "Bytes.h"
#include "InputFile.h"
#include "UnreadTail.h"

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
    // The next line whole. A line longer than the read buffer gets room for the rest of the file
    // at once, so it never holds more than the file does, and a file that cannot fit in memory
    // fails (std::bad_alloc) before it is read.
    Bytes readLine();

    // The next line in pieces, for lines of any length in little memory: each piece is a view
    // into the read buffer, valid until the next call on this reader; `last` marks the piece
    // that ends the line (it may be empty). A line begins with the call after a last piece.
    struct LinePiece
    {
        BytesView bytes;
        bool last;
    };
    LinePiece readLinePiece();

    // Once eof() is true: the bytes from the Ctrl-Z that ended the readable content to the
    // physical end, the Ctrl-Z included; empty at the physical end.
    Bytes readPastEnd();
    // The same, counted and not kept: what the Ctrl-Z left unread (past the Ctrl-Z itself); all
    // zero without one.
    UnreadTail countPastEnd();

    // Whether the last line read ended at a CR (not at a Ctrl-Z or the physical end).
    bool lastLineEndedByCr() const { return lastEndedByCr_; }

    void close() { file_.close(); }
    // The file's size now, which may differ from what is read if someone else changes it.
    std::int64_t size() const { return file_.size(); }

private:
    explicit TextReader(InputFile file);
    bool fill(); // false at the physical end
    void skipLineFeedAfterCr();
    void reserveForRestOfFile(Bytes& line, std::size_t firstPiece);

    InputFile file_;
    std::unique_ptr<char[]> buffer_; // left uninitialised: most files read are a few lines
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::int64_t readSoFar_ = 0;
    bool atPhysicalEnd_ = false;
    // A CR ended the last line: an LF right after it belongs to that line end. It is looked at
    // only when the next read needs it, so a piece handed out stays valid until then.
    bool crPending_ = false;
    bool lastEndedByCr_ = false;
};

// Every line of a text file, in order, or nothing when it cannot be opened. Lines read before a
// read failure are already in `lines` when the failure is raised. `afterCtrlZ`, when given,
// receives the bytes from a Ctrl-Z that ended the readable lines on (readPastEnd).
bool readAllLines(const std::string& path, std::vector<Bytes>& lines, Bytes* afterCtrlZ = nullptr);

// Replaces a text file with the lines, each followed by CR LF, and then `afterCtrlZ` as it is.
void writeAllLines(const std::string& path, const std::vector<Bytes>& lines,
                   BytesView afterCtrlZ = {});
