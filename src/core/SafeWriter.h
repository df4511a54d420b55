#pragma once

#include "OutputSink.h"
#include "PathWalk.h"

#include <string>
#include <sys/types.h>

// Writes a file completely under a temporary name in the same folder, then moves it over the old
// one, so a failure at any point leaves the old file whole and no temporary file behind. The new
// file keeps the old one's owner, group, mode (less the set-id bits), ACL entries and extended
// attributes; a symbolic link is followed, as far as the folder that holds it trusts it, and its
// target replaced. Where the new file could not keep all of that (the saver does not own the old
// one), or the folder cannot take a new file, it writes in place: the old bytes are put back if
// anything fails, and no catchable signal ends the program half-way.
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

    void refuseFolderName();
    void openDirect(Target target);
    void openStandardOutput();
    bool createTemporary(mode_t mode);
    void openInPlace();
    void flushBuffer();
    void writeOut(BytesView bytes);
    void commitReplace();
    void closeWritten(int alsoHeld);
    void keepMetadata();
    void commitInPlace();
    int writeInPlace() noexcept;
    void restoreOldBytes() noexcept;
    void syncFolder();
    void discard() noexcept;
    [[noreturn]] void fail(int error);

    std::string shownPath_; // as the caller named it, for messages
    WalkedPath file_;       // the held folder and the name the links end at
    struct stat old_
    {
    };
    bool replacesOld_ = false;
    std::string tempName_; // empty unless replacing
    int tempTicket_ = -1;
    Mode mode_ = Mode::Replace;
    int fd_ = -1;
    int backupFd_ = -1; // the old bytes while writing in place
    off_t oldSize_ = 0;
    std::string buffer_;
    bool committed_ = false;
};
