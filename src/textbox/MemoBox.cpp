#include "MemoBox.h"

#include "FocusFrame.h"
#include "MemoAccessible.h"
#include "MemoHighlighter.h"

#include "core/IoError.h"
#include "textdoc/MemoText.h"
#include "textdoc/MemoWords.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include <functional>

namespace {

// The space between the frame and the text, as in the standard text boxes.
constexpr qreal Margin = 4;
// The position mark stands in the right margin.
constexpr qreal PositionMarkWidth = 2;
constexpr qreal MinimumMarkHeight = 6;
constexpr int WheelLines = 3;
// How much of a long row around the caret input methods see.
constexpr qsizetype SurroundingReach = 1024;

// Ctrl+Y redoes too, as on KDE and Windows, where the standard key is Ctrl+Shift+Z.
bool isCtrlY(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier;
}

// A typed text that goes into the box: a character outside the first plane comes as a pair of
// surrogates, neither of which is printable on its own.
bool isPrintable(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char32_t first = text.toUcs4().value(0);
    return QChar::isPrint(first);
}

} // namespace

MemoBox::MemoBox(const QString& objectName, QWidget* parent)
    : QAbstractScrollArea(parent), layout_(document_), loader_(document_, *this)
{
    connect(&loader_, &MemoSliceLoader::rowsRead, this, &MemoBox::refreshRowsFrom);
    connect(&loader_, &MemoSliceLoader::loadedFileChanged, this, &MemoBox::loadedFileChanged);
    MemoAccessible::install();
    setObjectName(objectName);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    clock_.start();
    layout_.setFont(font());
    layout_.setWidth(textArea().width());
}

MemoBox::~MemoBox() = default;

void MemoBox::setHighlighter(std::unique_ptr<MemoHighlighter> highlighter)
{
    highlighter_ = std::move(highlighter);
    layout_.setHighlighter(highlighter_.get());
    viewport()->update();
}

bool MemoBox::appendFile(const std::string& path)
{
    return loader_.appendFile(path);
}

bool MemoBox::appendFileInSlices(const std::string& path,
                                 std::function<void(const EInOutError&)> failed)
{
    return loader_.appendFileInSlices(path, std::move(failed));
}

void MemoBox::finishLoading()
{
    loader_.finishLoading();
}

void MemoBox::refreshRowsFrom(qsizetype row)
{
    // The box's last row gave way to the rows read: what was laid out from it on is stale.
    layout_.forget(MemoChange{row, 1, 2, {}});
    viewport()->update();
    emit textChanged();
}

void MemoBox::setPlainText(const QString& text)
{
    document_.setText(text);
    layout_.forgetAll();
    top_ = {};
    cursor_ = anchor_ = {};
    viewport()->update();
    emit textChanged();
}

QString MemoBox::selectedText() const
{
    return document_.text(selectionStart(), selectionEnd());
}

void MemoBox::setCursorPosition(MemoPosition position, bool keepAnchor)
{
    moveCursor(document_.clamped(position), keepAnchor);
}

void MemoBox::insertPlainText(const QString& text)
{
    takeInWholeSelection();
    edit(selectionStart(), selectionEnd(), text);
}

void MemoBox::takeInWholeSelection()
{
    if (!isLoading() || !hasSelection())
        return;
    // The last row of a box still loading is a stand-in for the rest of the file: a selection
    // that reaches it reaches the file's end.
    const MemoPosition loadedEnd = document_.end();
    if (selectionEnd() != loadedEnd)
        return;
    finishLoading();
    (cursor_ == loadedEnd ? cursor_ : anchor_) = document_.end();
}

void MemoBox::replaceText(MemoPosition from, MemoPosition to, const QString& text)
{
    from = document_.clamped(from);
    to = document_.clamped(to);
    edit(std::min(from, to), std::max(from, to), text);
}

QRectF MemoBox::textArea() const
{
    return QRectF(viewport()->rect()).adjusted(Margin, Margin, -Margin, -Margin);
}

