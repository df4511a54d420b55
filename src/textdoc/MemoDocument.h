#pragma once

#include "core/Bytes.h"
#include "core/UnreadTail.h"

#include "MemoPosition.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MemoRows;
class MemoUndoHistory;
class MemoFileLoader;
class OutputSink;

// The text of a text box, as rows: each line of the files loaded into it, then the row after the
// last line break (empty unless typed into). The box's text is its rows joined by '\n', so a box
// loaded with "a" and "b" holds "a\nb\n".
//
// A file's bytes are read into memory once and each row keeps pointing into them until it is
// edited, so that a large file costs little more than its size and an unchanged row is saved
// straight from its bytes. Rows are Windows-1252; a lone LF inside a line is an ordinary
// character of it, shown as LoneLineFeedMark (MemoText.h) and saved as the LF byte.
class MemoDocument
{
public:
    MemoDocument();
    ~MemoDocument();
    MemoDocument(const MemoDocument&) = delete;
    MemoDocument& operator=(const MemoDocument&) = delete;

    qsizetype rowCount() const;
    // The row as shown: Windows-1252 decoded, lone LFs as their mark.
    QString rowText(qsizetype row) const;
    // Up to `count` units of rowText(row) from `column`, decoding only those.
    QString rowText(qsizetype row, qsizetype column, qsizetype count) const;
    // UTF-16 units of rowText(row), without building it.
    qsizetype rowLength(qsizetype row) const;
    // The whole text: rows joined by '\n'.
    QString text() const;
    // The text between two positions, rows joined by '\n'.
    QString text(MemoPosition from, MemoPosition to) const;

    // Replaces everything, as a box filled by the program; no undo step.
    void setText(const QString& text);
    // Appends the lines of a text file (a line ends at CR, one LF right after it belongs to the
    // line end, a lone LF is an ordinary character, byte 26 ends the content: what the script
    // reader reads). A box whose last row is not empty keeps it and the file's lines follow it.
    // A file that does not exist gives false and leaves the text as it was; a read failure raises
    // EInOutError once the lines read before it are in. No undo step: loading is not an edit.
    bool appendFile(const std::string& path);
    // The same in slices, so that a box can show a file's first lines while the rest is read:
    // beginAppendFile opens the file (false when it does not exist), then each continueAppendFile
    // reads up to `bytes` more and adds the lines completed, true once the file is all in. A
    // failure raises EInOutError with the lines read before it in, and ends the loading.
    bool beginAppendFile(const std::string& path);
    bool continueAppendFile(std::size_t bytes);
    bool isAppending() const;
    // Whether the file last appended grew or shrank while it was read: the rows hold what was
    // read, which is no version of the file.
    bool changedWhileAppending() const { return changedWhileLoading_; }
    // What a Ctrl-Z in the file last appended left unread; all zero when it had none. Saving
    // writes the rows only, so this is what a save leaves out of the file.
    UnreadTail unreadAfterAppendedFile() const { return unreadTail_; }

    // Replaces the text between two positions (from <= to) with `text`, in which '\n', CR LF,
    // CR, U+2028 and U+2029 each break a row. One undo step, merged with the previous one when
    // both are of the same kind and this one carries on where that one stopped: typing at its
    // end, as a person types a word; a Backspace just before what the last one took away; a
    // Delete at the same place again.
    MemoChange replace(MemoPosition from, MemoPosition to, const QString& text,
                       MemoEditKind kind = MemoEditKind::Other);
    // The next edit starts an undo step of its own even when it continues a run (the caret was
    // moved).
    void closeUndoStep();
    bool canUndo() const;
    bool canRedo() const;
    MemoChange undo(); // cursor: the end of the restored text
    MemoChange redo(); // cursor: the end of the text put back
    // Every change to the text, loads included, raises it.
    std::uint64_t revision() const;

    // The rows, each followed by CR LF; an empty last row is not written, so an empty box gives
    // nothing. Characters Windows-1252 cannot hold are written as '?'.
    void write(OutputSink& out) const;
    // Replaces a file of the workspace with those bytes. Failures raise EInOutError and leave the
    // old file whole.
    void save(const std::string& path) const;

    // Offsets into text(), for screen readers and input methods.
    qsizetype characterCount() const;
    qsizetype offsetOf(MemoPosition position) const;
    MemoPosition positionAt(qsizetype offset) const; // clamped into the text

    // The position clamped into the text, and never between the two halves of a surrogate pair.
    MemoPosition clamped(MemoPosition position) const;
    MemoPosition end() const;

private:
    std::unique_ptr<MemoRows> rows_;
    std::unique_ptr<MemoUndoHistory> history_;
    std::uint64_t revision_ = 0;
    std::unique_ptr<MemoFileLoader> loading_;
    bool changedWhileLoading_ = false;
    UnreadTail unreadTail_;
};
