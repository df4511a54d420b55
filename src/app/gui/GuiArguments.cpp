/*
 * Sorts the window program's arguments into a request for help, a request for the version, a
 * refusal with its message, or a folder to open. parseGuiArguments walks them once from left to
 * right and stops at the first help, version or mistake, so their order decides between them.
 * Options found in the two Qt tables are stepped over without being stored. The functions at the
 * end supply help, version and hint texts and the quoting of a name.
 */
#include "GuiArguments.h"

#include "core/AppInfo.h"

#include <algorithm>
#include <string_view>

namespace {

// Qt's own options, which QApplication takes out of the arguments itself.
constexpr std::string_view QtOptionsWithValue[] = {"-platform",
                                                   "-platformpluginpath",
                                                   "-platformtheme",
                                                   "-plugin",
                                                   "-qwindowgeometry",
                                                   "-qwindowtitle",
                                                   "-qwindowicon",
                                                   "-display",
                                                   "-geometry",
                                                   "-style",
                                                   "-stylesheet",
                                                   "-session",
                                                   "-name",
                                                   "-title"};
constexpr std::string_view QtFlags[] = {"-reverse", "-nograb", "-dograb", "-sync", "-widgetcount"};

bool isOneOf(std::string_view argument, const std::string_view* begin, const std::string_view* end)
{
    return std::find(begin, end, argument) != end;
}

// True only for the bare spelling, where the value is the next argument: -style yes, -style=fusion
// no.
bool takesQtValue(std::string_view argument)
{
    return isOneOf(argument, std::begin(QtOptionsWithValue), std::end(QtOptionsWithValue));
}

// Also accepts a value joined with =: -style=fusion is cut to -style and found in the table.
// Without an = the whole argument is compared, so a bare -style passes here too; callers must ask
// takesQtValue first or its value would be read as a folder.
bool isQtFlag(std::string_view argument)
{
    return isOneOf(argument, std::begin(QtFlags), std::end(QtFlags)) ||
           (argument.size() > 1 && argument[0] == '-' && argument[1] != '-' &&
            takesQtValue(argument.substr(0, argument.find('='))));
}

// Control bytes as C escapes, so that a message about a typed name stays on one line.
std::string quoted(std::string_view name)
{
    static const char hex[] = "0123456789abcdef";
    std::string shown = "'";
    for (const char c : name) {
        // Unsigned, so that bytes from 128 up, as in UTF-8 names, pass the test below instead of
        // counting as negative.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte != 127) {
            shown += c;
        } else {
            // A line feed, byte 10, becomes \x0a: 10 >> 4 is 0, and 10 & 15 is 10, the digit a.
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 15];
        }
    }
    return shown + "'";
}

GuiArguments refuse(std::string text)
{
    GuiArguments result;
    result.action = GuiArguments::Action::Refuse;
    result.error = std::move(text);
    return result;
}

} // namespace

GuiArguments parseGuiArguments(const std::vector<std::string>& arguments)
{
    GuiArguments result;
    bool optionsEnded = false;
    // Entry 0 is the program name, so the caller passes the full list.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone - or an empty argument counts as a folder, and so does an argument after --, even
        // a second --.
        const bool looksLikeOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (looksLikeOption && argument == "--") {
            optionsEnded = true;
        } else if (looksLikeOption && (argument == "--help" || argument == "-h")) {
            result.action = GuiArguments::Action::ShowHelp;
            return result;
        } else if (looksLikeOption && argument == "--version") {
            result.action = GuiArguments::Action::ShowVersion;
            return result;
        } else if (looksLikeOption && takesQtValue(argument)) {
            // Skipped unread, so -style --help does not show the help. With nothing after the
            // option the loop simply ends.
            ++i; // the value belongs to Qt's option
        } else if (looksLikeOption && isQtFlag(argument)) {
            continue;
        } else if (looksLikeOption) {
            // -xyz is reported by its first letter only, 'x', while --colour is quoted whole.
            return refuse(argument.rfind("--", 0) == 0
                              ? "unrecognized option " + quoted(argument)
                              : "invalid option -- " + quoted(argument.substr(1, 1)));
        } else if (result.folderGiven) {
            return refuse("extra operand " + quoted(argument));
        } else {
            result.folder = argument;
            // Kept apart from the folder text, since an empty argument is a given folder too.
            result.folderGiven = true;
        }
    }
    return result;
}

const char* guiHelpText()
{
    return "Usage: skillwright [OPTION]... [DIR]\n"
           "Open the class editor window on the folder DIR (default: the current folder),\n"
           "which holds the class list, the skill names, the classes and the templates.\n"
           "\n"
           "  -h, --help     display this help and exit\n"
           "      --version  output version information and exit\n"
           "\n"
           "Qt's own options (-platform, -style, ...) are passed to Qt.\n"
           "\n"
           "Exit status: 0 when the window was closed; 2 for a wrong option or a folder\n"
           "that cannot be entered.\n";
}

std::string guiVersionText()
{
    return std::string("skillwright (" SKILLWRIGHT_NAME ") ") + skillwrightVersion() +
           "\n"
           "Copyright (C) 2026 The Skillwright developers.\n"
           "This is free software under the MIT licence: you may change and share it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Gives callers outside this file the same escaping as the messages above, so a name reads alike
// in both.
std::string quotedArgument(std::string_view argument)
{
    return quoted(argument);
}

const char* guiHelpHint()
{
    return "Try 'skillwright --help' for more information.\n";
}
