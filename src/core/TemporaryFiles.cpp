#include "TemporaryFiles.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace temporaryfiles {

namespace {

// A fixed table the signal handler can walk without locks or allocation.
constexpr int Slots = 64;
int slotFolders[Slots];
char slotNames[Slots][PATH_MAX];
std::atomic<bool> slotTaken[Slots];
std::atomic<bool> slotListed[Slots];

// Signals whose default action ends the program.
const int CleanedSignals[] = {SIGTERM, SIGINT,  SIGHUP,    SIGQUIT, SIGPIPE, SIGALRM,
                              SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

std::atomic<int> inPlaceWrites{0};
std::atomic<int> deferredSignal{0};

void endProgram(int signalNumber)
{
    for (int i = 0; i < Slots; ++i)
        if (slotListed[i].load())
            ::unlinkat(slotFolders[i], slotNames[i], 0);
    // The default action ends the program as the signal meant to, with the status it gives.
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::raise(signalNumber);
    // Outside a handler the signal may be blocked on this thread; inside one it arrives on return.
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

void onSignal(int signalNumber)
{
    if (inPlaceWrites.load() > 0) {
        deferredSignal.store(signalNumber);
        return;
    }
    endProgram(signalNumber);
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
            cleanup.sa_handler = onSignal;
            cleanup.sa_flags = SA_RESTART;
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

// The folder's name as the system holds it now; only a key for the look below.
std::string folderName(int folder)
{
    if (folder == AT_FDCWD)
        return currentFolder();
    char name[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t length = ::readlink(link.c_str(), name, sizeof name);
    return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

// Killed runs' leftovers are looked for once per file and run: a command that saves one file
// many times (deleting every class) must not list the folder each time.
bool firstLookAt(int folder, const std::string& name)
{
    static std::set<std::string> seen;
    return seen.insert(folderName(folder) + '/' + name).second;
}

// Digits of `base` from `at`, as our own formatting writes them: no sign, no blank, no leading
// zero, at most `most`. Returns where they end, or npos.
std::size_t skipNumber(const std::string& text, std::size_t at, bool hex, std::size_t most)
{
    std::size_t end = at;
    while (end < text.size() && end - at < most &&
           (std::isdigit(static_cast<unsigned char>(text[end])) ||
            (hex && text[end] >= 'a' && text[end] <= 'f')))
        ++end;
    if (end == at || (text[at] == '0' && end - at > 1))
        return std::string::npos;
    return end;
}

// "<pid>-<hex>-<n>.tmp", exactly as nameFor writes it.
bool isOurSuffix(const std::string& suffix)
{
    std::size_t at = skipNumber(suffix, 0, false, 10);
    if (at == std::string::npos || (at == 1 && suffix[0] == '0') || suffix.compare(at, 1, "-") != 0)
        return false;
    at = skipNumber(suffix, at + 1, true, 6);
    if (at == std::string::npos || suffix.compare(at, 1, "-") != 0)
        return false;
    at = skipNumber(suffix, at + 1, false, 10);
    return at != std::string::npos && suffix.compare(at, std::string::npos, ".tmp") == 0;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A regular file of the caller, still under this name.
bool isOursStill(int folder, const char* entry, const struct stat& held)
{
    struct stat named
    {
    };
    return S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
           ::fstatat(folder, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, held);
}

// Removes `entry` only when it is a regular file of ours whose lock nobody holds.
void removeIfDead(int folder, const char* entry)
{
    struct stat info
    {
    };
    if (::fstatat(folder, entry, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
        return;
    const int fd = ::openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    // Locked and looked at again: a name swapped in between is left alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 &&
        isOursStill(folder, entry, info))
        ::unlinkat(folder, entry, 0);
    ::close(fd);
}

// A temporary we made but could not lock goes at once: left behind, nobody could tell it from a
// live one. A lock held already is a cleanup that took the new file for a dead one: another name
// is needed. Any other failure (a file system without locks) is the save's, with its own errno:
// without the lock a second save could remove the live temporary, so the save does not go on.
int refuseUnlocked(int folder, const std::string& temporary, int fd)
{
    const int error = errno;
    struct stat held
    {
    };
    if (::fstat(fd, &held) == 0 && isOursStill(folder, temporary.c_str(), held))
        ::unlinkat(folder, temporary.c_str(), 0);
    ::close(fd);
    errno = error == EWOULDBLOCK ? EEXIST : error;
    return -1;
}

} // namespace

std::string nameFor(const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[64];
    const int suffixLength =
        std::snprintf(suffix, sizeof suffix, ".%d-%llx-%u.tmp", static_cast<int>(::getpid()),
                      static_cast<unsigned long long>(ticks) & 0xFFFFFFu, counter++);
    // A file name near the system's limit must not fail for its longer temporary name: the
    // temporary name keeps only as much of it as fits.
    const std::size_t room = NAME_MAX - static_cast<std::size_t>(suffixLength);
    return name.substr(0, std::min(name.size(), room)) + suffix;
}

bool isTemporaryOf(const std::string& entry, const std::string& name)
{
    for (std::size_t dot = entry.find('.'); dot != std::string::npos;
         dot = entry.find('.', dot + 1)) {
        const std::string suffix = entry.substr(dot + 1);
        if (!isOurSuffix(suffix))
            continue;
        const std::size_t room = NAME_MAX - (suffix.size() + 1);
        return entry.compare(0, dot, name, 0, std::min(name.size(), room)) == 0 &&
               dot == std::min(name.size(), room);
    }
    return false;
}

int createLocked(int folder, const std::string& temporary, mode_t mode)
{
    int fd;
    do {
        fd = ::openat(folder, temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return refuseUnlocked(folder, temporary, fd);
    struct stat held
    {
    };
    // Between the create and the lock a cleanup may have taken the file for a dead one and
    // removed it: then the name is no longer this file, and another is made.
    if (::fstat(fd, &held) != 0 || !isOursStill(folder, temporary.c_str(), held)) {
        ::close(fd);
        errno = EEXIST;
        return -1;
    }
    return fd;
}

int track(int folder, const std::string& temporary)
{
    installCleanupOnce();
    // The handler must find the file even after the current folder changed.
    const std::string name = folder == AT_FDCWD && (temporary.empty() || temporary[0] != '/')
                                 ? currentFolder() + '/' + temporary
                                 : temporary;
    if (name.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < Slots; ++i) {
        bool expected = false;
        if (!slotTaken[i].compare_exchange_strong(expected, true))
            continue;
        slotFolders[i] = folder;
        std::memcpy(slotNames[i], name.c_str(), name.size() + 1);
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

void removeStale(int folder, const std::string& name)
{
    if (!firstLookAt(folder, name))
        return;
    const int listingFd = ::openat(folder, ".", O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY);
    DIR* listing = listingFd < 0 ? nullptr : ::fdopendir(listingFd);
    if (listing == nullptr) {
        if (listingFd >= 0)
            ::close(listingFd);
        return; // a folder that cannot be listed keeps its leftovers; the save goes on
    }
    while (const dirent* entry = ::readdir(listing))
        if (isTemporaryOf(entry->d_name, name))
            removeIfDead(folder, entry->d_name);
    ::closedir(listing);
}

void beginInPlaceWrite()
{
    installCleanupOnce();
    ++inPlaceWrites;
}

void endInPlaceWrite()
{
    if (--inPlaceWrites > 0)
        return;
    if (const int signalNumber = deferredSignal.exchange(0))
        endProgram(signalNumber);
}

} // namespace temporaryfiles
