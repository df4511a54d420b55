// A selection dragged with the mouse on an X11 desktop: within the box, where it moves, or is
// copied with Ctrl held, and to another program. Qt's drag runs a loop of its own fed by the
// windowing system, which events sent by QTest never reach, so the person's hand here is xdotool
// pressing and moving the pointer through the X server.

#include "MemoBoxFixture.h"

#include "textdoc/MemoText.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString Rows = QStringLiteral("alpha beta gamma\ndelta \u00e9psilon zeta\neta theta iota");

// How long xdotool waits between steps: the X server and the drag's own loop need the time to
// pass each move on while the button is held.
const QString StepPause = QStringLiteral("0.05");
const QString SettlePause = QStringLiteral("0.3");

const int ReceiverLeft = 620; // on a screen 1024 wide, right of a box the viewer's size

} // namespace

class TestMemoBoxDrag : public MemoBoxFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dragWithinTheBox_data();
    void dragWithinTheBox();
    void dragLetGoWhereNothingTakesItChangesNothing_data();
    void dragLetGoWhereNothingTakesItChangesNothing();
    void dragToAnotherProgram_data();
    void dragToAnotherProgram();

private:
    // The point of the box's viewport on the screen where a drop lands at `position`: just right
    // of the character's left edge.
    QPoint dropPointOf(MemoPosition position);
    // Where a press picks up the selection: in the middle of its first character.
    QPoint pressPointOf(MemoPosition position);
    // Presses the left button at the first point (with Ctrl held if asked), moves through the
    // others in small steps and lets go at the last, as a hand does.
    bool dragWithMouse(const QList<QPoint>& path, bool withCtrl);
    void select(MemoPosition from, MemoPosition to);
    // The next line the program writes, split at its spaces; empty if it ends first.
    static QList<QByteArray> lineFrom(QProcess& program);
};

void TestMemoBoxDrag::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the X11 platform (run on a virtual display by CTest)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (package xdotool)");
}

QPoint TestMemoBoxDrag::dropPointOf(MemoPosition position)
{
    const QRect character = box_->characterRect(position);
    return box_->viewport()->mapToGlobal(QPoint(character.left() + 1, character.center().y()));
}

QPoint TestMemoBoxDrag::pressPointOf(MemoPosition position)
{
    return box_->viewport()->mapToGlobal(centreOf(*box_, position));
}

