// skillwright-bench-viewer: the text boxes' figures for scripts/bench, measured in-process on the
// offscreen platform, for one file in the current folder.
//
//   skillwright-bench-viewer viewer FILE
//       the file in the text viewer; prints, in seconds: open to first paint with text, then,
//       once the whole file is in (a large one is read in slices after the first paint), a
//       keystroke to its repaint (median of 21), Ctrl+End to its repaint, "Save As" of the
//       unchanged text to FILE.saved; then the peak resident set in kB, and the first of the 21
//       keystrokes to its repaint
//   skillwright-bench-viewer editor FILE
//       the file as the first template of the template editor; prints open to first paint
//   skillwright-bench-viewer show FILE
//       the file in the text viewer for a person (or scripts/bench-x11) to use: prints "loaded"
//       once the whole file is in, and ends when the viewer is closed
#include "dialogs/FrameClock.h"
#include "dialogs/TextViewer.h"
#include "editor/TemplateEditor.h"
#include "model/DialogParams.h"
#include "textbox/MemoBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Seconds from its start to the first paint of the box's text area.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget& area) { area.installEventFilter(this); }
    QElapsedTimer clock;
    double seconds = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && seconds < 0) {
            auto* area = static_cast<QWidget*>(watched);
            area->removeEventFilter(this);
            QCoreApplication::sendEvent(area, event); // the paint itself belongs to the figure
            seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            return true;
        }
        return false;
    }
};

double timed(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

void press(QWidget& box, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&box, &up);
}

// Shows the dialog and runs the events until its box has painted.
template <typename Dialog>
double openToFirstPaint(std::unique_ptr<Dialog>& dialog, const std::function<Dialog*()>& make)
{
    QElapsedTimer clock;
    clock.start();
    dialog.reset(make());
    FirstPaint paint(*dialog->template findChild<MemoBox*>(QStringLiteral("Memo1"))->viewport());
    paint.clock = clock;
    dialog->show();
    while (paint.seconds < 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return paint.seconds;
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int viewer(const char* file)
{
    DialogParams params;
    params.ViewerFile = file;
    std::unique_ptr<TextViewer> dialog;
    const double open =
        openToFirstPaint<TextViewer>(dialog, [&] { return new TextViewer(params); });
    MemoBox& box = *dialog->findChild<MemoBox*>(QStringLiteral("Memo1"));
    // The figures below are for a box holding the whole file: the rest of it is read first.
    while (box.isLoading())
        QApplication::processEvents();
    box.setFocus();
    std::vector<double> keys;
    for (int i = 0; i < 21; ++i)
        keys.push_back(timed([&] {
            press(box, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            box.viewport()->repaint();
        }));
    const double firstKey = keys.front();
    std::nth_element(keys.begin(), keys.begin() + 10, keys.end());
    for (int i = 0; i < 21; ++i)
        press(box, Qt::Key_Backspace, Qt::NoModifier, QString());
    const double end = timed([&] {
        press(box, Qt::Key_End, Qt::ControlModifier, QString());
        box.viewport()->repaint();
    });
    const double save =
        timed([&] { dialog->saveMemoAs(QString::fromLocal8Bit(file) + QStringLiteral(".saved")); });
    std::printf("%.4f %.6f %.6f %.4f %ld %.6f\n", open, keys[10], end, save, peakKb(), firstKey);
    return 0;
}

// The open of a large file as the viewer does it: to the first paint, and on to the whole file
// read.
int load(const char* file)
{
    DialogParams params;
    params.ViewerFile = file;
    std::unique_ptr<TextViewer> dialog;
    QElapsedTimer clock;
    clock.start();
    const double open =
        openToFirstPaint<TextViewer>(dialog, [&] { return new TextViewer(params); });
    while (dialog->findChild<MemoBox*>(QStringLiteral("Memo1"))->isLoading())
        QApplication::processEvents();
    std::printf("%.4f %.4f %ld\n", open, clock.nsecsElapsed() / 1e9, peakKb());
    return 0;
}

int editor(const char* file)
{
    DialogParams params;
    params.EditorFile1 = file;
    std::unique_ptr<TemplateEditor> dialog;
    std::printf("%.4f\n", openToFirstPaint<TemplateEditor>(
                              dialog, [&] { return new TemplateEditor(params); }));
    return 0;
}

int show(const char* file)
{
    DialogParams params;
    params.ViewerFile = file;
    TextViewer dialog(params);
    dialog.show();
    while (dialog.findChild<MemoBox*>(QStringLiteral("Memo1"))->isLoading())
        QApplication::processEvents();
    std::printf("loaded\n");
    std::fflush(stdout);
    dialog.exec();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "viewer" && mode != "editor" && mode != "load" && mode != "show") {
        std::fprintf(stderr, "usage: skillwright-bench-viewer viewer|editor|load|show FILE\n");
        return 2;
    }
    QApplication app(argc, argv);
    installFrameClockIfLogged(app);
    if (mode == "load")
        return load(argv[2]);
    if (mode == "show")
        return show(argv[2]);
    return mode == "viewer" ? viewer(argv[2]) : editor(argv[2]);
}
