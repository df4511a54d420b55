#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// A regular file opened for reading only. Every failure after the open raises EInOutError.
class InputFile
{
public:
    // An open that the caller tests in place: a missing file (or folder) gives nullopt and no
    // error; an existing file that cannot be opened, or is not a regular file, raises EInOutError.
    static std::optional<InputFile> tryOpen(const std::string& path);
    // An open whose failure is an I/O error.
    static InputFile open(const std::string& path);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    std::int64_t size() const;
    // Reads up to `capacity` bytes; 0 only at the end of the file.
    std::size_t read(char* buffer, std::size_t capacity);
    // Reads until `count` bytes or the end of the file; returns how many arrived.
    std::size_t readFully(char* buffer, std::size_t count);
    void close();

    const std::string& path() const { return path_; }

private:
    InputFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_ = -1;
    std::string path_;
};
