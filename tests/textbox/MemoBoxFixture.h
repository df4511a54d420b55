#pragma once

// A shown text box the size of the viewer's, with the focus, and what its tests share.

#include "textbox/MemoBox.h"

#include <QList>
#include <QObject>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(MemoPosition)

char* toString(const MemoPosition& position);

inline constexpr QSize ViewerBoxSize(489, 281);

// One row that wraps into several screen lines in the box, then a short row, then another long
// one: the words differ in width so that a column is not the same x on every line.
QString wrappedText();
// Rows "row 0" to "row <count - 1>", more than a screen holds.
QString numberedRows(int count);
// Keys in the portable text of QKeySequence ("Ctrl+Home, Shift+Up"), each pressed and let go.
QList<QKeyCombination> keysOf(const QString& keys);
void press(QWidget* widget, const QString& keys);
// Types one character as the keyboard does, also those QTest::keyClicks cannot send.
void typeCharacter(QWidget* widget, QChar character);
// Turns the wheel over the box by `delta` eighths of a degree (120 a notch), away when negative.
void turnWheel(MemoBox& box, int delta);
// Shows a window as the active one, as the person's window manager does.
bool showActive(QWidget& window);
QPoint centreOf(MemoBox& box, MemoPosition position);

// Each test starts with a fresh box, shown and focused, and an empty clipboard.
class MemoBoxFixture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

protected:
    void setText(const QString& text);
    MemoPosition at(qsizetype offset) const { return box_->document().positionAt(offset); }
    qsizetype offsetOf(MemoPosition position) const { return box_->document().offsetOf(position); }
    // The caret's line is in view.
    bool caretOnScreen() const;
    // What the input method asks, through the widget's public interface as Qt does.
    QVariant query(Qt::InputMethodQuery what) const
    {
        return static_cast<QWidget*>(box_.get())->inputMethodQuery(what);
    }
    int lineHeight() const { return box_->characterRect(box_->cursorPosition()).height(); }

    std::unique_ptr<MemoBox> box_;
};
