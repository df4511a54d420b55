// The text box under the mouse: clicks, drags, double clicks and the wheel.

#include "MemoBoxFixture.h"

#include <QApplication>
#include <QTest>

// Sends synthetic mouse and wheel events to the viewport of a text box and checks the caret, the
// anchor, the selection and how far the text has scrolled. Each test fills box_ with its own text
// first, because the points from centreOf and the rectangles from characterRect depend on the
// layout of that text. characterRect doubles as the probe for scrolling: it is empty for a
// character out of view, and its top tells which line stands where.
class TestMemoBoxMouse : public MemoBoxFixture
{
    Q_OBJECT

private slots:
    void clickPlacesTheCaret_data();
    void clickPlacesTheCaret();
    void dragSelectsAndShiftClickExtends();
    void dragPastTheEdgesScrolls();
    void doubleClickSelectsAWord();
    void doubleClickSelectsAWordOfAnyLength();
    void wheelScrollsAndLeavesTheCaret();
    void smallWheelStepsAddUp();
    void scrollingStopsWithTheLastLineAtTheBottom();
    void lineAboveTheTopLeavesTheMarginClean();
};

void TestMemoBoxMouse::clickPlacesTheCaret_data()
{
    QTest::addColumn<MemoPosition>("position");
    const QString text = wrappedText();
    // The first break ends the long row 0, so its index is also the length of that row: row / 2
    // lies in the middle of it, and row - 1 is its last character rather than the break.
    const qsizetype row = text.indexOf(u'\n');
    QTest::newRow("first character") << MemoPosition{0, 0};
    QTest::newRow("in the first line") << MemoPosition{0, 9};
    QTest::newRow("in a wrapped line") << MemoPosition{0, row / 2};
    QTest::newRow("last character of the row") << MemoPosition{0, row - 1};
    QTest::newRow("short row") << MemoPosition{1, 1};
    QTest::newRow("next long row") << MemoPosition{2, 3};
}

void TestMemoBoxMouse::clickPlacesTheCaret()
{
    QFETCH(MemoPosition, position);
    setText(wrappedText());
    const QPoint point = centreOf(*box_, position);

    QTest::mouseClick(box_->viewport(), Qt::LeftButton, Qt::NoModifier, point);

    QCOMPARE(box_->cursorPosition(), position);
    // The click and the plain lookup of the same point have to agree, so the point taken for a
    // position must lead back to that position.
    QCOMPARE(box_->positionAt(point), position);
    QVERIFY(!box_->hasSelection());
}

void TestMemoBoxMouse::dragSelectsAndShiftClickExtends()
{
    setText(wrappedText());
    const MemoPosition from{0, 5};
    const MemoPosition to{1, 1};
    QTest::mousePress(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, from));
    // The pointer passes {0, 30} on the way; only the last move counts, so the caret ends at {1,
    // 1} while the anchor stays where the button went down.
    QTest::mouseMove(box_->viewport(), centreOf(*box_, {0, 30}));
    QTest::mouseMove(box_->viewport(), centreOf(*box_, to));
    QTest::mouseRelease(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, to));
    QCOMPARE(box_->anchorPosition(), from);
    QCOMPARE(box_->cursorPosition(), to);

    // Moving without a button held selects nothing more.
    QTest::mouseMove(box_->viewport(), centreOf(*box_, {2, 4}));
    QCOMPARE(box_->cursorPosition(), to);

    const MemoPosition further{2, 4};
    // Shift keeps the anchor of the finished drag at {0, 5} and moves only the caret, so the
    // selection now runs over two row breaks.
    QTest::mouseClick(box_->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      centreOf(*box_, further));
    QCOMPARE(box_->anchorPosition(), from);
    QCOMPARE(box_->cursorPosition(), further);
    QCOMPARE(box_->selectedText(),
             box_->document().text(from, further)); // the whole range, over the rows
}

void TestMemoBoxMouse::dragPastTheEdgesScrolls()
{
    setText(numberedRows(100));
    const QPoint start = centreOf(*box_, {2, 1});
    const QPoint below(start.x(), box_->viewport()->height() + 10);
    QTest::mousePress(box_->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // The pointer rests at one point below the box; the repeated move events alone must take the
    // caret on from row 2 to row 30 or further.
    for (int i = 0; i < 30; ++i)
        QTest::mouseMove(box_->viewport(), below);
    QCOMPARE(box_->anchorPosition(), MemoPosition({2, 1}));
    const qsizetype reached = box_->cursorPosition().row;
    QVERIFY2(reached >= 30, qPrintable(QString::number(reached)));
    QVERIFY(caretOnScreen());

    for (int i = 0; i < 10; ++i)
        QTest::mouseMove(box_->viewport(), QPoint(start.x(), -10));
    QTest::mouseRelease(box_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(start.x(), -10));
    QVERIFY(box_->cursorPosition().row < reached - 5);
    QVERIFY(caretOnScreen());
    QCOMPARE(box_->anchorPosition(), MemoPosition({2, 1}));
}

void TestMemoBoxMouse::doubleClickSelectsAWord()
{
    setText(QStringLiteral("first second_word third\nlast"));
    // Column 9 lies in the word that starts at column 6 and is 11 characters long, the underscore
    // included, so the caret ends at 6 + 11 = 17.
    QTest::mouseDClick(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, {0, 9}));
    QCOMPARE(box_->selectedText(), QStringLiteral("second_word"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({0, 17}));

    QTest::mouseDClick(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, {1, 3}));
    QCOMPARE(box_->selectedText(), QStringLiteral("last"));
}

