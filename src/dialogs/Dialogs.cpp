#include "Dialogs.h"

#include "AboutBox.h"
#include "ModalResult.h"
#include "TextViewer.h"
#include "model/AboutCredits.h"
#include "model/DialogParams.h"
#include "textbox/FirstPaint.h"
#include "textbox/MemoBox.h"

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

// Holds a window's repaints back until another has drawn its first frame. "Script for all
// classes" changes the main window's fields for every class; their repaint, a few milliseconds
// for the whole skill sheet, came before the script's viewer and so kept it off the screen.
class RepaintsHeldBack
{
public:
    RepaintsHeldBack(QWidget* held, QWidget& first) : held_(held)
    {
        if (!held_ || !held_->updatesEnabled()) {
            held_ = nullptr;
            return;
        }
        held_->setUpdatesEnabled(false);
        onFirstPaint(first, [held = held_] { release(held); });
    }
    // Also when the other window went before it drew anything.
    ~RepaintsHeldBack() { release(held_); }
    RepaintsHeldBack(const RepaintsHeldBack&) = delete;
    RepaintsHeldBack& operator=(const RepaintsHeldBack&) = delete;

private:
    static void release(QWidget* held)
    {
        if (!held || held->updatesEnabled())
            return;
        held->setUpdatesEnabled(true); // marks the whole window for repainting
        // A request to repaint that came while held was dropped, and Qt asks for none while it
        // thinks one is on its way: this is the one it waits for.
        QCoreApplication::postEvent(held, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

    QPointer<QWidget> held_;
};

// A showing ended by the person and not by OK: the help viewer comes back.
bool showAgain(int result)
{
    return result == ModalCancel || result == ModalAll;
}

} // namespace

std::unique_ptr<TextViewer> prepareScriptViewer(QWidget* parent)
{
    auto viewer = std::make_unique<TextViewer>(parent);
    viewer->setAccessibleName(QStringLiteral("Script viewer")); // the title says only "Form5"
    viewer->winId(); // the native window is made now and mapped only when shown
    return viewer;
}

void showScriptViewer(DialogParams& params, QWidget* parent)
{
    showScriptViewer(params, parent, nullptr);
}

void showScriptViewer(DialogParams& params, QWidget* parent, std::unique_ptr<TextViewer> prepared)
{
    if (!prepared)
        prepared = prepareScriptViewer(parent);
    prepared->loadText(params);
    const RepaintsHeldBack held(
        parent ? parent->window() : nullptr,
        *prepared->findChild<MemoBox*>(QStringLiteral("Memo1"))->viewport());
    prepared->exec();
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
