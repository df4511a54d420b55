#include "TextReader.h"

#include "SafeWriter.h"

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
    atPhysicalEnd_ = end_ == 0;
    return !atPhysicalEnd_;
}

bool TextReader::eof()
{
    return !fill() || buffer_[pos_] == CtrlZ;
}

Bytes TextReader::readLine()
{
    Bytes line;
    while (fill()) {
        const char* begin = buffer_.get() + pos_;
        const char* stop = begin;
        const char* limit = buffer_.get() + end_;
        while (stop < limit && *stop != '\r' && *stop != CtrlZ)
            ++stop;
        line.append(begin, stop);
        pos_ += static_cast<std::size_t>(stop - begin);
        if (stop == limit)
            continue;
        if (*stop == CtrlZ)
            return line; // stays unread: the file ends here for every later read
        ++pos_;          // the CR
        if (fill() && buffer_[pos_] == '\n')
            ++pos_;
        return line;
    }
    return line;
}

bool readAllLines(const std::string& path, std::vector<Bytes>& lines)
{
    auto reader = TextReader::tryOpen(path);
    if (!reader)
        return false;
    while (!reader->eof())
        lines.push_back(reader->readLine());
    reader->close();
    return true;
}

void writeAllLines(const std::string& path, const std::vector<Bytes>& lines)
{
    SafeWriter out(path);
    for (const Bytes& line : lines)
        out.writeLine(line);
    out.commit();
}
