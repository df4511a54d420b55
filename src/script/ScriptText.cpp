/*
 * Gathers text and writes it to the sink at each line end, or earlier when the slice is full and
 * more bytes are waiting.
 */
#include "ScriptText.h"

#include <algorithm>

void ScriptText::appendLong(const char* bytes, std::size_t count)
{
    while (count > 0) {
        if (text_.size() == SliceSize)
            handOn();
        const std::size_t taken = std::min(count, SliceSize - text_.size());
        text_.append(bytes, taken);
        bytes += taken;
        count -= taken;
    }
}

void ScriptText::handOn()
{
    out_.write(text_);
    text_.clear();
}

void ScriptText::endLine()
{
    text_ += "\r\n";
    handOn();
}
