/*
 * Enters and names the process's current folder, reporting failure through the returned string.
 */
#include "WorkspaceFolder.h"

#include "core/PathWalk.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace workspacefolder {

std::string enter(const std::string& path)
{
    // An empty path gets the "no such file" text without reaching changeToFolder.
    if (path.empty())
        return std::strerror(ENOENT);
    std::string refusedLink;
    const int error = changeToFolder(path, refusedLink);
    return error == 0 ? std::string() : std::strerror(error);
}

std::string currentPath()
{
    std::error_code failure;
    // The error_code overload reports failure without throwing, so it can become an empty string.
    const std::filesystem::path here = std::filesystem::current_path(failure);
    return failure ? std::string() : here.native();
}

} // namespace workspacefolder
