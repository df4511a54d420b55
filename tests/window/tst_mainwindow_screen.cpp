// The first activation on the screen this run was given (one CTest entry per screen size): the
// resolution warning on narrow screens, centring by the outer size on the others.
#include "Fixtures.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"
#include "model/DialogParams.h"
#include "window/MainWindow.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

class TestMainWindowScreen : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void firstActivation_data();
    void firstActivation();
    void classNamePromptIsCentred();
};

// Runs after a test's local window and driver are gone, so a dialog left open by one test fails
// there and does not disturb the next.
void TestMainWindowScreen::cleanup()
{
    QCOMPARE(visibleTopLevels(), QStringList());
}

// The width alone decides the warning: 750 still gets it and 751 does not, while 800x400 is
// accepted despite its height. The heights 400 and 401 differ by one so that, whatever the
// window's height, one of them leaves an odd difference to halve.
void TestMainWindowScreen::firstActivation_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("warning");
    QTest::newRow("640x480")
        << QSize(640, 480)
        << "Attenction: you resolution is 640x480. It is raccomended unless 800x600";
    QTest::newRow("750x600")
        << QSize(750, 600)
        << "Attenction: you resolution is 750x600. It is raccomended unless 800x600";
    QTest::newRow("751x600") << QSize(751, 600) << QString();
    QTest::newRow("800x400 shorter than the window") << QSize(800, 400) << QString();
    QTest::newRow("800x401 shorter than the window") << QSize(800, 401) << QString();
}

void TestMainWindowScreen::firstActivation()
{
    QFETCH(QSize, screen);
    QFETCH(QString, warning);
    if (QGuiApplication::primaryScreen()->size() != screen)
        QSKIP("another screen size in this run");

    TempWorkspace ws;
    ws.write("Classi.zek", fixture::crlf({"Monk"}));
    ws.write("MonkGeneral.zek",
             fixture::crlf({"12", "0", "0", "100", "100", "100", "", "", "", "0"}));
    DialogParams params;
    MainWindow window(params);
    ModalDriver person;
    // Keeps what the class number field held while the warning was up. It must be "0" then and
    // "12" after loading, which proves the order of the two.
    QString shownBeforeLoad;
    if (!warning.isEmpty()) {
        person.then([&](QWidget* box) {
            // The warning comes before the first class is loaded.
            shownBeforeLoad = window.findChild<QLineEdit*>(QStringLiteral("EClassNumber"))->text();
            step::ok(box);
        });
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.model().classList().selectedIndex(), 0);
    QCOMPARE(person.unexpected(), 0);
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("EClassNumber"))->text(), "12");

    if (!warning.isEmpty()) {
        QCOMPARE(person.seenWithText(), QStringList{"QMessageBox: " + warning});
        QCOMPARE(shownBeforeLoad, QStringLiteral("0"));
        // With a warning the window is not centred: both narrow sizes expect this same point.
        QCOMPARE(window.pos(), QPoint(51, 44));
        return;
    }
    QCOMPARE(person.seenWithText(), QStringList());
    const QSize outer = window.frameGeometry().size();
    QVERIFY(outer.height() > window.centralWidget()->height()); // the menu bar counts
    QCOMPARE(window.frameGeometry().left(), (screen.width() - outer.width()) / 2);
    // A window 601 high on a screen 400 high is 201 too tall, so its top belongs at -100. Rounding
    // down would give -101.
    if (screen.height() < outer.height()) {
        // Truncated toward zero, not rounded down.
        QCOMPARE(window.frameGeometry().top(), -((outer.height() - screen.height()) / 2));
        QVERIFY(window.frameGeometry().top() < 0);
    } else {
        QCOMPARE(window.frameGeometry().top(), (screen.height() - outer.height()) / 2);
    }
}

void TestMainWindowScreen::classNamePromptIsCentred()
{
    TempWorkspace ws;
    DialogParams params;
    MainWindow window(params);
    ModalDriver person;
    const bool narrow = QGuiApplication::primaryScreen()->size().width() <= 750;
    // A narrow screen shows the resolution warning first. It must be answered and its step used up
    // before the prompt's step is queued, so that each step meets its own dialog.
    if (narrow)
        person.then(step::ok);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(person.stepsLeft(), 0);

    const QSize screen = QGuiApplication::primaryScreen()->size();
    QPoint expected;
    QPoint actual;
    // The prompt is measured while it is open, since its geometry is out of reach once Escape has
    // closed it. The click returns after that, so both points are filled in by the time they are
    // compared.
    person.then([&](QWidget* prompt) {
        const QSize outer = prompt->frameGeometry().size();
        expected =
            QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
        actual = prompt->frameGeometry().topLeft();
        step::escape(prompt);
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BBAddAClass")),
                      Qt::LeftButton);
    QCOMPARE(person.stepsLeft(), 0);
    QCOMPARE(actual, expected);
}

QTEST_MAIN(TestMainWindowScreen)
#include "tst_mainwindow_screen.moc"
