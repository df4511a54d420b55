// Where the dialogs open on a screen of a given size. The test runs once per screen; the
// expected places come with it, so one executable covers narrow, wide and small screens.

#include "ModalDriver.h"
#include "TempWorkspace.h"

#include "dialogs/AboutBox.h"
#include "dialogs/TextViewer.h"
#include "dialogs/WindowPlacement.h"
#include "editor/TemplateEditor.h"
#include "model/DialogParams.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// "x,y" from the environment.
QPoint expectedPlace(const char* variable)
{
    const QList<QByteArray> parts = qgetenv(variable).split(',');
    return parts.size() == 2 ? QPoint(parts[0].toInt(), parts[1].toInt()) : QPoint(-9999, -9999);
}

// Shows the dialog modally, notes where it stands at the start of the showing and after the
// person has moved it, and ends the showing.
template <class Dialog> QList<QPoint> placesDuringShowing(Dialog& dialog, const QPoint& moveTo)
{
    QList<QPoint> places;
    ModalDriver person;
    person.then([&places, moveTo](QWidget* window) {
        places << window->frameGeometry().topLeft();
        window->move(moveTo);
        window->activateWindow();
        QCoreApplication::processEvents();
        places << window->frameGeometry().topLeft();
        window->close();
    });
    dialog.exec();
    return places;
}

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void centringTruncatesTowardZero_data();
    void centringTruncatesTowardZero();
    void templateEditorOpensAtItsPlaceAndStaysWhereMoved();
    void viewerIsCentredAtEveryShowing();
    void aboutBoxIsCentred();
};

void TestPlacement::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("SKILLWRIGHT_SCREEN"), "run through CTest");
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()),
             QString::fromLatin1(qgetenv("SKILLWRIGHT_SCREEN")));
}

void TestPlacement::centringTruncatesTowardZero_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("even room") << QSize(1024, 768) << QSize(674, 536) << QPoint(175, 116);
    QTest::newRow("odd room drops the half")
        << QSize(751, 600) << QSize(675, 537) << QPoint(38, 31);
    QTest::newRow("larger than the screen, toward zero")
        << QSize(500, 300) << QSize(557, 397) << QPoint(-28, -48);
}

void TestPlacement::centringTruncatesTowardZero()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, place);
    QCOMPARE(centredPosition(screen, window), place);
}

void TestPlacement::templateEditorOpensAtItsPlaceAndStaysWhereMoved()
{
    TempWorkspace folder;
    DialogParams params;
    TemplateEditor editor(params);
    const QList<QPoint> places = placesDuringShowing(editor, QPoint(5, 6));
    QCOMPARE(places, (QList<QPoint>{expectedPlace("EXPECT_EDITOR"), QPoint(5, 6)}));
    QCOMPARE(editor.frameGeometry().size(), QSize(675, 537));
}

void TestPlacement::viewerIsCentredAtEveryShowing()
{
    TempWorkspace folder;
    DialogParams params;
    TextViewer viewer(params);
    QCOMPARE(placesDuringShowing(viewer, QPoint(3, 4)).value(0), expectedPlace("EXPECT_VIEWER"));
    // Shown again after the person moved it: centred anew.
    QCOMPARE(placesDuringShowing(viewer, QPoint(3, 4)).value(0), expectedPlace("EXPECT_VIEWER"));
    QCOMPARE(viewer.frameGeometry().size(), QSize(557, 397));
}

void TestPlacement::aboutBoxIsCentred()
{
    DialogParams params;
    AboutBox box(params);
    QCOMPARE(placesDuringShowing(box, QPoint(1, 1)).value(0), expectedPlace("EXPECT_ABOUT"));
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