bool TestMemoBoxDrag::dragWithMouse(const QList<QPoint>& path, bool withCtrl)
{
    const auto moveTo = [](QStringList& steps, QPoint point) {
        steps << QStringLiteral("mousemove") << QString::number(point.x())
              << QString::number(point.y()) << QStringLiteral("sleep") << StepPause;
    };
    QStringList steps;
    moveTo(steps, path.first());
    steps << QStringLiteral("sleep") << SettlePause;
    if (withCtrl)
        steps << QStringLiteral("keydown") << QStringLiteral("ctrl");
    steps << QStringLiteral("mousedown") << QStringLiteral("1");
    for (qsizetype i = 1; i < path.size(); ++i) {
        const QPoint from = path[i - 1];
        const QPoint to = path[i];
        const int count = std::max(4, (to - from).manhattanLength() / 8);
        for (int step = 1; step <= count; ++step)
            moveTo(steps, from + (to - from) * step / count);
    }
    // Once more onto the last point, so that the drag's last move is where it is let go.
    moveTo(steps, path.last() + QPoint(1, 0));
    moveTo(steps, path.last());
    steps << QStringLiteral("sleep") << SettlePause << QStringLiteral("mouseup")
          << QStringLiteral("1");
    if (withCtrl)
        steps << QStringLiteral("keyup") << QStringLiteral("ctrl");

    QProcess xdotool;
    xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
    xdotool.start(QStringLiteral("xdotool"), steps);
    // The events are taken in while waiting: the drag's loop runs inside this one.
    const bool finished =
        QTest::qWaitFor([&xdotool] { return xdotool.state() == QProcess::NotRunning; }, 30000);
    return finished && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

void TestMemoBoxDrag::select(MemoPosition from, MemoPosition to)
{
    box_->setCursorPosition(from);
    box_->setCursorPosition(to, true);
    QVERIFY(box_->hasSelection());
}

void TestMemoBoxDrag::dragWithinTheBox_data()
{
    QTest::addColumn<MemoPosition>("from");
    QTest::addColumn<MemoPosition>("to");
    QTest::addColumn<MemoPosition>("drop");
    QTest::addColumn<bool>("withCtrl");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<MemoPosition>("caret"); // after the dropped text

    QTest::newRow("a word moved to a later row")
        << MemoPosition{0, 6} << MemoPosition{0, 10} << MemoPosition{2, 4} << false
        << QStringLiteral("alpha  gamma\ndelta \u00e9psilon zeta\neta betatheta iota")
        << MemoPosition{2, 8};
    QTest::newRow("a word moved to an earlier row")
        << MemoPosition{2, 4} << MemoPosition{2, 9} << MemoPosition{0, 0} << false
        << QStringLiteral("thetaalpha beta gamma\ndelta \u00e9psilon zeta\neta  iota")
        << MemoPosition{0, 5};
    QTest::newRow("a word moved later along its own row")
        << MemoPosition{0, 0} << MemoPosition{0, 5} << MemoPosition{0, 11} << false
        << QStringLiteral(" beta alphagamma\ndelta \u00e9psilon zeta\neta theta iota")
        << MemoPosition{0, 11};
    QTest::newRow("a line break moved with the words around it")
        << MemoPosition{0, 11} << MemoPosition{1, 5} << MemoPosition{2, 14} << false
        << QStringLiteral("alpha beta  \u00e9psilon zeta\neta theta iotagamma\ndelta")
        << MemoPosition{2, 5};
    QTest::newRow("a word copied with Ctrl held")
        << MemoPosition{0, 11} << MemoPosition{0, 16} << MemoPosition{1, 6} << true
        << QStringLiteral("alpha beta gamma\ndelta gamma\u00e9psilon zeta\neta theta iota")
        << MemoPosition{1, 11};
}

void TestMemoBoxDrag::dragWithinTheBox()
{
    QFETCH(MemoPosition, from);
    QFETCH(MemoPosition, to);
    QFETCH(MemoPosition, drop);
    QFETCH(bool, withCtrl);
    QFETCH(QString, expected);
    QFETCH(MemoPosition, caret);
    setText(Rows);
    select(from, to);

    QVERIFY(dragWithMouse({pressPointOf(from), dropPointOf(drop)}, withCtrl));
    QTRY_COMPARE(box_->document().text(), expected);
    QCOMPARE(box_->cursorPosition(), caret);
    QVERIFY(!box_->hasSelection());
    QVERIFY(box_->hasFocus());

    // One undo takes the whole move back, and one redo does it again.
    box_->undo();
    QCOMPARE(box_->document().text(), Rows);
    QVERIFY(!box_->document().canUndo());
    box_->redo();
    QCOMPARE(box_->document().text(), expected);
}

void TestMemoBoxDrag::dragLetGoWhereNothingTakesItChangesNothing_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("back onto its own selection") << QStringLiteral("selection");
    QTest::newRow("out of the window, on the bare desktop") << QStringLiteral("desktop");
}

void TestMemoBoxDrag::dragLetGoWhereNothingTakesItChangesNothing()
{
    QFETCH(QString, where);
    setText(Rows);
    const MemoPosition from{1, 6};
    const MemoPosition to{1, 13};
    select(from, to);
    const QRect window = box_->frameGeometry();
    const QPoint away = where == QLatin1String("selection")
                            ? dropPointOf({1, 9})
                            : QPoint(window.right() + 60, window.bottom() + 60);
    QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(away));

    // Out past the next row first, so that the drag starts before it comes back.
    QVERIFY(dragWithMouse({pressPointOf({1, 7}), dropPointOf({2, 12}), away}, false));
    QTest::qWait(300); // the time a wrong drop would take to land
    QCOMPARE(box_->document().text(), Rows);
    QVERIFY(!box_->document().canUndo());
    // Still selected: the press was taken as the start of a drag, not as a click.
    QCOMPARE(box_->selectionStart(), from);
    QCOMPARE(box_->selectionEnd(), to);
}

