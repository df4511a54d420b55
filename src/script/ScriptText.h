#pragma once

#include "core/OutputSink.h"

// Expanded text on its way to the output: gathered so that a line of the usual size reaches the
// output in one piece, but handed on in slices once it grows past the slice size, so that a line
// (or a value) of any length costs no more memory than one slice.
class ScriptText
{
public:
    static constexpr std::size_t SliceSize = 1 << 16;

    explicit ScriptText(OutputSink& out) : out_(out) { text_.reserve(SliceSize); }

    void append(const char* bytes, std::size_t count)
    {
        if (text_.size() + count <= SliceSize)
            text_.append(bytes, count);
        else
            appendLong(bytes, count);
    }
    // The line being gathered, for an expansion that writes straight into it when its bytes fit.
    bool fits(std::size_t count) const { return text_.size() + count <= SliceSize; }
    Bytes& gathered() { return text_; }

    void endLine();

private:
    void appendLong(const char* bytes, std::size_t count);
    void handOn();

    OutputSink& out_;
    Bytes text_;
};
