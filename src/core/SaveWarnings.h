#pragma once

#include <string>
#include <vector>

// What a save did not manage although the file was written: an owner, a group, ACL entries or
// attributes the new file could not be given. The save succeeds; the command that ran it tells
// the person once, after it ends.
namespace savewarnings {

struct Warning
{
    std::string fileName; // as the save was told it
    std::string notKept;  // "its group could not be kept: I/O error 1117"

    // "<file> was written, but its group could not be kept: I/O error 1117."
    std::string sentence(const std::string& shownFileName) const
    {
        return shownFileName + " was written, but " + notKept + ".";
    }
};

void add(Warning warning);
// The warnings since the last call, oldest first.
std::vector<Warning> take();

} // namespace savewarnings
