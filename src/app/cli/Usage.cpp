/*
 * Holds the fixed texts that --help and --version print. Each ends with its own line break,
 * because the caller writes it to standard output as it stands.
 */
#include "Usage.h"

#include "core/AppInfo.h"

// The text states the exit statuses, the default output file and the meaning of "-" as promises to
// scripts, so a change to any of these in the commands has to be made here too. The pointer is to
// a string literal: nobody frees it.
const char* helpText()
{
    return "Usage: skillwright-script [OPTION]...\n"
           "Write the script of every class of a Skillwright folder, as the window's\n"
           "\"Script for all classes\" button does, without opening a window.\n"
           "\n"
           "  -C, --directory=DIR  work in the folder DIR (default: the current folder)\n"
           "  -o, --output=FILE    write the script to FILE instead of roravad_tmp.txt in\n"
           "                         the working folder; a relative FILE is taken from the\n"
           "                         folder the command was started in; - writes to\n"
           "                         standard output\n"
           "      --help           display this help and exit\n"
           "      --version        output version information and exit\n"
           "\n"
           "A folder without Classi.zek gives an empty script and a warning.\n"
           "\n"
           "Exit status: 0 when the script was written (a line on standard error may say\n"
           "that its old owner, group or attributes could not all be kept); 1 when a file\n"
           "failed: the output file is then left as it was, unless the line says it \"was\n"
           "written, but the folder could not be synced\", when the new script is in place\n"
           "but may not survive a crash; 2 for a wrong option or a folder that cannot be\n"
           "entered.\n";
}

std::string versionText()
{
    // Adjacent literals are joined at compile time, so both macros must expand to string literals.
    return "skillwright-script (" SKILLWRIGHT_NAME ") " SKILLWRIGHT_VERSION "\n"
           "Copyright (C) 2026 The Skillwright developers.\n"
           "This is free software under the MIT licence: you may change and share it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
