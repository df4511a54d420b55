// Skillwright: the class editor window.
#include "GuiArguments.h"
#include "core/AppInfo.h"
#include "dialogs/FocusVisibleStyle.h"
#include "dialogs/FrameClock.h"
#include "model/DialogParams.h"
#include "model/WorkspaceFolder.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <iostream>

namespace {

// Everything that needs no display: help, version, a wrong option, a folder that is not there.
// Returns the exit status, or -1 when the window should open.
int answerWithoutDisplay(const GuiArguments& arguments)
{
    switch (arguments.action) {
    case GuiArguments::Action::ShowHelp:
        std::cout << guiHelpText() << std::flush;
        return 0;
    case GuiArguments::Action::ShowVersion:
        std::cout << guiVersionText() << std::flush;
        return 0;
    case GuiArguments::Action::Refuse:
        std::cerr << "skillwright: " << arguments.error << '\n' << guiHelpHint();
        return 2;
    case GuiArguments::Action::OpenWindow:
        break;
    }
    if (!arguments.folderGiven)
        return -1;
    const std::string failure = workspacefolder::enter(arguments.folder);
    if (failure.empty())
        return -1;
    std::cerr << "skillwright: cannot open folder " << quotedArgument(arguments.folder) << ": "
              << failure << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const GuiArguments arguments = parseGuiArguments(std::vector<std::string>(argv, argv + argc));
    if (const int status = answerWithoutDisplay(arguments); status >= 0)
        return status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("skillwright"));
    QApplication::setApplicationVersion(QLatin1String(skillwrightVersion()));
    QApplication::setStyle(new FocusVisibleStyle); // the platform's style, the focus shown
    installFrameClockIfLogged(app);

    // The block through which commands hand inputs to the dialogs; one for the whole run.
    DialogParams params;
    // Loads the skill names and the class list of the current folder, the one given if any.
    MainWindow window(params, arguments.folderGiven);
    window.show(); // the first activation centres it and loads the first class
    return app.exec();
}
