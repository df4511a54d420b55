// Skillwright: the class editor window.
#include "model/DialogParams.h"
#include "window/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("skillwright"));
    QApplication::setApplicationVersion(QStringLiteral(SKILLWRIGHT_VERSION));

    // The block through which commands hand inputs to the dialogs; one for the whole run.
    DialogParams params;
    MainWindow window(params); // loads the skill names and the class list
    window.show();             // the first activation centres it and loads the first class
    return app.exec();
}
