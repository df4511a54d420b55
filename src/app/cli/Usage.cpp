/*
 * Holds the fixed texts that the command-line tool prints for help and version. Both come back
 * complete with their last line break, and main writes them unformatted to standard output and
 * exits. The help repeats facts that the code decides elsewhere, so the two have to change
 * together.
 */
#include "Usage.h"

#include "core/AppInfo.h"

// The statuses promised here are the ones runScriptCommand and runCheckCommand return: 3 is
// CheckFoundWarnings, and 1 wins over it when a template could not be read. The default output
// name is spelled out rather than taken from ScriptFileName, so a new name there would not reach
// this text.
const char* helpText()
{
    // One literal in static storage: the compiler joins the pieces, so the caller frees nothing
    // and each line needs its own line break. The leading blanks are part of the output and keep
    // the descriptions in columns.
    return "Usage: skillwright-script [OPTION]...\n"
           "  or:  skillwright-script --check [-C DIR] [--format=FORMAT]\n"
           "Write the script of every class of a Skillwright folder, as the window's\n"
           "\"Script for all classes\" button does, without opening a window; or, with\n"
           "--check, say where the nine templates will not write what they seem to.\n"
           "\n"
           "  -C, --directory=DIR  work in the folder DIR (default: the current folder)\n"
           "  -o, --output=FILE    write the script to FILE instead of roravad_tmp.txt in\n"
           "                         the working folder; a relative FILE is taken from the\n"
           "                         folder the command was started in; - writes to\n"
           "                         standard output\n"
           "      --check          check the templates and write nothing: one line per\n"
           "                         finding, FILE:LINE:COLUMN: warning|note: MESSAGE\n"
           "      --format=FORMAT  with --check: text (the default) or json (one array\n"
           "                         with an object per finding)\n"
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
           "entered.\n"
           "\n"
           "Findings of --check. Warnings, the script will not say what the template seems\n"
           "to:\n"
           "  unknown-key      $$zek&&colour$$ expands to nothing (a close known key is\n"
           "                     suggested: $$zek&&classnme$$, did you mean \"classname\"?)\n"
           "  empty-key        $$zek&&$$ expands to nothing\n"
           "  key-character    $$zek&& classname$$: the blank makes the key unknown\n"
           "  unclosed-marker  X=$$zek&&other1 Z: no closing $$, the rest of the line from\n"
           "                     the marker on is dropped\n"
           "  skill-key-outside-repeat  $$zek&&skillname$$ in EditTrig1.zek: outside the\n"
           "                     template repeated per skill (EditSkillClass2.zek,\n"
           "                     EditTrig2.zek, EditPlotItem2.zek) a per-skill key reads the\n"
           "                     skill left over from before\n"
           "Notes, the text is kept as it is but may surprise:\n"
           "  undefined-byte   a byte with no Windows-1252 character: 0x81, 0x8D, 0x8F,\n"
           "                     0x90 or 0x9D\n"
           "  lone-lf          an LF without CR: it does not end the line\n"
           "  empty-template   a template file with no line\n"
           "Columns count characters (bytes: Windows-1252 has one byte per character).\n"
           "Exit status of --check: 0 no finding or notes only; 3 at least one warning;\n"
           "1 a template could not be read (said as the script run says it); 2 for a wrong\n"
           "option or a folder that cannot be entered.\n";
}

// Returns a string rather than a pointer because the version is joined in at run time. In main the
// temporary is bound to the parameter of print, which keeps it alive until the text is written.
std::string versionText()
{
    // SKILLWRIGHT_NAME sits between literals and so must itself be a string literal. Wrapping the
    // first piece in std::string makes the + signs join text even where the next piece is a plain
    // character pointer.
    return std::string("skillwright-script (" SKILLWRIGHT_NAME ") ") + skillwrightVersion() +
           "\n"
           "Copyright (C) 2026 The Skillwright developers.\n"
           "This is free software under the MIT licence: you may change and share it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
