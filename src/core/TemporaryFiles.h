#pragma once

#include <string>

// The temporary files of safe replaces: "<name>.<pid>-<hex>-<n>.tmp" beside the file they will
// replace. While one exists it is listed here, so that a signal that ends the program (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT, SIGPIPE) removes it before the program goes.
namespace temporaryfiles {

// A fresh temporary name for replacing `path`, in the same folder.
std::string nameFor(const std::string& path);

// Lists a temporary file; the returned ticket unlists it. Listing starts the signal cleanup.
int track(const std::string& path);
void untrack(int ticket);

// Removes the temporaries of `path`'s pattern whose process (the id in the name) no longer runs:
// what a kill that no handler can catch left behind. Looks once per file and run.
void removeStale(const std::string& path);

} // namespace temporaryfiles