int MemoBox::visibleLines() const
{
    return std::max(1, static_cast<int>(textArea().height() / layout_.lineHeight()));
}

QRect MemoBox::characterRect(MemoPosition position)
{
    position = document_.clamped(position);
    if (position < layout_.startOf(top_))
        return {};
    const int line = layout_.distance(top_, layout_.lineOf(position), visibleLines());
    if (line > visibleLines())
        return {};
    const QRectF area = textArea();
    const qreal x = layout_.xOf(position);
    const qreal width = layout_.xOf(nextCharacter(position)) - x;
    return QRectF(area.left() + x, area.top() + line * layout_.lineHeight(),
                  std::max<qreal>(1, width), layout_.lineHeight())
        .toAlignedRect();
}

MemoPosition MemoBox::positionAt(const QPoint& point)
{
    const QRectF area = textArea();
    MemoLine line = top_;
    const int down = static_cast<int>(std::floor((point.y() - area.top()) / layout_.lineHeight()));
    layout_.move(line, std::clamp(down, 0, visibleLines()));
    return layout_.positionAt(line, point.x() - area.left());
}

void MemoBox::ensureCursorVisible()
{
    scrollToShow(cursor_);
}

void MemoBox::scrollToShow(MemoPosition position)
{
    position = document_.clamped(position);
    const MemoLine line = layout_.lineOf(position);
    if (position < layout_.startOf(top_)) {
        top_ = line;
    } else if (layout_.distance(top_, line, visibleLines()) >= visibleLines()) {
        top_ = line;
        layout_.move(top_, -(visibleLines() - 1));
    }
    keepLastLineAtBottom(); // after text at the end went away, too
    viewport()->update();
}

void MemoBox::scrollBy(int lines)
{
    layout_.move(top_, lines);
    keepLastLineAtBottom();
    viewport()->update();
}

void MemoBox::keepLastLineAtBottom()
{
    // Scrolled past the end, the box would show a last line alone at its top, or nothing.
    const int below = visibleLines() - 1;
    MemoLine bottom = top_;
    if (layout_.move(bottom, below) < below) {
        top_ = layout_.lastLine();
        layout_.move(top_, -below);
    }
}

void MemoBox::moveCursor(MemoPosition position, bool keepAnchor)
{
    const bool hadSelection = hasSelection();
    cursor_ = position;
    if (!keepAnchor)
        anchor_ = position;
    document_.closeUndoStep();
    ensureCursorVisible();
    restartBlink();
    emit cursorPositionChanged();
    if (hadSelection || hasSelection())
        emit selectionChanged();
    MemoAccessible::announceCursor(this);
}

void MemoBox::moveVertically(int lines, bool keepAnchor)
{
    if (wantedX_ < 0)
        wantedX_ = layout_.xOf(cursor_);
    const qreal x = wantedX_;
    MemoLine line = layout_.lineOf(cursor_);
    // Past the first or the last line the caret goes to the very start or end, as elsewhere.
    if (layout_.move(line, lines) < std::abs(lines))
        moveCursor(lines < 0 ? MemoPosition{} : document_.end(), keepAnchor);
    else
        moveCursor(layout_.positionAt(line, x), keepAnchor);
    wantedX_ = x;
}

MemoPosition MemoBox::previousCharacter(MemoPosition position) const
{
    if (position.column == 0)
        return position.row == 0
                   ? position
                   : MemoPosition{position.row - 1, document_.rowLength(position.row - 1)};
    return document_.clamped({position.row, position.column - 1});
}

MemoPosition MemoBox::nextCharacter(MemoPosition position) const
{
    if (position.column >= document_.rowLength(position.row))
        return position.row + 1 >= document_.rowCount() ? position
                                                        : MemoPosition{position.row + 1, 0};
    MemoPosition next{position.row, position.column + 1};
    if (document_.clamped(next) != next) // the second half of a pair
        next.column += 1;
    return document_.clamped(next);
}

