#include "TemporaryFiles.h"

#include "WriteTarget.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace temporaryfiles {

namespace {

// A fixed table the signal handler can walk without locks or allocation.
constexpr int Slots = 64;
char slotPaths[Slots][PATH_MAX];
std::atomic<bool> slotTaken[Slots];
std::atomic<bool> slotListed[Slots];

const int CleanedSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};

void removeListed(int signalNumber)
{
    for (int i = 0; i < Slots; ++i)
        if (slotListed[i].load())
            ::unlink(slotPaths[i]);
    // The default action ends the program as the signal meant to, with the status it gives.
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);
}

void installCleanupOnce()
{
    static const bool installed = [] {
        for (const int signalNumber : CleanedSignals) {
            struct sigaction current
            {
            };
            // A signal the parent chose to ignore (nohup, a shell's SIGPIPE policy) stays ignored.
            if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
                continue;
            struct sigaction cleanup
            {
            };
            cleanup.sa_handler = removeListed;
            sigemptyset(&cleanup.sa_mask);
            for (const int other : CleanedSignals)
                sigaddset(&cleanup.sa_mask, other);
            ::sigaction(signalNumber, &cleanup, nullptr);
        }
        return true;
    }();
    (void)installed;
}

std::string currentFolder()
{
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder) != nullptr ? std::string(folder) : std::string();
}

std::string absolutePath(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return path;
    return currentFolder() + '/' + path;
}

// Killed runs' leftovers are looked for once per file and run: a command that saves one file
// many times (deleting every class) must not list the folder each time.
bool firstLookAt(const std::string& path)
{
    static std::set<std::string> seen;
    return seen.insert(absolutePath(path)).second;
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The part after "<name>.": "<pid>-<hex>-<n>.tmp"; the process id, or 0 when it does not match.
pid_t processOfSuffix(const std::string& suffix)
{
    unsigned long pid = 0;
    unsigned long long ticks = 0;
    unsigned counter = 0;
    int consumed = 0;
    if (std::sscanf(suffix.c_str(), "%lu-%llx-%u.tmp%n", &pid, &ticks, &counter, &consumed) != 3 ||
        static_cast<std::size_t>(consumed) != suffix.size() || pid == 0 || pid > INT_MAX)
        return 0;
    return static_cast<pid_t>(pid);
}

// Whether `entry` is a temporary of `name`: the name, or as much of it as fitted, then the suffix.
pid_t processOfTemporary(const std::string& entry, const std::string& name)
{
    const std::size_t dot = entry.find('.', std::min(entry.size(), std::size_t(1)));
    for (std::size_t at = dot; at != std::string::npos; at = entry.find('.', at + 1)) {
        const std::string stem = entry.substr(0, at);
        const bool fullName = stem == name;
        const bool cutName = entry.size() == NAME_MAX && name.compare(0, stem.size(), stem) == 0;
        if (!fullName && !cutName)
            continue;
        if (const pid_t pid = processOfSuffix(entry.substr(at + 1)))
            return pid;
    }
    return 0;
}

bool processIsGone(pid_t pid)
{
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

std::string nameFor(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[64];
    const int suffixLength =
        std::snprintf(suffix, sizeof suffix, ".%d-%llx-%u.tmp", static_cast<int>(::getpid()),
                      static_cast<unsigned long long>(ticks) & 0xFFFFFFu, counter++);
    // A file name near the system's limit must not fail for its longer temporary name: the
    // temporary name keeps only as much of it as fits.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t room = NAME_MAX - static_cast<std::size_t>(suffixLength);
    const std::size_t nameLength = std::min(path.size() - nameStart, room);
    return path.substr(0, nameStart + nameLength) + suffix;
}

int track(const std::string& path)
{
    installCleanupOnce();
    // The handler must find the file even after the current folder changed.
    const std::string absolute = absolutePath(path);
    if (absolute.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < Slots; ++i) {
        bool expected = false;
        if (!slotTaken[i].compare_exchange_strong(expected, true))
            continue;
        std::memcpy(slotPaths[i], absolute.c_str(), absolute.size() + 1);
        slotListed[i].store(true);
        return i;
    }
    return -1; // more saves at once than slots: this one is not cleaned up by a signal
}

void untrack(int ticket)
{
    if (ticket < 0 || ticket >= Slots)
        return;
    slotListed[ticket].store(false);
    slotTaken[ticket].store(false);
}

void removeStale(const std::string& path)
{
    if (!firstLookAt(path))
        return;
    const std::string folder = writetarget::folderOf(path);
    const std::string name = baseName(path);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return; // a folder that cannot be listed keeps its leftovers; the save goes on
    const int folderFd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t owner = processOfTemporary(entry->d_name, name);
        if (owner != 0 && processIsGone(owner))
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(listing);
}

} // namespace temporaryfiles