void TestMemoBoxDrag::dragToAnotherProgram_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<MemoPosition>("from");
    QTest::addColumn<MemoPosition>("to");
    QTest::addColumn<bool>("withCtrl");
    QTest::addColumn<QByteArray>("received"); // "move" or "copy", then the text/plain bytes
    QTest::addColumn<QString>("left");        // the box's text afterwards

    QTest::newRow("a word moved") << Rows << MemoPosition{1, 6} << MemoPosition{1, 13} << false
                                  << QByteArray("move \xc3\xa9psilon")
                                  << QStringLiteral(
                                         "alpha beta gamma\ndelta  zeta\neta theta iota");
    QTest::newRow("a word copied with Ctrl held")
        << Rows << MemoPosition{1, 6} << MemoPosition{1, 13} << true
        << QByteArray("copy \xc3\xa9psilon") << Rows;
    const QString loneLf =
        QStringLiteral("first\none") + QChar(LoneLineFeedMark) + QStringLiteral("two\nlast");
    QTest::newRow("rows and a lone LF, each as LF")
        << loneLf << MemoPosition{0, 2} << MemoPosition{1, 7} << false
        << QByteArray("move rst\none\ntwo") << QStringLiteral("fi\nlast");
}

void TestMemoBoxDrag::dragToAnotherProgram()
{
    QFETCH(QString, text);
    QFETCH(MemoPosition, from);
    QFETCH(MemoPosition, to);
    QFETCH(bool, withCtrl);
    QFETCH(QByteArray, received);
    QFETCH(QString, left);
    setText(text);
    const QString before = box_->document().text();
    select(from, to);

    // The box to the left of the screen, the receiver's window to the right of it.
    box_->move(0, 0);
    QTRY_VERIFY(box_->frameGeometry().right() < ReceiverLeft);
    QProcess receiver;
    receiver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    receiver.start(
        QStringLiteral(SKILLWRIGHT_DROP_RECEIVER),
        {QString::number(ReceiverLeft), QStringLiteral("-platform"), QStringLiteral("xcb")});
    const QList<QByteArray> shown = lineFrom(receiver);
    QCOMPARE(shown.value(0), QByteArray("shown"));
    const QRect area(shown.value(1).toInt(), shown.value(2).toInt(), shown.value(3).toInt(),
                     shown.value(4).toInt());
    QVERIFY2(!area.intersects(box_->frameGeometry()),
             qPrintable(QStringLiteral("the receiver at %1,%2 covers the box at %3,%4")
                            .arg(area.x())
                            .arg(area.y())
                            .arg(box_->frameGeometry().x())
                            .arg(box_->frameGeometry().y())));

    QVERIFY(dragWithMouse({pressPointOf(from), dropPointOf({2, 3}), area.center()}, withCtrl));
    const QList<QByteArray> dropped = lineFrom(receiver);
    QCOMPARE(dropped.value(0), QByteArray("dropped"));
    QCOMPARE(dropped.value(1) + ' ' + QByteArray::fromHex(dropped.value(2)), received);
    QTRY_COMPARE(box_->document().text(), left);
    QVERIFY(QTest::qWaitFor([&receiver] { return receiver.state() == QProcess::NotRunning; }));
    if (left == before)
        return;
    // The text given away comes back with one undo.
    box_->undo();
    QCOMPARE(box_->document().text(), before);
    QVERIFY(!box_->document().canUndo());
}

QList<QByteArray> TestMemoBoxDrag::lineFrom(QProcess& program)
{
    if (!QTest::qWaitFor([&program] { return program.canReadLine(); }, 20000))
        return {};
    return program.readLine().trimmed().split(' ');
}

QTEST_MAIN(TestMemoBoxDrag)
#include "tst_memobox_drag.moc"