QString MemoBox::textNear(MemoPosition position, qsizetype* start) const
{
    *start = std::max<qsizetype>(0, position.column - SurroundingReach);
    return document_.rowText(position.row, *start, position.column + SurroundingReach - *start);
}

MemoPosition MemoBox::previousWord(MemoPosition position)
{
    if (position.column == 0)
        return previousCharacter(position);
    return {position.row, memoPreviousWordColumn(document_, position)};
}

MemoPosition MemoBox::nextWord(MemoPosition position)
{
    if (position.column >= document_.rowLength(position.row))
        return nextCharacter(position);
    return {position.row, memoNextWordColumn(document_, position)};
}

bool MemoBox::moveByKey(QKeyEvent* event)
{
    struct Move
    {
        QKeySequence::StandardKey plain;
        QKeySequence::StandardKey selecting;
        std::function<void(bool)> go;
    };
    const Move moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar,
         [this](bool keep) {
             moveCursor(hasSelection() && !keep ? selectionEnd() : nextCharacter(cursor_), keep);
         }},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
         [this](bool keep) {
             moveCursor(hasSelection() && !keep ? selectionStart() : previousCharacter(cursor_),
                        keep);
         }},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord,
         [this](bool keep) { moveCursor(nextWord(cursor_), keep); }},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
         [this](bool keep) { moveCursor(previousWord(cursor_), keep); }},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine,
         [this](bool keep) { moveVertically(1, keep); }},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
         [this](bool keep) { moveVertically(-1, keep); }},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage,
         [this](bool keep) {
             scrollBy(visibleLines() - 1);
             moveVertically(visibleLines() - 1, keep);
         }},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
         [this](bool keep) {
             layout_.move(top_, -(visibleLines() - 1));
             moveVertically(-(visibleLines() - 1), keep);
         }},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine,
         [this](bool keep) { moveCursor(layout_.startOf(layout_.lineOf(cursor_)), keep); }},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine,
         [this](bool keep) { moveCursor(layout_.endOf(layout_.lineOf(cursor_)), keep); }},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         [this](bool keep) { moveCursor({}, keep); }},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
         [this](bool keep) {
             finishLoading(); // the end is where the file ends
             moveCursor(document_.end(), keep);
         }},
    };
    for (const Move& move : moves) {
        const bool plain = event->matches(move.plain);
        if (plain || event->matches(move.selecting)) {
            const bool vertical = move.plain == QKeySequence::MoveToNextLine ||
                                  move.plain == QKeySequence::MoveToPreviousLine ||
                                  move.plain == QKeySequence::MoveToNextPage ||
                                  move.plain == QKeySequence::MoveToPreviousPage;
            if (!vertical)
                wantedX_ = -1;
            move.go(!plain);
            return true;
        }
    }
    return false;
}

bool MemoBox::editByKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo) || isCtrlY(event)) {
        redo();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        deleteBackward(true);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteForward(true);
    } else if (event->matches(QKeySequence::Delete)) {
        deleteForward(false);
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        deleteBackward(false);
    } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
               event->matches(QKeySequence::InsertLineSeparator)) {
        edit(selectionStart(), selectionEnd(), QStringLiteral("\n"));
    } else if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwrite_);
    } else if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        popUpContextMenu(caretPoint()); // the menu key of keyboards without one
    } else if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        // Qt gives a text box no text for a key pressed with Ctrl: the tab is typed here.
        edit(selectionStart(), selectionEnd(), QStringLiteral("\t"), MemoEditKind::Typing);
    } else {
        return false;
    }
    return true;
}

