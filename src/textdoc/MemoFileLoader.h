#pragma once

#include "MemoRows.h"
#include "core/InputFile.h"
#include "core/UnreadTail.h"

#include <memory>
#include <string>

// A text file read into a document's rows in slices, so that a box can show the first lines
// while the rest is read. A line ends at CR, one LF right after it belongs to the line end, a
// lone LF is an ordinary character and byte 26 ends the content: what the script reader reads.
class MemoFileLoader
{
public:
    // Opens the file and makes room for it in the rows' store; null when it does not exist.
    static std::unique_ptr<MemoFileLoader> open(const std::string& path, MemoRows& rows);

    // Reads up to `bytes` more into the rows and adds the lines completed; true once the file is
    // all in. A failure raises EInOutError with the lines read before it in, and ends the reading.
    bool readMore(MemoRows& rows, std::size_t bytes);
    // Whether the file grew or shrank while it was read (known once it is all in): the rows
    // then hold what was read, which is no version of the file.
    bool changedWhileRead() const { return changed_; }
    // What a Ctrl-Z left unread (known once the file is all in); all zero without one.
    UnreadTail unreadAfterCtrlZ() const { return unread_; }

private:
    MemoFileLoader(InputFile file, std::size_t next, std::int64_t size);

    InputFile file_;
    std::size_t start_;    // where the file's bytes start in the store
    std::size_t next_;     // where the bytes not yet in rows start in the store
    std::size_t read_ = 0; // bytes of the content read so far
    std::int64_t sizeAtOpen_;
    bool changed_ = false;
    UnreadTail unread_;
};
