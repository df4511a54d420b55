// The about box: its credit lines turned back into text, its look, and its one result.

#include "DialogControls.h"
#include "ModalDriver.h"

#include "dialogs/AboutBox.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalResult.h"
#include "model/DialogParams.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Gives null for any window that is not an AboutBox. The steps here use the result at once, so
// they belong only where the about box is the window expected next.
AboutBox* boxOf(QWidget* window)
{
    return qobject_cast<AboutBox*>(window);
}

// Reads the three credit labels from top to bottom, so the list can be compared with the expected
// credits by position.
QStringList creditsIn(const AboutBox& box)
{
    return {control<QLabel>(box, "Label2")->text(), control<QLabel>(box, "Label3")->text(),
            control<QLabel>(box, "Label4")->text()};
}

void clickDk(QWidget* window)
{
    step::clickButton(window, "BitBtn1");
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the test of the same name, which then runs once per row.
class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsTheSameCreditsAtEveryOpening();
    void looksAsDrawn();
    void everyEndingReturnsOk_data();
    void everyEndingReturnsOk();
};

// Runs after each test and each data row, so a window left open fails the row that left it instead
// of disturbing the next one.
void TestAboutBox::cleanup()
{
    QCOMPARE(visibleTopLevels(), QStringList());
}

void TestAboutBox::showsTheSameCreditsAtEveryOpening()
{
    // Both openings share these parameters, so a credit line altered in place by the first would
    // come out wrong in the second.
    DialogParams params;
    QList<QStringList> shown;
    auto record = [&shown](QWidget* window) {
        shown << creditsIn(*boxOf(window));
        // The labels are read before this click, because the click ends the showing.
        clickDk(window);
    };
    ModalDriver person;
    person.then(record).then(record);

    openAboutBox(params, nullptr);
    // Copied between the openings and compared again after the second, which must leave the stored
    // line as it found it.
    const Bytes firstLine = params.AboutLine1;
    openAboutBox(params, nullptr);

    const QStringList credits{"The Skillwright Team", "skillwright", "https://skillwright.invalid"};
    QCOMPARE(shown, (QList<QStringList>{credits, credits}));
    QCOMPARE(params.AboutLine1, firstLine);
    QVERIFY(params.AboutLine1 != "The Skillwright Team"); // handed over scrambled
    QCOMPARE(params.AboutLine3.size(), std::size_t(27));
}

void TestAboutBox::looksAsDrawn()
{
    DialogParams params;
    AboutBox box(params);

    QCOMPARE(box.windowTitle(), QStringLiteral("Form3"));
    QCOMPARE(box.size(), QSize(536, 375));
    QVERIFY(box.windowFlags() & Qt::Tool);
    // The frame offers no close button or system menu, but a close request can still arrive;
    // everyEndingReturnsOk covers that.
    QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(box.windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(box.palette().color(QPalette::Window), QColor(128, 0, 128));

    QCOMPARE(control<QLabel>(box, "Label1")->text(), QStringLiteral("Skillwright"));
    QCOMPARE(control<QLabel>(box, "Label1")->pos(), QPoint(32, 24));
    // pixelSize() is -1 for a font set in points, so this also checks that the size was given in
    // pixels.
    QCOMPARE(control<QLabel>(box, "Label1")->font().pixelSize(), 48);
    QVERIFY(control<QLabel>(box, "Label1")->font().bold() &&
            control<QLabel>(box, "Label1")->font().italic());
    QCOMPARE(control<QLabel>(box, "Label1")->palette().color(QPalette::WindowText),
             QColor(Qt::red));
    QCOMPARE(control<QLabel>(box, "Label6")->text(), QStringLiteral("Version 1.1"));
    QCOMPARE(control<QLabel>(box, "Label6")->pos(), QPoint(224, 72));
    QCOMPARE(control<QLabel>(box, "Label2")->pos(), QPoint(208, 120));
    QCOMPARE(control<QLabel>(box, "Label3")->pos(), QPoint(214, 144));
    QCOMPARE(control<QLabel>(box, "Label4")->pos(), QPoint(208, 168));
    QCOMPARE(control<QLabel>(box, "Label2")->font().pixelSize(), 21);
    QCOMPARE(control<QLabel>(box, "Label3")->font().pixelSize(), 19);
    QCOMPARE(control<QLabel>(box, "Label4")->font().pixelSize(), 16);
    QCOMPARE(control<QLabel>(box, "Label3")->palette().color(QPalette::WindowText),
             QColor(Qt::red));

    QCOMPARE(control<QLabel>(box, "Image1")->geometry(), QRect(232, 200, 89, 105));
    QCOMPARE(control<QLabel>(box, "Image1")->pixmap().size(), QSize(89, 105));
    // The picture above ends at 200 + 105 = 305, seven pixels clear of the button, which ends at
    // 312 + 49 = 361 in a form 375 high.
    QCOMPARE(control<QPushButton>(box, "BitBtn1")->geometry(), QRect(240, 312, 75, 49));
    QCOMPARE(control<QPushButton>(box, "BitBtn1")->text(), QStringLiteral("DK"));
    QVERIFY(control<QPushButton>(box, "BitBtn1")->isDefault());

    // The form's 11-pixel sans serif on the button, its family under the credit lines' sizes.
    QCOMPARE(box.font().pixelSize(), 11);
    QCOMPARE(control<QPushButton>(box, "BitBtn1")->font().pixelSize(), 11);
    QCOMPARE(control<QLabel>(box, "Label2")->font().families(), box.font().families());
    QCOMPARE(control<QLabel>(box, "Label2")->font().styleHint(), QFont::SansSerif);
    // The picture is the one control without a caption: a screen reader says the program's name.
    QCOMPARE(QAccessible::queryAccessibleInterface(control<QLabel>(box, "Image1"))
                 ->text(QAccessible::Name),
             QStringLiteral("Skillwright"));
}

// The numbers are the cases everyEndingReturnsOk branches on. Number 2 has no test of its own
// there: it is what remains after 0, 1 and 3.
void TestAboutBox::everyEndingReturnsOk_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("DK button") << 0;
    QTest::newRow("close request") << 1;
    QTest::newRow("Escape does nothing, then Enter") << 2;
    QTest::newRow("rejected by the window system") << 3;
}

void TestAboutBox::everyEndingReturnsOk()
{
    QFETCH(int, action);
    DialogParams params;
    AboutBox box(params);
    ModalDriver person;
    person.then([action](QWidget* window) {
        if (action == 0)
            return clickDk(window);
        if (action == 1)
            return step::closeWindow(window);
        if (action == 3)
            return step::cancel(window);
        QTest::keyClick(window, Qt::Key_Escape);
        // Return is sent only if Escape left the box up.
        if (window->isVisible())
            QTest::keyClick(control<QPushButton>(boxOf(window), "BitBtn1"), Qt::Key_Return);
    });

    QCOMPARE(box.exec(), int(ModalOk));
    QCOMPARE(person.seen(), QStringList{"AboutBox"});
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
