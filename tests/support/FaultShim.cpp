// Preloaded into a child process (LD_PRELOAD) to make one system call fail for real, as a full
// disk or a refused rename would, while every other call goes through untouched. Root ignores
// permission bits, so this is how the tests reach the failure paths of the file layer.
//
//   SKILLWRIGHT_FAULT_CALL    write, fsync, close or rename (renameat too)
//   SKILLWRIGHT_FAULT_NTH     which matching call fails, counted from 1 (default 1)
//   SKILLWRIGHT_FAULT_ERRNO   the errno it fails with, as a number
//   SKILLWRIGHT_FAULT_PATH    only calls on a file whose path contains this text count
//   SKILLWRIGHT_FAULT_REPORT  a file that gets one line when the failure has been injected
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Plan
{
    const char* call = nullptr;
    long nth = 1;
    int error = EIO;
    const char* pathPart = nullptr;
    const char* report = nullptr;
};

const Plan& plan()
{
    static const Plan p = [] {
        Plan q;
        q.call = std::getenv("SKILLWRIGHT_FAULT_CALL");
        if (const char* nth = std::getenv("SKILLWRIGHT_FAULT_NTH"))
            q.nth = std::strtol(nth, nullptr, 10);
        if (const char* error = std::getenv("SKILLWRIGHT_FAULT_ERRNO"))
            q.error = static_cast<int>(std::strtol(error, nullptr, 10));
        q.pathPart = std::getenv("SKILLWRIGHT_FAULT_PATH");
        q.report = std::getenv("SKILLWRIGHT_FAULT_REPORT");
        return q;
    }();
    return p;
}

thread_local bool busy = false; // the shim's own calls are never counted
std::atomic<long> seen{0};

template <typename F> F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool pathMatches(const char* path)
{
    const char* part = plan().pathPart;
    return part == nullptr || (path != nullptr && std::strstr(path, part) != nullptr);
}

bool fdMatches(int fd)
{
    if (plan().pathPart == nullptr)
        return true;
    char link[64];
    char target[PATH_MAX + 1];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, PATH_MAX);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return pathMatches(target);
}

void report(const char* call, const char* what)
{
    if (plan().report == nullptr)
        return;
    using WriteFn = ssize_t (*)(int, const void*, size_t);
    static const auto realWrite = real<WriteFn>("write");
    const int fd = ::open(plan().report, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[PATH_MAX + 64];
    const int n = std::snprintf(line, sizeof line, "%s %d %s\n", call, plan().error, what);
    if (n > 0)
        realWrite(fd, line, static_cast<size_t>(n));
    ::close(fd);
}

// True when this call is the one to fail; `matches` says whether the call counts at all.
bool shouldFail(const char* call, bool (*matches)(const void*), const void* arg, const char* what)
{
    if (busy || plan().call == nullptr || std::strcmp(plan().call, call) != 0)
        return false;
    busy = true;
    bool fail = false;
    if (matches(arg))
        fail = ++seen == plan().nth;
    if (fail)
        report(call, what);
    busy = false;
    return fail;
}

bool fdArgMatches(const void* arg)
{
    return fdMatches(*static_cast<const int*>(arg));
}

bool pathArgMatches(const void* arg)
{
    const char* const* paths = static_cast<const char* const*>(arg);
    return pathMatches(paths[0]) || pathMatches(paths[1]);
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t count)
{
    using Fn = ssize_t (*)(int, const void*, size_t);
    static const auto next = real<Fn>("write");
    if (shouldFail("write", fdArgMatches, &fd, "fd")) {
        errno = plan().error;
        return -1;
    }
    return next(fd, data, count);
}

int fsync(int fd)
{
    using Fn = int (*)(int);
    static const auto next = real<Fn>("fsync");
    if (shouldFail("fsync", fdArgMatches, &fd, "fd")) {
        errno = plan().error;
        return -1;
    }
    return next(fd);
}

int close(int fd)
{
    using Fn = int (*)(int);
    static const auto next = real<Fn>("close");
    if (shouldFail("close", fdArgMatches, &fd, "fd")) {
        next(fd); // the descriptor is gone either way, as after a real failed close
        errno = plan().error;
        return -1;
    }
    return next(fd);
}

int rename(const char* from, const char* to)
{
    using Fn = int (*)(const char*, const char*);
    static const auto next = real<Fn>("rename");
    const char* paths[2] = {from, to};
    if (shouldFail("rename", pathArgMatches, paths, to)) {
        errno = plan().error;
        return -1;
    }
    return next(from, to);
}

// The same move within held folders; counted and failed as "rename".
int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    using Fn = int (*)(int, const char*, int, const char*);
    static const auto next = real<Fn>("renameat");
    const char* paths[2] = {from, to};
    if (shouldFail("rename", pathArgMatches, paths, to)) {
        errno = plan().error;
        return -1;
    }
    return next(fromFolder, from, toFolder, to);
}

} // extern "C"
