#pragma once

#include <stdexcept>
#include <string>

// An input/output failure: the numeric code decides the text the error box shows.
class EInOutError : public std::runtime_error
{
public:
    EInOutError(int code, std::string fileName);

    int ErrorCode;
    std::string FileName; // as the system names it (UTF-8), empty when unknown
    // The file holds its new content already: only what came after (the folder's sync) failed.
    bool FileWritten = false;
    // Access was refused at a symbolic link of another user in a folder others may write: the
    // link's name as it was met on the way.
    std::string RefusedLink;
};

namespace iocode {
constexpr int UnmappedErrnoBase = 10000;
constexpr int FileNotFound = 2;
constexpr int InvalidFilename = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int OutOfMemory = 8; // Windows' number for it, as 1117 is for a device I/O error
constexpr int ReadBeyondEnd = 100;
constexpr int DiskFull = 101;
constexpr int InvalidNumericInput = 106;
} // namespace iocode

// "File not found" and so on; unnamed codes read "I/O error <code>".
std::string ioErrorText(int code);

// The text the error box shows: the code's text and a full stop.
std::string ioErrorMessage(int code);

// The code for a failed system call on `path`; `creating` tells that the call makes a new file.
// An errno the table does not name becomes UnmappedErrnoBase + errno, so it can never read as one
// of the named codes.
int ioCodeFromErrno(int error, const std::string& path, bool creating = false);

[[noreturn]] void throwIoError(int error, const std::string& path, bool creating = false);