void TestMemoBoxMouse::doubleClickSelectsAWordOfAnyLength()
{
    const QString word(10000, u'w');
    setText(QStringLiteral("ab ") + word + QStringLiteral(" cd"));
    // The word fills columns 3 to 10002 and wraps over many lines, so its ends have to be found in
    // the row and not in the line that was clicked.
    QTest::mouseDClick(box_->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(*box_, {0, 40}));
    QCOMPARE(box_->selectedText(), word);
    QCOMPARE(box_->anchorPosition(), MemoPosition({0, 3}));
}

void TestMemoBoxMouse::wheelScrollsAndLeavesTheCaret()
{
    setText(numberedRows(100));
    box_->setCursorPosition({1, 2});
    const QRect firstRow = box_->characterRect({0, 0});

    turnWheel(*box_, -120);
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 2}));
    QVERIFY(box_->characterRect({0, 0}).isEmpty());
    // One notch of 120 scrolls three lines: row 3 now stands where row 0 stood.
    QCOMPARE(box_->characterRect({3, 0}).top(), firstRow.top());

    turnWheel(*box_, 120);
    QCOMPARE(box_->characterRect({0, 0}), firstRow);

    // Scrolled away, the next key brings the caret back into view.
    turnWheel(*box_, -3 * 120);
    // Three notches are nine lines, which puts the caret's row 1 above the top.
    QVERIFY(!caretOnScreen());
    press(box_.get(), QStringLiteral("Right"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({1, 3}));
    QVERIFY(caretOnScreen());
}

void TestMemoBoxMouse::smallWheelStepsAddUp()
{
    // A touchpad or a smooth wheel sends an eighth of a notch at a time.
    setText(numberedRows(100));
    const QRect firstRow = box_->characterRect({0, 0});
    // A step of 15 is worth 3 * 15 / 120 = 0.375 of a line. The remainders have to be kept between
    // events for eight steps to make the three lines of a full notch.
    for (int i = 0; i < 8; ++i)
        turnWheel(*box_, -15);
    QCOMPARE(box_->characterRect({3, 0}).top(), firstRow.top());
}

void TestMemoBoxMouse::scrollingStopsWithTheLastLineAtTheBottom()
{
    setText(numberedRows(100));
    // The box holds more than ten lines: the ten rows before the last stay in view.
    const MemoPosition tenBeforeLast{89, 0};
    // Fifty notches ask for 150 lines where there are only 100 rows, so the scrolling has to stop
    // by itself.
    turnWheel(*box_, -120 * 50);
    QVERIFY(!box_->characterRect(tenBeforeLast).isEmpty());

    press(box_.get(), QStringLiteral("Ctrl+Home"));
    for (int i = 0; i < 20; ++i)
        press(box_.get(), QStringLiteral("PgDown"));
    QCOMPARE(box_->cursorPosition(), MemoPosition({99, 6}));
    QVERIFY(!box_->characterRect(tenBeforeLast).isEmpty());
    QVERIFY(caretOnScreen());

    // Rows deleted at the end bring those above into view.
    box_->setCursorPosition({50, 0}, true);
    press(box_.get(), QStringLiteral("Delete"));
    QCOMPARE(box_->document().rowCount(), 51);
    QVERIFY(!box_->characterRect({40, 0}).isEmpty());
    press(box_.get(), QStringLiteral("Ctrl+End"));

    // A taller box shows more of the text above, not room below the end.
    box_->resize(ViewerBoxSize.width(), 2 * ViewerBoxSize.height());
    QVERIFY(!box_->characterRect({50 - 25, 0}).isEmpty());
}

void TestMemoBoxMouse::lineAboveTheTopLeavesTheMarginClean()
{
    // A wrapped row of letters that reach down to the bottom of their line, scrolled within.
    setText(QStringLiteral("gjpqy ").repeated(1000));
    turnWheel(*box_, -120);
    QVERIFY(box_->characterRect({0, 0}).isEmpty());

    const QImage scrolled = box_->viewport()->grab().toImage();
    const QRgb base = box_->palette().color(QPalette::Base).rgb();
    // The point {20, 1} lies in the margin and is answered with a character of the topmost visible
    // line, whose top is therefore the height of the margin.
    const int marginRows = box_->characterRect(box_->positionAt({20, 1})).top();
    // With no margin the loops below would compare nothing and the test would pass without a
    // check.
    QVERIFY(marginRows > 0);
    for (int y = 0; y < marginRows; ++y) {
        for (int x = 0; x < scrolled.width(); ++x)
            QVERIFY2(scrolled.pixel(x, y) == base,
                     qPrintable(QStringLiteral("%1,%2 of %3").arg(x).arg(y).arg(marginRows)));
    }
}

QTEST_MAIN(TestMemoBoxMouse)
#include "tst_memobox_mouse.moc"
