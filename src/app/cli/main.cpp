// skillwright-script: writes the script of every class without opening a window.
#include "CheckCommand.h"
#include "CommandLine.h"
#include "ScriptCommand.h"
#include "Usage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// What --help and --version print; a failed write is reported, as GNU tools do.
int print(const std::string& text)
{
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::cerr << MessagePrefix << "write error: " << std::strerror(errno) << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments stay bytes: file names need not be text in the locale's encoding.
    const ParsedCommandLine parsed = parseCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
    if (!parsed.mistake.empty()) {
        std::cerr << MessagePrefix << parsed.mistake << '\n' << TryHelpLine;
        return 2;
    }
    switch (parsed.options.action) {
    case ScriptOptions::Action::ShowHelp:
        return print(helpText());
    case ScriptOptions::Action::ShowVersion:
        return print(versionText());
    case ScriptOptions::Action::Check:
        return runCheckCommand(parsed.options, std::cout, std::cerr);
    case ScriptOptions::Action::Run:
        break;
    }
    return runScriptCommand(parsed.options, std::cerr);
}
