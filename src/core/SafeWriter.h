#pragma once

#include "OutputSink.h"

#include <string>

// Writes a file completely under a temporary name in the same folder, then moves it over the old
// one, so a failure at any point leaves the old file whole and no temporary file behind. Where the
// folder cannot take a new file but the file itself is writable, it writes in place.
class SafeWriter : public OutputSink
{
public:
    explicit SafeWriter(std::string path);
    ~SafeWriter() override; // without commit(): the old file stays as it was
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    void write(BytesView bytes) override;
    // Makes the new content the file's; every failure raises EInOutError.
    void commit();

private:
    void flushBuffer();
    void discard() noexcept;
    [[noreturn]] void fail(int error);

    std::string path_;
    std::string tempPath_; // empty when writing in place
    int fd_ = -1;
    std::string buffer_;
    bool committed_ = false;
};
