#pragma once

#include "CommandLine.h"

#include <iosfwd>

// The command-line companion's job: start-up in the working folder, then one "Script for all
// classes" into roravad_tmp.txt there, or into the output the options name. Returns the exit
// status; each failure is reported on `errors` as one line.
int runScriptCommand(const ScriptOptions& options, std::ostream& errors);
