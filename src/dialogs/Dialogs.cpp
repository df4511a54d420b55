#include "Dialogs.h"

#include "AboutBox.h"
#include "ModalResult.h"
#include "TextViewer.h"
#include "model/AboutCredits.h"
#include "model/DialogParams.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Notices the application being told to end, which the help loop must not outlast. Qt closes
// the open windows on a quit request, which alone would look like a close box.
class QuitWatch : public QObject
{
    Q_OBJECT

public:
    QuitWatch()
    {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->installEventFilter(this);
            connect(app, &QCoreApplication::aboutToQuit, this, [this] { quitting_ = true; });
        }
    }

    bool quitting() const { return quitting_ || QCoreApplication::closingDown(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            quitting_ = true;
        return false;
    }

private:
    bool quitting_ = false;
};

// A showing ended by the person and not by OK: the help viewer comes back.
bool showAgain(int result)
{
    return result == ModalCancel || result == ModalAll;
}

} // namespace

void showScriptViewer(DialogParams& params, QWidget* parent)
{
    TextViewer viewer(params, parent);
    viewer.setAccessibleName(QStringLiteral("Script viewer")); // the title says only "Form5"
    viewer.exec();
}

void showHelpViewer(DialogParams& params, const char* helpFile, QWidget* parent)
{
    params.ViewerFile = helpFile;
    QuitWatch quit;
    QPointer<TextViewer> viewer = new TextViewer(params, parent);
    viewer->setAccessibleName(QStringLiteral("Help"));
    while (viewer && showAgain(viewer->exec()) && !quit.quitting()) {
    }
    delete viewer;
}

void openAboutBox(DialogParams& params, QWidget* parent)
{
    Bytes* lines[] = {&params.AboutLine1, &params.AboutLine2, &params.AboutLine3};
    for (std::size_t i = 0; i < 3; ++i)
        *lines[i] = Bytes(aboutCredits()[i].scrambled);
    AboutBox box(params, parent);
    box.exec();
}

#include "Dialogs.moc"
