#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

// The person at the keyboard for modal windows: each step acts on the next modal window that
// shows up, in order, from inside its event loop. A window that shows up when no step is left is
// noted and hidden, which ends its showing, so a wrong turn fails the test instead of hanging it.
class ModalDriver : public QObject
{
    Q_OBJECT

public:
    using Step = std::function<void(QWidget*)>;

    ModalDriver();
    ~ModalDriver() override;

    ModalDriver& then(Step step);

    int stepsLeft() const { return static_cast<int>(steps_.size()); }
    // Class names of the windows met, in order ("TextViewer", "QFileDialog", ...).
    const QStringList& seen() const { return seen_; }
    // The same, with a message box's text after its class name ("QMessageBox: No").
    const QStringList& seenWithText() const { return seenWithText_; }
    int unexpected() const { return unexpected_; }

private:
    void tick();
    void note(QWidget* window);

    QTimer timer_;
    std::deque<Step> steps_;
    QList<QPointer<QWidget>> busy_; // windows whose step is still running
    QStringList seen_;
    QStringList seenWithText_;
    int unexpected_ = 0;
};

// Common steps.
namespace step {
void clickButton(QWidget* window, const char* objectName);
// Closes the window as the close box does.
void closeWindow(QWidget* window);
// Chooses `path` in a save dialog and confirms it.
ModalDriver::Step saveAs(const QString& path);
// Presses a key on the window's focus widget, as the keyboard does; gives the object name of the
// widget that has the focus afterwards.
QString pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Cancels a file dialog or answers a message box with its escape button.
void cancel(QWidget* window);
// Answers a message box with the button of the given role, recording its text first.
ModalDriver::Step answer(int buttonRole, QString* text = nullptr);
// Presses a message box's default (or only) button.
void ok(QWidget* window);
// Presses the button with this text ("&Yes", "&No").
ModalDriver::Step button(const QString& text);
// Types a class name into the prompt and presses OK.
ModalDriver::Step className(const QString& name);
// Presses Escape on the window itself.
void escape(QWidget* window);
} // namespace step

// Top-level windows still showing, by class name: a test leaves none behind.
QStringList visibleTopLevels();
