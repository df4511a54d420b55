#pragma once

#include "Bytes.h"

// Where generated text goes: a file replaced safely, or a stream.
class OutputSink
{
public:
    virtual ~OutputSink() = default;
    virtual void write(BytesView bytes) = 0;
    void writeLine(BytesView line)
    {
        write(line);
        write("\r\n");
    }
};