void MemoBox::keyPressEvent(QKeyEvent* event)
{
    takeInWholeSelection();
    const bool selecting = event->modifiers() & Qt::ShiftModifier;
    if (moveByKey(event)) {
        if (selecting)
            offerPrimarySelection();
        event->accept();
        return;
    }
    if (editByKey(event)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool printable = (isPrintable(text) || text == QStringLiteral("\t")) &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (printable) {
        typeText(text);
        event->accept();
        return;
    }
    event->ignore(); // Escape and the dialog's own keys go on to the dialog
}

void MemoBox::typeText(const QString& text)
{
    MemoPosition to = selectionEnd();
    if (overwrite_ && !hasSelection() && to.column < document_.rowLength(to.row))
        to = nextCharacter(to); // a typed character takes the place of the one after the caret
    edit(selectionStart(), to, text, overwrite_ ? MemoEditKind::Overwrite : MemoEditKind::Typing);
}

void MemoBox::setOverwriteMode(bool overwrite)
{
    overwrite_ = overwrite;
    restartBlink();
}

bool MemoBox::event(QEvent* event)
{
    // The standard edit keys are the box's own, not shortcuts of the window around it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
            key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll) ||
            isCtrlY(key) ||
            (isPrintable(text) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::Paint) { // the frame; the text is the viewport's
        const bool handled = QAbstractScrollArea::event(event);
        if (hasFocus())
            drawFocusFrame(*this);
        return handled;
    }
    return QAbstractScrollArea::event(event);
}

void MemoBox::edit(MemoPosition from, MemoPosition to, const QString& text, MemoEditKind kind)
{
    if (from == to && text.isEmpty())
        return;
    finishLoading(); // an edit goes into the whole file, undoable as any other
    wantedX_ = -1;   // up and down go on from where the edit leaves the caret
    apply([&] { return document_.replace(from, to, text, kind); });
}

void MemoBox::apply(const std::function<MemoChange()>& act)
{
    // The first line shown stays the one that starts at the same place in the text.
    const MemoPosition topStart = layout_.startOf(top_);
    const MemoAccessible::RowsBefore before = MemoAccessible::rowsBeforeEdit(*this);
    const MemoChange change = act();
    layout_.forget(change);
    top_ = layout_.lineOf(document_.clamped(topStart));
    const bool hadSelection = hasSelection();
    cursor_ = anchor_ = document_.clamped(change.cursor);
    ensureCursorVisible();
    restartBlink();
    emit rowsEdited(change);
    emit textChanged();
    emit cursorPositionChanged();
    if (hadSelection)
        emit selectionChanged();
    MemoAccessible::announceEdit(this, before, change);
    MemoAccessible::announceCursor(this);
}

void MemoBox::deleteBackward(bool word)
{
    if (!hasSelection())
        anchor_ = word ? previousWord(cursor_) : previousCharacter(cursor_);
    edit(selectionStart(), selectionEnd(), QString(), MemoEditKind::Backspace);
}

void MemoBox::deleteForward(bool word)
{
    if (!hasSelection())
        anchor_ = word ? nextWord(cursor_) : nextCharacter(cursor_);
    edit(selectionStart(), selectionEnd(), QString(), MemoEditKind::Delete);
}

void MemoBox::undo()
{
    wantedX_ = -1;
    if (document_.canUndo())
        apply([this] { return document_.undo(); });
}

void MemoBox::redo()
{
    wantedX_ = -1;
    if (document_.canRedo())
        apply([this] { return document_.redo(); });
}

void MemoBox::cut()
{
    takeInWholeSelection();
    if (!hasSelection())
        return;
    copy();
    edit(selectionStart(), selectionEnd(), QString());
}

void MemoBox::copy()
{
    takeInWholeSelection();
    if (hasSelection())
        QGuiApplication::clipboard()->setMimeData(mimeDataOf(selectedText()));
}

void MemoBox::paste()
{
    takeInWholeSelection();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString text = data ? textOf(*data) : QString();
    if (!text.isEmpty())
        edit(selectionStart(), selectionEnd(), text);
}

void MemoBox::selectAll()
{
    finishLoading(); // all of the file, not the part read so far
    anchor_ = {};
    moveCursor(document_.end(), true);
    offerPrimarySelection();
}

QMimeData* MemoBox::mimeDataOf(const QString& text)
{
    auto* data = new QMimeData;
    QString plain = text;
    plain.replace(QChar(LoneLineFeedMark), QLatin1Char('\n'));
    data->setText(plain);
    if (plain != text)
        data->setData(MimeType, text.toUtf8());
    return data;
}

