/*
 * Builds sample texts and synthetic input for tests of a text box, and gives each test a box of
 * its own. QTest runs init() before and cleanup() after every test function, so no text, caret or
 * scroll position carries over. Keys go to the given widget, wheel turns to the box's viewport.
 */
#include "MemoBoxFixture.h"

#include "dialogs/FormFont.h"

#include <QApplication>
#include <QClipboard>
#include <QStringList>

char* toString(const MemoPosition& position)
{
    return QTest::toString(QStringLiteral("(%1, %2)").arg(position.row).arg(position.column));
}

QString wrappedText()
{
    QString row;
    // The number is padded with 'm' to width 1, 3 or 5 in turn: i = 0, 1, 2 give word0, wordmm7,
    // wordmmm14.
    for (int i = 0; i < 40; ++i)
        row += QStringLiteral("word%1 ").arg(i * 7, 2 * (i % 3) + 1, 10, QLatin1Char('m'));
    return row.trimmed() + QStringLiteral("\nab\n") + row.trimmed();
}

QString numberedRows(int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("row %1").arg(i);
    return rows.join(u'\n');
}

QList<QKeyCombination> keysOf(const QString& keys)
{
    QList<QKeyCombination> combinations;
    // A QKeySequence holds at most four combinations, so a longer series needs several calls.
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    for (int i = 0; i < sequence.count(); ++i)
        combinations << sequence[i];
    return combinations;
}

void press(QWidget* widget, const QString& keys)
{
    for (const QKeyCombination key : keysOf(keys))
        QTest::keyClick(widget, key.key(), key.keyboardModifiers());
}

void typeCharacter(QWidget* widget, QChar character)
{
    QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(character),
                        Qt::NoModifier);
}

void turnWheel(MemoBox& box, int delta)
{
    const QPointF inside = QRectF(box.viewport()->rect()).center();
    QWheelEvent event(inside, box.viewport()->mapToGlobal(inside), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &event);
}

bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QPoint centreOf(MemoBox& box, MemoPosition position)
{
    return box.characterRect(position).center();
}

void MemoBoxFixture::init()
{
    box_ = std::make_unique<MemoBox>(QStringLiteral("Memo1"), nullptr);
    setFormFont(*box_);
    box_->resize(ViewerBoxSize);
    QVERIFY(showActive(*box_));
    // Focus is set once the window is active, because hasFocus() stays false in an inactive
    // window.
    box_->setFocus();
    QVERIFY(box_->hasFocus());
    QGuiApplication::clipboard()->clear();
}

void MemoBoxFixture::cleanup()
{
    box_.reset();
}

void MemoBoxFixture::setText(const QString& text)
{
    box_->setPlainText(text);
    QCOMPARE(box_->toPlainText(), text);
}

bool MemoBoxFixture::caretOnScreen() const
{
    const QRect caret = box_->characterRect(box_->cursorPosition());
    // The centre decides, so a caret cut off by less than half at the edge still counts.
    return !caret.isEmpty() && box_->viewport()->rect().contains(caret.center());
}
