/*
 * Finds the path under which a guide is opened, trying the current folder, then the installed
 * folders in order, and falling back to the bare name.
 */
#include "HelpFiles.h"

#include "core/Cp1252.h"

#include <QString>
#include <sys/stat.h>

namespace helpfiles {

namespace {

bool exists(const std::string& path)
{
    // lstat() does not follow links, so a link whose target is gone still counts as present.
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

std::vector<std::string> installedFolders()
{
    std::vector<std::string> folders{SKILLWRIGHT_INSTALLED_DOC_DIR};
    if (folders.front() != "/usr/share/doc/skillwright")
        folders.push_back("/usr/share/doc/skillwright");
    return folders;
}

Bytes fileToShow(const char* name, const std::vector<std::string>& installed)
{
    // A guide in the workspace is the workspace's, even one that cannot be read.
    if (exists(name))
        return name;
    for (const std::string& folder : installed) {
        const std::string path = folder + "/" + name;
        bool lossless = false;
        // A path that Windows-1252 cannot hold is passed over, as the converted bytes would name a
        // different file.
        const Bytes shown = cp1252::fromUnicode(QString::fromStdString(path), &lossless);
        if (exists(path) && lossless)
            return shown;
    }
    return name;
}

} // namespace helpfiles
