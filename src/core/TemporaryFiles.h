#pragma once

#include <string>
#include <sys/types.h>

// The temporary files of safe replaces: "<name>.<pid>-<hex>-<n>.tmp" beside the file they will
// replace. A live save holds a lock on its temporary from before anyone could act on the name, so
// a cleanup can tell it from a dead one by the lock alone. While one exists it is listed here, so
// that a signal that ends the program removes it before the program goes.
namespace temporaryfiles {

// A fresh temporary name (no folder) for replacing the file `name` of the same folder.
std::string nameFor(const std::string& name);

// Whether `entry` is exactly a name nameFor(`name`) can give: any other name is not ours.
bool isTemporaryOf(const std::string& entry, const std::string& name);

// Creates `temporary` in `folder` (a handle, or AT_FDCWD) for writing, locked for as long as the
// handle stays open. -1 with errno on failure; EEXIST means another name is needed.
int createLocked(int folder, const std::string& temporary, mode_t mode);

// Lists a temporary file; the returned ticket unlists it. Listing starts the signal cleanup.
int track(int folder, const std::string& temporary);
void untrack(int ticket);

// Removes the temporaries of `name`'s pattern in `folder` that are regular files of the caller
// whose lock nobody holds: what a kill that no handler can catch left behind. Looks once per file
// and run.
void removeStale(int folder, const std::string& name);

// While a file is written in place, a signal that would end the program waits: the file must hold
// the old bytes or the new, never a mixture. The writer ends the program afterwards (the deferred
// signal is raised again by endInPlaceWrite).
void beginInPlaceWrite();
void endInPlaceWrite();

} // namespace temporaryfiles
