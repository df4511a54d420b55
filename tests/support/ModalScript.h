#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

// The person answering modal windows: each step acts on the next modal window that opens, from
// inside its event loop. A modal window that opens when no step is left is counted and closed,
// so a wrong turn fails the test instead of hanging it.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;

    ModalScript();

    ModalScript& then(Step step);
    int stepsLeft() const { return static_cast<int>(steps_.size()); }
    int unexpected() const { return unexpected_; }
    // Class name and, for message boxes, the text of every modal window met, in order.
    const QStringList& seen() const { return seen_; }

private:
    void tick();

    QTimer timer_;
    std::deque<Step> steps_;
    QPointer<QWidget> last_;
    QStringList seen_;
    int unexpected_ = 0;
};

namespace answer {
// Presses a message box's default (or only) button.
void ok(QWidget* window);
// Presses the button with this text ("&Yes", "&No").
ModalScript::Step button(const QString& text);
// Types a class name into the prompt and presses OK.
ModalScript::Step className(const QString& name);
// Presses Escape.
void escape(QWidget* window);
} // namespace answer

// Top-level windows still showing, by class name: a test leaves none behind.
QStringList visibleTopLevels();
