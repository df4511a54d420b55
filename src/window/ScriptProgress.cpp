/*
 * Times a three-pass run over the classes and shows a modal box once it has lasted long enough.
 * The caller reports each class through step(); pass 0, class 0 starts the clock, and later calls
 * reach update() only when enough time has passed. update() creates the box on first need, and
 * finish() removes it and ends the timing until another run starts.
 */
#include "ScriptProgress.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressDialog>

#include <chrono>

namespace {

// A progress box the user can neither cancel nor close: the run always goes to its end.
class ProgressBox : public QProgressDialog
{
    Q_OBJECT

public:
    explicit ProgressBox(QWidget* parent)
        : QProgressDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("ScriptProgress"));
        setWindowTitle(QStringLiteral("Script for all classes"));
        setCancelButton(nullptr);
        setWindowModality(Qt::ApplicationModal);
        setAutoReset(false);
        setAutoClose(false);
        // The delay before showing is kept by step(), so Qt's own is turned off.
        setMinimumDuration(0);
    }

protected:
    // Swallows Escape, which would otherwise cancel the box.
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

qint64 ScriptProgress::steadyMilliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

ScriptProgress::ScriptProgress(QWidget* parent, Clock clock)
    : parent_(parent), clock_(std::move(clock))
{
}

ScriptProgress::~ScriptProgress()
{
    delete dialog_;
}

void ScriptProgress::step(int pass, int classIndex, int classCount)
{
    if (pass == 0 && classIndex == 0) {
        finish();
        running_ = true;
        started_ = clock_();
        lastUpdate_ = 0;
        return;
    }
    if (!running_)
        return;
    // With steps at 490, 500, 530 and 550 ms, only those at 500 and 550 update the box.
    const qint64 now = clock_() - started_;
    if (now < ShowAfterMs || now - lastUpdate_ < UpdateEveryMs)
        return;
    lastUpdate_ = now;
    update(pass, classIndex, classCount);
}

void ScriptProgress::update(int pass, int classIndex, int classCount)
{
    if (!dialog_) {
        dialog_ = new ProgressBox(parent_);
        // One unit per class and pass: with 10 classes, the fourth class of the second pass is 13
        // of 30.
        dialog_->setRange(0, 3 * classCount);
        dialog_->show();
    }
    dialog_->setLabelText(QStringLiteral("Pass %1 of 3, class %2 of %3")
                              .arg(pass + 1)
                              .arg(classIndex + 1)
                              .arg(classCount));
    // A modal progress box processes pending events here, so it paints while the run goes on.
    dialog_->setValue(pass * classCount + classIndex);
}

void ScriptProgress::finish()
{
    running_ = false;
    delete dialog_;
}

#include "ScriptProgress.moc"
