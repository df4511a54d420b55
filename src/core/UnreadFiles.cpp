/*
 * Keeps one process-wide map from a file's absolute path to the error its load raised. A load
 * calls remember or forget, and a save calls ensureWritable first, which throws the stored error.
 */
#include "UnreadFiles.h"

#include <climits>
#include <map>
#include <unistd.h>

namespace unreadfiles {

namespace {

std::map<std::string, EInOutError>& failures()
{
    static std::map<std::string, EInOutError> instance;
    return instance;
}

// The same file stays the same key after the current folder changes.
std::string absolute(const std::string& path)
{
    // No links or ".." are resolved: in "/work", "a.txt" becomes "/work/a.txt", while "./a.txt"
    // gets another key.
    if (!path.empty() && path.front() == '/')
        return path;
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr)
        return path;
    return std::string(folder) + '/' + path;
}

} // namespace

void remember(const std::string& path, const EInOutError& failure)
{
    failures().insert_or_assign(absolute(path), failure);
}

void forget(const std::string& path)
{
    failures().erase(absolute(path));
}

void ensureWritable(const std::string& path)
{
    const auto found = failures().find(absolute(path));
    if (found != failures().end())
        throw found->second;
}

} // namespace unreadfiles
