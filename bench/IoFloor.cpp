// skillwright-bench-floor: the least a script run must do with the disk, done with bare system
// calls: open, read to the end and close every file of the list in order, then write and sync a
// file of the given size. scripts/bench times it beside cat, whose own work per file (advice to
// the kernel, a fresh 128 KiB buffer) makes it a loose floor.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

char buffer[1 << 16];

bool readWhole(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
    }
    ::close(fd);
    return got == 0;
}

bool writeSized(int fd, long long bytes)
{
    std::memset(buffer, 0, sizeof buffer);
    while (bytes > 0) {
        const size_t chunk = bytes < static_cast<long long>(sizeof buffer)
                                 ? static_cast<size_t>(bytes)
                                 : sizeof buffer;
        const ssize_t wrote = ::write(fd, buffer, chunk);
        if (wrote <= 0) {
            ::close(fd);
            return false;
        }
        bytes -= wrote;
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: skillwright-bench-floor DIR READ-LIST BYTES OUTPUT\n");
        return 2;
    }
    // Both named from where the tool was started.
    std::ifstream list(argv[2]);
    const int output = ::open(argv[4], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!list || output < 0 || ::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "skillwright-bench-floor: %s\n", std::strerror(errno));
        return 2;
    }
    std::string path;
    while (std::getline(list, path)) {
        if (!readWhole(path)) {
            std::fprintf(stderr, "skillwright-bench-floor: cannot read %s\n", path.c_str());
            return 1;
        }
    }
    if (!writeSized(output, std::atoll(argv[3]))) {
        std::fprintf(stderr, "skillwright-bench-floor: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