QString MemoBox::textOf(const QMimeData& data)
{
    // From a box of this program, lone LFs stay characters of their row.
    if (data.hasFormat(MimeType))
        return QString::fromUtf8(data.data(MimeType));
    return data.text();
}

void MemoBox::offerPrimarySelection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(mimeDataOf(selectedText()), QClipboard::Selection);
}

void MemoBox::pastePrimarySelection(MemoPosition at)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
    const QString text = data ? textOf(*data) : QString();
    if (text.isEmpty())
        return;
    moveCursor(at, false);
    edit(at, at, text);
}

void MemoBox::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // The lines of a segment above the first one shown stay out of the margin above it.
    painter.setClipRect(QRectF(viewport()->rect()).adjusted(0, Margin, 0, 0));
    MemoPaintState state;
    state.selectionStart = selectionStart();
    state.selectionEnd = selectionEnd();
    state.cursor = cursor_;
    state.cursorShown = blinkOn_ && hasFocus();
    state.blockCursor = overwrite_ && !hasSelection();
    state.dropCursor = drop_;
    state.palette = palette();
    if (!isEnabled())
        state.palette.setCurrentColorGroup(QPalette::Disabled);
    layout_.draw(painter, top_, textArea(), state);
    layout_.trimAround(top_.row);
    drawPositionMark(painter);
    loader_.framePainted();
}

// A thin mark in the right margin of a text longer than the box: where the lines on screen lie
// in the whole text, as a scroll bar's handle would say, without a scroll bar's room. Rows are
// counted as the text's length, a part of a row by its share of the row's characters, so a
// single long row shows too, and nothing costs more than the lines on screen.
void MemoBox::drawPositionMark(QPainter& painter)
{
    MemoLine bottom = top_;
    const bool moreBelow = layout_.move(bottom, visibleLines()) == visibleLines();
    const MemoPosition first = layout_.startOf(top_);
    if (first == MemoPosition{} && !moreBelow && !isLoading())
        return;
    const qreal rows = qreal(document_.rowCount());
    const auto share = [this, rows](MemoPosition at) {
        const qsizetype length = document_.rowLength(at.row);
        return (qreal(at.row) + (length > 0 ? qreal(at.column) / length : 0)) / rows;
    };
    const qreal height = viewport()->height();
    const qreal from = share(first) * height;
    const qreal to = moreBelow ? share(layout_.startOf(bottom)) * height : height;
    const qreal top = std::min(from, height - MinimumMarkHeight);
    painter.setClipping(false);
    painter.fillRect(QRectF(viewport()->width() - PositionMarkWidth - 1, top, PositionMarkWidth,
                            std::max(to - top, MinimumMarkHeight)),
                     palette().color(QPalette::Mid));
}

void MemoBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const MemoPosition topStart = layout_.startOf(top_);
    layout_.setWidth(textArea().width());
    top_ = layout_.lineOf(topStart);
    keepLastLineAtBottom();
}

void MemoBox::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        const MemoPosition topStart = layout_.startOf(top_);
        layout_.setFont(font());
        top_ = layout_.lineOf(topStart);
        viewport()->update();
    }
}

void MemoBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        pastePrimarySelection(positionAt(point));
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    wantedX_ = -1;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool tripleClick = doubleClickTime_ >= 0 &&
                             clock_.elapsed() - doubleClickTime_ <=
                                 QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
                             (point - doubleClickPoint_).manhattanLength() <=
                                 QGuiApplication::styleHints()->startDragDistance();
    doubleClickTime_ = -1;
    const MemoPosition at = positionAt(point);
    if (tripleClick && !shift) {
        selectRow(at);
        return;
    }
    if (!shift && hasSelection() && selectionStart() <= at && at < selectionEnd()) {
        dragStart_ = point; // a drag of the selection, or a click once the button is let go
        return;
    }
    moveCursor(at, shift);
}

