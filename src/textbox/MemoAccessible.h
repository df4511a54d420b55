#pragma once

#include "textdoc/MemoDocument.h"

#include <QAccessibleWidget>

class MemoBox;

// What a screen reader sees of a text box: its text by offsets into the whole text (rows joined
// by '\n'), the caret, the selection, where each character is drawn, and edits that go through
// the box as undoable steps. Every answer reads only the rows it needs, so a box holding a file
// of hundreds of megabytes answers as fast as a small one.
//
// Text units: a character (a surrogate pair is one), a word as the keys and the mouse find it
// (textdoc/MemoWords.h: a run of blanks is a unit too, and so is any other character, the row's
// line break one of its own), a line as drawn on screen (a wrapped row gives several; the last one
// of a row takes its line break), a sentence read as that line, a paragraph as a row with its line
// break.
class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    // The most text a single answer or notice carries unasked: more would be megabytes built
    // for a reader that wanted a glance (the value) or a word (a change notice).
    static constexpr qsizetype AnnouncedTextLimit = 64 * 1024;

    explicit MemoAccessible(MemoBox* box);

    // Makes every text box answer through this class; the first call does it, later ones do
    // nothing.
    static void install();

    // The notices a box sends while a screen reader listens; with none listening they cost
    // nothing. The rows around the selection are kept before an edit, so that the notice after
    // it can say exactly what changed.
    struct RowsBefore
    {
        qsizetype row = 0;
        qsizetype count = 0; // 0: not kept (no reader, or too long to send)
        QString text;
    };
    static RowsBefore rowsBeforeEdit(const MemoBox& box);
    // What the edit changed: only the part that differs, as a removal, an insertion or both; or,
    // when that is too much to send, that the text changed from the edit's row on.
    static void announceEdit(MemoBox* box, const RowsBefore& before, const MemoChange& change);
    // Where the caret is, and the selection when it differs from the one last told.
    static void announceCursor(MemoBox* box);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    // Its one child is its context menu while that is open, so that a reader finds the menu
    // where the menu says it belongs.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;

    int cursorPosition() const override;
    void setCursorPosition(int position) override;

    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;

    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    // A piece of the text as offsets; `start` < 0 when there is none.
    struct Span
    {
        qsizetype start = -1;
        qsizetype end = -1;
        bool valid() const { return start >= 0; }
    };

    static void announceTextChange(QObject* box, qsizetype at, const QString& before,
                                   const QString& after);
    static void announceUnknownChange(QObject* box, qsizetype at);
    void announceSelection();

    MemoBox* box() const;
    QAccessibleInterface* openMenu() const;
    const MemoDocument& document() const;
    MemoPosition positionAt(qsizetype offset) const;
    qsizetype offsetOf(MemoPosition position) const;
    qsizetype normalized(int offset) const;

    Span unitAt(qsizetype offset, QAccessible::TextBoundaryType type) const;
    Span characterAt(qsizetype offset) const;
    Span wordAt(qsizetype offset) const;
    Span lineAt(qsizetype offset) const;
    Span rowAt(qsizetype offset) const;
    qsizetype rowBreakEnd(qsizetype row) const;
    QString textOf(Span span, int* startOffset, int* endOffset) const;

    // The selection screen readers were last told of.
    MemoPosition toldSelectionStart_;
    MemoPosition toldSelectionEnd_;
};
