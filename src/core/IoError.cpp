/*
 * Turns a failed system call's errno into an EInOutError: ioCodeFromErrno picks the numeric code,
 * and the exception's constructor derives the message from that code. The path goes into FileName
 * and not into the message.
 */
#include "IoError.h"

#include <cerrno>
#include <sys/stat.h>

EInOutError::EInOutError(int code, std::string fileName)
    : std::runtime_error(ioErrorMessage(code)), ErrorCode(code), FileName(std::move(fileName))
{
}

std::string ioErrorText(int code)
{
    switch (code) {
    case iocode::FileNotFound:
        return "File not found";
    case iocode::InvalidFilename:
        return "Invalid filename";
    case iocode::TooManyOpenFiles:
        return "Too many open files";
    case iocode::AccessDenied:
        return "File access denied";
    case iocode::OutOfMemory:
        return "Out of memory";
    case iocode::ReadBeyondEnd:
        return "Read beyond end of file";
    case iocode::DiskFull:
        return "Disk full";
    case iocode::InvalidNumericInput:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

std::string ioErrorMessage(int code)
{
    return ioErrorText(code) + ".";
}

namespace {

// A path without a slash lies in the working folder, which is taken to exist. For "/x" the slash
// is at 0 and the folder is "/", since the substring would be empty.
bool folderOfExists(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info
    {
    };
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Windows' number for a device I/O error. EIO is 5 here, which would read as "File access
// denied".
constexpr int DeviceIoError = 1117;

} // namespace

int ioCodeFromErrno(int error, const std::string& path, bool creating)
{
    switch (error) {
    case ENOENT:
        // ENOENT alone does not tell whether the file or its folder is missing, so the folder is
        // looked up: "a/b" gives 2 if "a" is a folder, otherwise 3. When creating, the code is 3
        // without a lookup.
        if (creating || !folderOfExists(path))
            return iocode::InvalidFilename;
        return iocode::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return iocode::InvalidFilename;
    case EMFILE:
    case ENFILE:
        return iocode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return iocode::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return iocode::DiskFull;
    case EIO:
        return DeviceIoError;
    case ENOMEM:
        return iocode::OutOfMemory;
    default:
        // EINVAL, 22 on Linux, becomes 10022 and reads "I/O error 10022."
        return iocode::UnmappedErrnoBase + error;
    }
}

void throwIoError(int error, const std::string& path, bool creating)
{
    throw EInOutError(ioCodeFromErrno(error, path, creating), path);
}
