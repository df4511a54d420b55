#include "WorkingFolder.h"

#include "ShownName.h"
#include "Usage.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

bool enterWorkingFolder(const std::optional<std::string>& directory, std::ostream& errors)
{
    if (!directory || ::chdir(directory->c_str()) == 0)
        return true;
    errors << MessagePrefix << "cannot change to directory " << quotedName(*directory) << ": "
           << std::strerror(errno) << '\n';
    return false;
}

void reportIoError(const EInOutError& error, std::ostream& errors)
{
    errors << MessagePrefix;
    if (!error.FileName.empty())
        errors << shownName(error.FileName) << ": ";
    errors << ioErrorMessage(error.ErrorCode) << '\n';
}
