/*
 * Answers modal windows from a 10 ms timer that ticks inside their event loops. Steps queued with
 * then() are used up in order: tick() remembers the window it last met, records its class name and
 * any message box text, then runs the step directly in the timer's slot. Once a step has ended the
 * window's showing by pressing a button or key, the next modal window gets the next step.
 */
#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

ModalScript::ModalScript()
{
    connect(&timer_, &QTimer::timeout, this, &ModalScript::tick);
    timer_.start(10);
}

ModalScript& ModalScript::then(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

void ModalScript::tick()
{
    QWidget* window = QApplication::activeModalWidget();
    // A window stays active over many ticks until it closes; comparing with last_ keeps it from
    // taking a second step. last_ is a QPointer, so it turns null when the window is destroyed,
    // and a new window at the same address still counts as new.
    if (!window || window == last_.data() || !window->isVisible())
        return;
    last_ = window;
    QString entry = QString::fromLatin1(window->metaObject()->className());
    if (auto* box = qobject_cast<QMessageBox*>(window))
        entry += QStringLiteral(": ") + box->text();
    seen_.append(entry);
    if (steps_.empty()) {
        ++unexpected_;
        window->close();
        return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(window);
}

namespace answer {

void ok(QWidget* window)
{
    auto* box = qobject_cast<QMessageBox*>(window);
    QVERIFY(box);
    QAbstractButton* button = box->defaultButton();
    if (!button)
        button = box->buttons().value(0);
    // With no buttons at all, value(0) gives null, which is caught here.
    QVERIFY(button);
    button->click();
}

ModalScript::Step button(const QString& text)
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

ModalScript::Step className(const QString& name)
{
    return [name](QWidget* window) {
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("ENomeClasse"));
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString()); // a fresh prompt every time
        edit->setFocus();
        for (const QChar ch : name)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(edit, Qt::Key_Return); // OK is the prompt's default button
    };
}

void escape(QWidget* window)
{
    QTest::keyClick(window, Qt::Key_Escape);
}

} // namespace answer

QStringList visibleTopLevels()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            names.append(QString::fromLatin1(w->metaObject()->className()));
    }
    return names;
}
