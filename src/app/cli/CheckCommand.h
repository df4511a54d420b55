#pragma once

#include "CommandLine.h"

#include <iosfwd>

// Exit statuses of --check beyond 0 (clean, or notes only), 1 (a template could not be read)
// and 2 (a wrong command line or a folder that cannot be entered).
inline constexpr int CheckFoundWarnings = 3;

// skillwright-script --check: the nine templates of the working folder (or -C DIR) read as the
// script run reads them, every finding written to `out`, each template that cannot be read
// reported on `errors` in the script run's words. Writes no file. Returns the exit status.
int runCheckCommand(const ScriptOptions& options, std::ostream& out, std::ostream& errors);
