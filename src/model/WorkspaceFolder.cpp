#include "WorkspaceFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace workspacefolder {

std::string enter(const std::string& path)
{
    if (path.empty())
        return std::strerror(ENOENT);
    if (::chdir(path.c_str()) != 0)
        return std::strerror(errno);
    return {};
}

std::string currentPath()
{
    std::error_code failure;
    const std::filesystem::path here = std::filesystem::current_path(failure);
    return failure ? std::string() : here.native();
}

std::string currentName()
{
    const std::filesystem::path here(currentPath());
    const std::string name = here.filename().native();
    return name.empty() ? here.native() : name;
}

} // namespace workspacefolder
