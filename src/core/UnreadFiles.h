#pragma once

#include "IoError.h"

#include <string>

// Files whose loading failed in this run. Such a file's content is unknown, so writing back what
// memory holds instead (an empty or partial class list, say) would destroy it: it is not written
// again until a later load succeeds. Paths are taken relative to the current folder at the time
// of the call.
namespace unreadfiles {

void remember(const std::string& path, const EInOutError& failure);
void forget(const std::string& path);
// Raises the remembered failure again when `path` could not be read.
void ensureWritable(const std::string& path);

} // namespace unreadfiles
