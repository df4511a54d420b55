#pragma once

#include <iosfwd>
#include <string>

// The command-line companion's job: start-up in the working folder, then one "Script for all
// classes" into `outputFile` ("-" for standard output). Returns the exit status; failures are
// reported on `errors` as one line.
int runScriptCommand(const std::string& outputFile, std::ostream& errors);
