#pragma once

#include "MemoLayout.h"
#include "MemoSliceLoader.h"
#include "textdoc/MemoDocument.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <optional>

class EInOutError;
class MemoHighlighter;
class QMenu;
class QMimeData;

// The program's multi-line text box: editable, long lines wrapped at its right edge, no scroll
// bars. It opens a file of any size at once: the text stays the bytes read (textdoc/MemoDocument)
// and only the lines on screen are laid out. Tab and Shift+Tab move the focus along the dialog's
// tab order, as in every other control; Ctrl+Tab types a tab character.
class MemoBox : public QAbstractScrollArea
{
    Q_OBJECT
    friend class MemoAccessible; // reads lines as they are drawn, scrolls to text

public:
    MemoBox(const QString& objectName, QWidget* parent);
    ~MemoBox() override;

    const MemoDocument& document() const { return document_; }
    void setHighlighter(std::unique_ptr<MemoHighlighter> highlighter);

    // Appends a text file's lines, as textdoc/MemoDocument::appendFile.
    bool appendFile(const std::string& path);
    // The same, but only the first part at once: the rest is read in slices while the box is
    // shown (MemoSliceLoader). A failure of the first part is raised; `failed` is told of a later
    // one. An edit, a save or the text asked for reads the rest first.
    bool appendFileInSlices(const std::string& path,
                            std::function<void(const EInOutError&)> failed);
    void finishLoading();
    bool isLoading() const { return document_.isAppending(); }
    QString toPlainText()
    {
        finishLoading();
        return document_.text();
    }
    void setPlainText(const QString& text);

    MemoPosition cursorPosition() const { return cursor_; }
    MemoPosition anchorPosition() const { return anchor_; }
    // Moves the caret; with `keepAnchor` the text between the anchor and it is selected.
    void setCursorPosition(MemoPosition position, bool keepAnchor = false);
    bool hasSelection() const { return cursor_ != anchor_; }
    MemoPosition selectionStart() const { return std::min(cursor_, anchor_); }
    MemoPosition selectionEnd() const { return std::max(cursor_, anchor_); }
    QString selectedText() const;

    // Types `text` over the selection, as a paste does; one undo step.
    void insertPlainText(const QString& text);
    // Replaces the text between two positions; one undo step.
    void replaceText(MemoPosition from, MemoPosition to, const QString& text);

    // Where a position is drawn on the viewport, and which position is drawn at a point; an
    // empty rectangle for a position off screen.
    QRect characterRect(MemoPosition position);
    MemoPosition positionAt(const QPoint& point);
    // Scrolls so that the caret's line is on screen.
    void ensureCursorVisible();

    // The colours a row is drawn in, from the box's highlighter.
    QList<QTextLayout::FormatRange> rowFormats(qsizetype row)
    {
        return layout_.formatsOf(document_.clamped({row, 0}).row);
    }

    QMenu* createStandardContextMenu();

    // Insert toggles it: typed characters replace the ones after the caret, which is a block.
    bool overwriteMode() const { return overwrite_; }
    void setOverwriteMode(bool overwrite);

    // What the clipboard, the primary selection and a drag carry of a selection: the text with
    // lone LFs as LFs for other programs, and as the box holds it for a box of this program.
    static QMimeData* mimeDataOf(const QString& text);
    static QString textOf(const QMimeData& data);
    static inline const QString MimeType = QStringLiteral("application/x-skillwright-memo-text");

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();

signals:
    void textChanged();
    // Sent just before textChanged() after an edit, an undo or a redo: which rows it replaced,
    // so that whoever keeps something per row need not look at the others.
    void rowsEdited(MemoChange change);
    void cursorPositionChanged();
    void selectionChanged();
    // A file loading in slices grew or shrank while it was read: the box holds what was read.
    void loadedFileChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool moveByKey(QKeyEvent* event);
    bool editByKey(QKeyEvent* event);
    void moveCursor(MemoPosition position, bool keepAnchor);
    void moveVertically(int lines, bool keepAnchor);
    void edit(MemoPosition from, MemoPosition to, const QString& text,
              MemoEditKind kind = MemoEditKind::Other);
    void apply(const std::function<MemoChange()>& act);
    void deleteBackward(bool word);
    void deleteForward(bool word);
    MemoPosition previousCharacter(MemoPosition position) const;
    MemoPosition nextCharacter(MemoPosition position) const;
    MemoPosition previousWord(MemoPosition position);
    MemoPosition nextWord(MemoPosition position);
    // The row's text around a position, as much as input methods see, and where it starts.
    QString textNear(MemoPosition position, qsizetype* start) const;
    int visibleLines() const;
    QRectF textArea() const;
    void scrollBy(int lines);
    void keepLastLineAtBottom();
    void restartBlink();
    void typeText(const QString& text);
    // A selection that reaches the end of a file still loading reaches the file's end: the rest
    // is read first.
    void takeInWholeSelection();
    void selectRow(MemoPosition at);
    void startDrag();
    // Moves the selection to `at` in this box, as one edit; the caret ends after it.
    void moveSelectionTo(MemoPosition at);
    void offerPrimarySelection();
    void pastePrimarySelection(MemoPosition at);
    void drawPositionMark(QPainter& painter);
    void refreshRowsFrom(qsizetype row);
    QPoint caretPoint();
    void popUpContextMenu(const QPoint& at);
    void scrollToShow(MemoPosition position);

    MemoDocument document_;
    MemoLayout layout_;
    MemoSliceLoader loader_;
    std::unique_ptr<MemoHighlighter> highlighter_;
    MemoLine top_;
    MemoPosition cursor_;
    MemoPosition anchor_;
    qreal wantedX_ = -1; // kept over moves up and down through shorter lines
    int wheelDelta_ = 0; // the part of a line the wheel has turned
    bool blinkOn_ = false;
    QBasicTimer blink_;
    QString preedit_;
    bool overwrite_ = false;
    // A triple click is a press soon after a double click, near it.
    QPoint doubleClickPoint_;
    qint64 doubleClickTime_ = -1;
    // A press inside the selection may start a drag of it; where, or null.
    std::optional<QPoint> dragStart_;
    bool dragging_ = false;    // a drag from this box is under way
    bool movedWithin_ = false; // that drag was dropped into this box as a move
    QElapsedTimer clock_;
    std::optional<MemoPosition> drop_; // where a drag over the box would drop
};
