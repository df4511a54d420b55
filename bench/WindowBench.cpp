// skillwright-bench-window: the window's figures for scripts/bench, measured in-process on the
// offscreen platform.
//
//   skillwright-bench-window startup DIR
//       seconds from the start of main to the first shown window, activated and with its first
//       class loaded
//   skillwright-bench-window script DIR
//       "Script for all classes" clicked in a window started on DIR, the viewer answered as soon
//       as it shows; prints three figures: seconds from the click to the finished output file (the
//       file's change time, set when the finished file is moved into place), seconds from the
//       click to the viewer on screen with the whole text loaded, and seconds from the click to
//       the end of the first paint of the viewer's text
#include "model/ClassEditor.h"
#include "model/DialogParams.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace {

// Runs the event loop until the window's first activation has been handled.
class FirstActivation : public QObject
{
public:
    explicit FirstActivation(QWidget& window) { window.installEventFilter(this); }

    void wait(QApplication& app)
    {
        app_ = &app;
        app.exec();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window's own handler runs after this filter; the queued quit comes after it.
        if (event->type() == QEvent::WindowActivate && app_ != nullptr) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, app_, &QApplication::quit);
        }
        return false;
    }

private:
    QApplication* app_ = nullptr;
};

// The end of the first paint of the viewer's text area.
class ViewerPaint : public QObject
{
public:
    explicit ViewerPaint(QElapsedTimer& clock) : clock_(clock)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    qint64 paintedNs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (painting_ || paintedNs >= 0 || event->type() != QEvent::Paint || widget == nullptr ||
            widget->parentWidget() == nullptr ||
            widget->parentWidget()->objectName() != QLatin1String("Memo1") ||
            widget->window()->objectName() != QLatin1String("Form5"))
            return false;
        painting_ = true; // the paint itself belongs to the figure
        QCoreApplication::sendEvent(widget, event);
        paintedNs = clock_.nsecsElapsed();
        return true;
    }

private:
    QElapsedTimer& clock_;
    bool painting_ = false;
};

double secondsOf(const timespec& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int usage()
{
    std::fprintf(stderr, "usage: skillwright-bench-window startup|script DIR\n");
    return 2;
}

int runScript(QApplication& app, MainWindow& window)
{
    auto* button = window.findChild<QPushButton*>(QStringLiteral("BBScriptAllClasses"));
    if (button == nullptr) {
        std::fprintf(stderr, "skillwright-bench-window: no script button\n");
        return 1;
    }
    QElapsedTimer clock;
    qint64 viewerShownNs = -1;
    ViewerPaint paint(clock);
    // The viewer runs a nested event loop; this answers it the moment it is up.
    QTimer answer;
    answer.setInterval(1);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->objectName() == QLatin1String("Form5") &&
            dialog->isVisible()) {
            if (viewerShownNs < 0)
                viewerShownNs = clock.nsecsElapsed();
            if (paint.paintedNs >= 0)
                dialog->reject();
        }
    });
    answer.start();

    timespec clicked{};
    clock_gettime(CLOCK_REALTIME, &clicked);
    clock.start();
    button->click();
    answer.stop();
    app.processEvents();

    struct stat output
    {
    };
    if (viewerShownNs < 0 || ::stat(ScriptFileName, &output) != 0) {
        std::fprintf(stderr, "skillwright-bench-window: the run showed no viewer\n");
        return 1;
    }
    std::printf("%.4f %.4f %.4f\n", secondsOf(output.st_ctim) - secondsOf(clicked),
                static_cast<double>(viewerShownNs) / 1e9,
                static_cast<double>(paint.paintedNs) / 1e9);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (argc != 3)
        return usage();
    const bool script = std::strcmp(argv[1], "script") == 0;
    if (!script && std::strcmp(argv[1], "startup") != 0)
        return usage();

    QApplication app(argc, argv);
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "skillwright-bench-window: cannot work in %s\n", argv[2]);
        return 2;
    }
    DialogParams params;
    MainWindow window(params);
    FirstActivation activation(window);
    window.show();
    activation.wait(app);
    if (!script) {
        std::printf("%.4f\n", static_cast<double>(sinceStart.nsecsElapsed()) / 1e9);
        return 0;
    }
    return runScript(app, window);
}