void MemoBox::selectRow(MemoPosition at)
{
    // The row with its line break, as the standard boxes select a block.
    anchor_ = {at.row, 0};
    const bool last = at.row + 1 >= document_.rowCount();
    moveCursor(last ? MemoPosition{at.row, document_.rowLength(at.row)}
                    : MemoPosition{at.row + 1, 0},
               true);
    offerPrimarySelection();
}

void MemoBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    if (dragStart_) {
        if ((point - *dragStart_).manhattanLength() >=
            QGuiApplication::styleHints()->startDragDistance())
            startDrag();
        return;
    }
    // Dragging past the top or bottom edge scrolls the text along.
    if (point.y() < 0)
        scrollBy(-1);
    else if (point.y() > viewport()->height())
        scrollBy(1);
    moveCursor(positionAt(point), true);
}

void MemoBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (dragStart_) { // pressed in the selection and let go without a drag: a plain click
        dragStart_.reset();
        moveCursor(positionAt(event->position().toPoint()), false);
        return;
    }
    offerPrimarySelection();
}

void MemoBox::startDrag()
{
    dragStart_.reset();
    takeInWholeSelection();
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeDataOf(selectedText()));
    dragging_ = true;
    movedWithin_ = false;
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    dragging_ = false;
    // Dropped into another program as a move: the text left this box. A move within the box
    // did its own moving.
    if (action == Qt::MoveAction && !movedWithin_ && hasSelection())
        edit(selectionStart(), selectionEnd(), QString());
}

void MemoBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasText() && !event->mimeData()->hasFormat(MimeType)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MemoBox::dragMoveEvent(QDragMoveEvent* event)
{
    drop_ = positionAt(event->position().toPoint());
    const bool ownSelection = dragging_ && selectionStart() <= *drop_ && *drop_ <= selectionEnd();
    if (ownSelection)
        event->ignore(); // into itself: nowhere to go
    else
        event->acceptProposedAction();
    viewport()->update();
}

void MemoBox::dragLeaveEvent(QDragLeaveEvent*)
{
    drop_.reset();
    viewport()->update();
}

void MemoBox::dropEvent(QDropEvent* event)
{
    drop_.reset();
    const MemoPosition at = positionAt(event->position().toPoint());
    const QString text = textOf(*event->mimeData());
    const bool within = dragging_ && event->source() == this;
    if (text.isEmpty() || (within && selectionStart() <= at && at <= selectionEnd())) {
        event->ignore();
        viewport()->update();
        return;
    }
    if (within && event->dropAction() == Qt::MoveAction) {
        movedWithin_ = true;
        moveSelectionTo(at);
    } else {
        edit(at, at, text);
    }
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void MemoBox::moveSelectionTo(MemoPosition at)
{
    // One edit from the earlier of the two places to the later, with the text between them put
    // back, so that one undo takes the whole move back as it takes any other edit back.
    const MemoPosition from = selectionStart();
    const MemoPosition to = selectionEnd();
    const QString moved = document_.text(from, to);
    const qsizetype atOffset = document_.offsetOf(at);
    qsizetype movedEnd = atOffset; // where the moved text ends once the rest closed up behind it
    if (at < from) {
        edit(at, to, moved + document_.text(at, from));
        movedEnd = atOffset + moved.size();
    } else {
        edit(from, at, document_.text(to, at) + moved);
    }
    moveCursor(document_.positionAt(movedEnd), false);
}

void MemoBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const MemoPosition at = positionAt(event->position().toPoint());
    const MemoColumns word = memoWordAt(document_, at);
    anchor_ = {at.row, word.start};
    moveCursor({at.row, word.end}, true);
    offerPrimarySelection();
    doubleClickTime_ = clock_.elapsed();
    doubleClickPoint_ = event->position().toPoint();
}

void MemoBox::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    // Touchpads and smooth wheels send parts of a notch: they add up to whole lines.
    constexpr int DeltaPerLine = 120 / WheelLines;
    wheelDelta_ += delta;
    const int lines = wheelDelta_ / DeltaPerLine;
    wheelDelta_ -= lines * DeltaPerLine;
    scrollBy(-lines);
    event->accept();
}

