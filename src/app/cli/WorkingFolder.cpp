/*
 * Moves the process into the folder given with -C and words the tool's one-line file errors. Both
 * paths add refusedLinkSentence when a refused link caused the failure.
 */
#include "WorkingFolder.h"

#include "ShownName.h"
#include "Usage.h"

#include "core/PathWalk.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

std::string refusedLinkSentence(const std::string& link)
{
    // Starts with a space because it is appended to a finished sentence.
    return " The link " + quotedName(link) + " belongs to another user and was not followed.";
}

bool enterWorkingFolder(const std::optional<std::string>& directory, std::ostream& errors)
{
    if (!directory)
        return true;
    std::string refusedLink;
    const int error = changeToFolder(*directory, refusedLink);
    if (error == 0)
        return true;
    errors << MessagePrefix << "cannot change to directory " << quotedName(*directory) << ": ";
    // An empty refusedLink means an ordinary system error, told by its number; otherwise the fixed
    // access message comes before the link's name.
    if (refusedLink.empty())
        errors << std::strerror(error) << '\n';
    else
        errors << ioErrorMessage(iocode::AccessDenied) << refusedLinkSentence(refusedLink) << '\n';
    return false;
}

void reportIoError(const EInOutError& error, std::ostream& errors)
{
    errors << MessagePrefix;
    if (!error.FileName.empty())
        errors << shownName(error.FileName) << ": ";
    errors << ioErrorMessage(error.ErrorCode);
    if (!error.RefusedLink.empty())
        errors << refusedLinkSentence(error.RefusedLink);
    errors << '\n';
}
