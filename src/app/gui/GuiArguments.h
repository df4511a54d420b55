#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the window program was asked to do by its command line, read before any display is
// opened, so that --help and --version work on a machine without one.
struct GuiArguments
{
    enum class Action
    {
        OpenWindow,
        ShowHelp,
        ShowVersion,
        Refuse // `error` says why; the usual hint follows it
    };
    Action action = Action::OpenWindow;
    bool folderGiven = false; // else the current folder
    std::string folder;
    std::string error;
};

// The options Qt itself takes (-platform offscreen, -style fusion, ...) are left for Qt.
GuiArguments parseGuiArguments(const std::vector<std::string>& arguments);

const char* guiHelpText();
std::string guiVersionText();
// "Try 'skillwright --help' for more information."
const char* guiHelpHint();
// An argument between single quotes, control bytes as escapes: one line whatever was typed.
std::string quotedArgument(std::string_view argument);