QMenu* MemoBox::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MemoContextMenu"));
    const auto add = [menu](const QString& text, QKeySequence::StandardKey key, bool enabled,
                            auto&& slot) {
        QAction* action = menu->addAction(text, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
        return action;
    };
    add(tr("&Undo"), QKeySequence::Undo, document_.canUndo(), [this] { undo(); });
    add(tr("&Redo"), QKeySequence::Redo, document_.canRedo(), [this] { redo(); });
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, hasSelection(), [this] { cut(); });
    add(tr("&Copy"), QKeySequence::Copy, hasSelection(), [this] { copy(); });
    add(tr("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add(tr("Delete"), QKeySequence::Delete, hasSelection(),
        [this] { edit(selectionStart(), selectionEnd(), QString()); });
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, true, [this] { selectAll(); });
    return menu;
}

void MemoBox::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard the menu opens at the caret, not wherever the mouse happens to be.
    const bool byKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    popUpContextMenu(byKeyboard ? caretPoint() : event->globalPos());
}

QPoint MemoBox::caretPoint()
{
    ensureCursorVisible();
    const QRect caret = characterRect(cursor_);
    return viewport()->mapToGlobal(caret.isEmpty() ? QPoint() : caret.bottomLeft());
}

void MemoBox::popUpContextMenu(const QPoint& at)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

void MemoBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    update(); // the focus frame
    restartBlink();
}

void MemoBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    blinkOn_ = false;
    update(); // the focus frame
    viewport()->update();
}

void MemoBox::restartBlink()
{
    blinkOn_ = true;
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        blink_.start(period, this);
    else
        blink_.stop();
    viewport()->update();
}

void MemoBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    blinkOn_ = !blinkOn_;
    viewport()->update();
}

void MemoBox::inputMethodEvent(QInputMethodEvent* event)
{
    takeInWholeSelection();
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        MemoPosition from = selectionStart();
        MemoPosition to = selectionEnd();
        if (event->replacementLength() > 0 && !hasSelection()) {
            from.column = std::max<qsizetype>(0, from.column + event->replacementStart());
            to.column = from.column + event->replacementLength();
        }
        edit(document_.clamped(from), document_.clamped(to), event->commitString(),
             MemoEditKind::Typing);
    }
    preedit_ = event->preeditString();
    // The input method says where in the composed text its caret is; by default at the end.
    int preeditCursor = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor = std::clamp(attribute.start, 0, static_cast<int>(preedit_.size()));
    layout_.setPreedit(cursor_, preedit_, preeditCursor);
    viewport()->update();
    event->accept();
}

QVariant MemoBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    auto& self = const_cast<MemoBox&>(*this); // laying out is caching, not a change of the box
    const auto surroundingStart = [this] {
        return std::max<qsizetype>(0, cursor_.column - SurroundingReach);
    };
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle: {
        const QRect rect = self.characterRect(cursor_);
        return QRect(rect.topLeft(), QSize(1, rect.height())).translated(viewport()->pos());
    }
    case Qt::ImFont:
        return font();
    // Input methods see the caret's row, or the part of a long row around the caret.
    case Qt::ImCursorPosition:
        return static_cast<int>(cursor_.column - surroundingStart());
    case Qt::ImAnchorPosition: {
        const MemoPosition anchor = anchor_.row == cursor_.row ? anchor_ : cursor_;
        return static_cast<int>(
            std::clamp(anchor.column - surroundingStart(), qsizetype(0), 2 * SurroundingReach));
    }
    case Qt::ImSurroundingText: {
        qsizetype start = 0;
        return textNear(cursor_, &start);
    }
    case Qt::ImCurrentSelection:
        return anchor_.row == cursor_.row ? selectedText() : QString();
    case Qt::ImAbsolutePosition:
        return static_cast<qlonglong>(document_.offsetOf(cursor_));
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
