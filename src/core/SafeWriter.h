#pragma once

#include "OutputSink.h"

#include <string>
#include <sys/types.h>

// Writes a file completely under a temporary name in the same folder, then moves it over the old
// one, so a failure at any point leaves the old file whole and no temporary file behind. The new
// file keeps what it can of the old one (mode, group, owner, ACL entries, extended attributes); a
// symbolic link is followed and its target replaced. Where the folder cannot take a new file but
// the file itself is writable, it writes in place and puts the old bytes back if anything fails.
class SafeWriter : public OutputSink
{
public:
    enum class Target
    {
        DataFile,   // a file of the workspace: anything but a regular file is refused
        NamedByUser // an output the user chose: a character device or a FIFO is written directly
    };

    explicit SafeWriter(std::string path, Target target = Target::DataFile);
    ~SafeWriter() override; // without commit(): the old file stays as it was
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    void write(BytesView bytes) override;
    // Makes the new content the file's; every failure raises EInOutError.
    void commit();

private:
    enum class Mode
    {
        Replace,
        InPlace,
        Direct
    };

    void openDirect();
    bool createTemporary(mode_t mode);
    void openInPlace();
    void flushBuffer();
    void commitReplace();
    void commitInPlace();
    void restoreOldBytes() noexcept;
    void syncFolder();
    void discard() noexcept;
    [[noreturn]] void fail(int error);

    std::string shownPath_; // as the caller named it, for messages
    std::string path_;      // the file the links end at
    std::string tempPath_;  // empty unless replacing
    int tempTicket_ = -1;
    Mode mode_ = Mode::Replace;
    int fd_ = -1;
    int backupFd_ = -1; // the old bytes while writing in place
    off_t oldSize_ = 0;
    std::string buffer_;
    bool committed_ = false;
};
