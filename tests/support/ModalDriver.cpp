/*
 * Polls for the active modal window and hands it the next queued step, so a test can queue its
 * answers with then() before it calls code that blocks in a modal loop. Each tick that finds a new
 * showing records the window, takes one step off the queue and defers it to a zero timer. The
 * window stays in busy_ until that step returns, while a window nested inside it can already
 * receive the next step. Several step functions hide a window they cannot handle, which lets its
 * modal loop end.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

ModalDriver::ModalDriver()
{
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::tick);
    timer_.start();
}

ModalDriver::~ModalDriver() = default;

ModalDriver& ModalDriver::then(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

void ModalDriver::tick()
{
    // The timer ticks inside the modal window's own event loop, which is how code here runs while
    // the test is blocked. A window in busy_ is skipped, as it would otherwise use up another step
    // every 5 ms while its own step runs.
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible() || busy_.contains(window))
        return;
    note(window);
    if (steps_.empty()) {
        ++unexpected_;
        window->hide();
        return;
    }
    Step step = std::move(steps_.front());
    // Popped before the step runs, so that a nested window meets the following step and not this
    // one again.
    steps_.pop_front();
    busy_.append(window);
    // Run outside this timer's slot: Qt does not fire a timer again while its slot runs, and a
    // step may open a nested modal window that the next step has to reach.
    QTimer::singleShot(0, this, [this, step = std::move(step), window = QPointer<QWidget>(window)] {
        // The pointer is null if the window was destroyed before the zero timer fired.
        if (window)
            step(window);
        // From now on the same window showing again is a new showing.
        busy_.removeAll(window);
    });
}

void ModalDriver::note(QWidget* window)
{
    const QString name = QString::fromLatin1(window->metaObject()->className());
    seen_ << name;
    if (auto* box = qobject_cast<QMessageBox*>(window))
        seenWithText_ << name + QStringLiteral(": ") + box->text();
    else
        seenWithText_ << name;
}

namespace step {

void clickButton(QWidget* window, const char* objectName)
{
    auto* button = window->findChild<QPushButton*>(QLatin1String(objectName));
    if (button)
        button->click();
    else
        window->hide();
}

void closeWindow(QWidget* window)
{
    window->close();
}

ModalDriver::Step saveAs(const QString& path)
{
    return [path](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog) {
            window->hide();
            return;
        }
        // Typed, as a person does: selectFile() leaves a focused name box alone.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept() is protected
    };
}

QString pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window->focusWidget(), key, modifiers);
    // Read again after the key press, which may have moved the focus, as Tab does.
    return window->focusWidget() ? window->focusWidget()->objectName() : QString();
}

void cancel(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
}

ModalDriver::Step answer(int buttonRole, QString* text)
{
    return [buttonRole, text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            window->hide();
            return;
        }
        if (text)
            *text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == buttonRole) {
                button->click();
                return;
            }
        }
        // No button has the role; hiding ends the modal loop, and the text recorded above still
        // shows what was asked.
        box->hide();
    };
}

void ok(QWidget* window)
{
    auto* box = qobject_cast<QMessageBox*>(window);
    QVERIFY(box);
    QAbstractButton* button = box->defaultButton();
    if (!button)
        button = box->buttons().value(0);
    QVERIFY(button);
    button->click();
}

ModalDriver::Step button(const QString& text)
{
    return [text](QWidget* window) {
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (b->text() == text) {
                b->click();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button ") + text));
    };
}

ModalDriver::Step className(const QString& name)
{
    return [name](QWidget* window) {
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("ENomeClasse"));
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString()); // a fresh prompt every time
        edit->setFocus();
        // Each character goes as a press and release carrying its text, so one without a key code
        // of its own can be typed too.
        for (const QChar ch : name)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(edit, Qt::Key_Return); // OK is the prompt's default button
    };
}

void escape(QWidget* window)
{
    QTest::keyClick(window, Qt::Key_Escape);
}

} // namespace step

QStringList visibleTopLevels()
{
    QStringList names;
    // topLevelWidgets() also lists hidden widgets, such as dialogs closed but not yet deleted.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            names.append(QString::fromLatin1(w->metaObject()->className()));
    }
    return names;
}
