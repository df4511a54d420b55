/*
 * Splits a file into lines through one fixed buffer, and loads or saves whole files as vectors of
 * lines. Reads of content go through fill(), which refills the buffer only once its bytes are used
 * up, so pos_ and end_ are shared by line reading and the reads past a Ctrl-Z. readLine() joins
 * what readLinePiece() finds; saving goes through SafeWriter instead.
 */
#include "TextReader.h"

#include "SafeWriter.h"

#include <algorithm>
#include <new>

namespace {
constexpr char CtrlZ = 26;
constexpr std::size_t BufferSize = 1 << 16;
} // namespace

TextReader::TextReader(InputFile file) : file_(std::move(file)), buffer_(new char[BufferSize]) {}

std::optional<TextReader> TextReader::tryOpen(const std::string& path)
{
    auto file = InputFile::tryOpen(path);
    if (!file)
        return std::nullopt;
    return TextReader(std::move(*file));
}

TextReader TextReader::open(const std::string& path)
{
    return TextReader(InputFile::open(path));
}

bool TextReader::fill()
{
    if (pos_ < end_)
        return true;
    if (atPhysicalEnd_)
        return false;
    pos_ = 0;
    end_ = file_.read(buffer_.get(), BufferSize);
    readSoFar_ += static_cast<std::int64_t>(end_);
    // A read of zero bytes is remembered as the physical end, so the file is not asked again.
    atPhysicalEnd_ = end_ == 0;
    return !atPhysicalEnd_;
}

void TextReader::skipLineFeedAfterCr()
{
    if (!crPending_)
        return;
    // Cleared before fill(), which may overwrite the buffer: a CR can be its last byte and the LF
    // the first of the next load.
    crPending_ = false;
    if (fill() && buffer_[pos_] == '\n')
        ++pos_;
}

bool TextReader::eof()
{
    skipLineFeedAfterCr();
    return !fill() || buffer_[pos_] == CtrlZ;
}

TextReader::LinePiece TextReader::readLinePiece()
{
    skipLineFeedAfterCr();
    if (!fill()) {
        lastEndedByCr_ = false;
        return {BytesView(), true};
    }
    const char* begin = buffer_.get() + pos_;
    const char* limit = buffer_.get() + end_;
    const char* stop = begin;
    while (stop < limit && *stop != '\r' && *stop != CtrlZ)
        ++stop;
    const BytesView piece(begin, static_cast<std::size_t>(stop - begin));
    pos_ += piece.size();
    // The line may go on in the next load. If the file ends here instead, the next call returns an
    // empty last piece.
    if (stop == limit)
        return {piece, false};
    lastEndedByCr_ = *stop == '\r';
    if (lastEndedByCr_) {
        ++pos_;
        crPending_ = true;
    } // a Ctrl-Z stays unread: the file ends here for every later read
    return {piece, true};
}

Bytes TextReader::readPastEnd()
{
    Bytes rest;
    while (fill()) {
        rest.append(buffer_.get() + pos_, end_ - pos_);
        pos_ = end_;
    }
    return rest;
}

UnreadTail TextReader::countPastEnd()
{
    // eof() is also true at the physical end; fill() tells the two apart, so only a Ctrl-Z is
    // stepped over.
    if (!eof() || !fill())
        return {};
    ++pos_; // the Ctrl-Z itself
    UnreadTailCounter tail;
    while (fill()) {
        tail.add(BytesView(buffer_.get() + pos_, end_ - pos_));
        pos_ = end_;
    }
    return tail.result();
}

void TextReader::reserveForRestOfFile(Bytes& line, std::size_t firstPiece)
{
    // The first piece is already in readSoFar_. With 200000 bytes and a first piece of 65536,
    // 134464 are unread and 200000 get reserved.
    const std::int64_t unread = file_.size() - readSoFar_;
    if (unread <= 0)
        return;
    // A size no string can have is memory we do not have, not a different failure.
    if (static_cast<std::uint64_t>(unread) > line.max_size() - firstPiece)
        throw std::bad_alloc();
    line.reserve(firstPiece + static_cast<std::size_t>(unread));
}

Bytes TextReader::readLine()
{
    Bytes line;
    for (bool first = true;; first = false) {
        const LinePiece piece = readLinePiece();
        if (first && !piece.last)
            reserveForRestOfFile(line, piece.bytes.size());
        line.append(piece.bytes);
        if (piece.last)
            break;
    }
    // Room made for the rest of the file that later lines will take: given back, so that many
    // long lines kept together do not each hold address space for the rest of the file.
    constexpr std::size_t MuchRoom = 1 << 20;
    // An 8 MiB line may keep up to 2 MiB spare; lines under 4 MiB may keep 1 MiB.
    if (line.capacity() - line.size() > std::max(MuchRoom, line.size() / 4))
        line.shrink_to_fit();
    return line;
}

bool readAllLines(const std::string& path, std::vector<Bytes>& lines, Bytes* afterCtrlZ)
{
    if (afterCtrlZ)
        afterCtrlZ->clear();
    auto reader = TextReader::tryOpen(path);
    if (!reader)
        return false;
    while (!reader->eof())
        lines.push_back(reader->readLine());
    // The loop ended with eof() true, as readPastEnd() requires.
    if (afterCtrlZ)
        *afterCtrlZ = reader->readPastEnd();
    reader->close();
    return true;
}

void writeAllLines(const std::string& path, const std::vector<Bytes>& lines, BytesView afterCtrlZ)
{
    SafeWriter out(path);
    for (const Bytes& line : lines)
        out.writeLine(line);
    out.write(afterCtrlZ);
    // Must come last: an exception from an earlier write skips it, and the old file stays.
    out.commit();
}
