#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks for. Names stay the bytes that were typed: the system takes file
// names as bytes, and they need not be text in any encoding.
struct ScriptOptions
{
    enum class Action
    {
        Run,
        Check, // --check: report what the templates will do, write nothing
        ShowHelp,
        ShowVersion
    };
    Action action = Action::Run;
    std::optional<std::string> directory; // -C, --directory
    std::optional<std::string> output;    // -o, --output; "-" is standard output
    enum class Format
    {
        Text,
        Json
    };
    std::optional<Format> format; // --format, with --check only
};

struct ParsedCommandLine
{
    ScriptOptions options;
    std::string mistake; // what is wrong with the command line, one line; empty when nothing
};

// Reads the arguments after the program name the way GNU getopt_long does: options and operands
// in any order, "--" ends the options, "-CDIR" and "--directory=DIR" as well as separate values,
// and any unambiguous beginning of a long option's name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);
