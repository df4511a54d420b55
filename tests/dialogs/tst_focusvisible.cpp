// Where the keys go, visible on every control: a text box frames itself in the highlight colour
// while it has the focus, and a focused push button looks other than the default button does.
#include "dialogs/FocusVisibleStyle.h"
#include "textbox/MemoBox.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QTest>

class TestFocusVisible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textBoxFramesItselfWhileFocused();
    void focusedButtonDiffersFromTheDefaultOne();
};

namespace {

QImage look(QWidget* widget)
{
    QApplication::processEvents();
    return widget->grab().toImage();
}

// The dialog of the template editor's shape: a text box, then OK (the default) and Cancel.
struct Dialog
{
    QDialog window;
    MemoBox* box = new MemoBox(QStringLiteral("Memo1"), &window);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &window);
    QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"), &window);

    Dialog()
    {
        box->setGeometry(8, 8, 200, 80);
        ok->setGeometry(8, 96, 90, 25);
        cancel->setGeometry(110, 96, 90, 25);
        ok->setDefault(true);
        box->setPlainText(QStringLiteral("Some text"));
        window.resize(220, 130);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

void TestFocusVisible::initTestCase()
{
    QApplication::setStyle(new FocusVisibleStyle);
}

void TestFocusVisible::textBoxFramesItselfWhileFocused()
{
    Dialog dialog;
    dialog.ok->setFocus(Qt::TabFocusReason);
    const QImage unfocused = look(dialog.box);
    dialog.box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(dialog.box->hasFocus());
    const QImage focused = look(dialog.box);
    const QColor highlight = dialog.box->palette().color(QPalette::Highlight);
    // Every edge of the frame, and only the frame: the text inside is drawn as before.
    for (const QPoint& edge : {QPoint(100, 0), QPoint(0, 40), QPoint(199, 40), QPoint(100, 79)}) {
        QCOMPARE(QColor(focused.pixel(edge)), highlight);
        QVERIFY(QColor(unfocused.pixel(edge)) != highlight);
    }
    QCOMPARE(focused.copy(8, 8, 150, 60), unfocused.copy(8, 8, 150, 60));
    dialog.ok->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!dialog.box->hasFocus());
    QCOMPARE(look(dialog.box), unfocused);
}

void TestFocusVisible::focusedButtonDiffersFromTheDefaultOne()
{
    Dialog dialog;
    dialog.box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.box, Qt::Key_Tab); // the keyboard moves the focus to OK
    QTRY_VERIFY(dialog.ok->hasFocus());
    const QImage focusedDefault = look(dialog.ok);
    QTest::keyClick(dialog.ok, Qt::Key_Tab, Qt::ShiftModifier); // back to the box
    QTRY_VERIFY(dialog.box->hasFocus());
    QVERIFY(dialog.ok->isDefault());
    const QImage unfocusedDefault = look(dialog.ok);
    QVERIFY(focusedDefault != unfocusedDefault);
}

QTEST_MAIN(TestFocusVisible)
#include "tst_focusvisible.moc"
