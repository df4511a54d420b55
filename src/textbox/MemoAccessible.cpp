/*
 * Answers a screen reader's questions about a text box and tells it what changed there. Readers
 * count in offsets into the whole text, the box in rows and columns, so queries convert through
 * positionAt and offsetOf, which first finish loading the file. Queries by unit go from normalized
 * to unitAt, which finds a span, and on to textOf, which reads it. Around an edit the box calls
 * rowsBeforeEdit, changes the document, then calls announceEdit, which compares the kept rows with
 * the new ones, and announceCursor. The selection last told is remembered, so an unchanged one is
 * not repeated.
 */
#include "MemoAccessible.h"

#include "MemoBox.h"
#include "textdoc/MemoWords.h"

#include <QMenu>

#include <algorithm>
#include <climits>

namespace {

// Qt's accessibility interface counts in int: an offset beyond INT_MAX is given as INT_MAX instead
// of wrapping to a negative number. Negative values pass unchanged.
int toInt(qsizetype value)
{
    return static_cast<int>(std::min<qsizetype>(value, INT_MAX));
}

QAccessibleInterface* createForTextBox(const QString& className, QObject* object)
{
    // Qt asks with the object's class name and then those of its base classes; a null answer
    // leaves the object to other factories.
    if (className != QLatin1String("MemoBox"))
        return nullptr;
    auto* box = qobject_cast<MemoBox*>(object);
    return box ? new MemoAccessible(box) : nullptr;
}

// What an edit changed between two versions of a text: what lies between the start and the end
// they share, never cutting a pair of surrogates.
struct Difference
{
    qsizetype start = 0;
    QString removed;
    QString inserted;
};

// Takes the shared start first, then the shared end from what is left. From "cat" to "cart" the
// start is 2 and the end 1, which gives nothing removed and "r" inserted at 2.
Difference differenceOf(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype same = 0;
    while (same < shorter && before.at(same) == after.at(same))
        ++same;
    // The shared start stopped between the halves of a pair: two characters with the same first
    // half but different second halves. Stepping back puts the whole pair into the difference.
    if (same > 0 && before.at(same - 1).isHighSurrogate())
        --same;
    qsizetype sameEnd = 0;
    // The bound keeps the shared end from overlapping the shared start. From "aa" to "aaa" the
    // start takes 2, so the end may take none, and one "a" counts as inserted at 2.
    while (sameEnd < shorter - same &&
           before.at(before.size() - 1 - sameEnd) == after.at(after.size() - 1 - sameEnd))
        ++sameEnd;
    // The shared end begins with the second half of a pair, so that half goes back to the
    // difference, beside its first half.
    if (sameEnd > 0 && before.at(before.size() - sameEnd).isLowSurrogate())
        --sameEnd;
    return {same, before.mid(same, before.size() - same - sameEnd),
            after.mid(same, after.size() - same - sameEnd)};
}

} // namespace

MemoAccessible::MemoAccessible(MemoBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

void MemoAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(createForTextBox);
        return true;
    }();
    Q_UNUSED(installed)
}

// `at` is the offset in the whole text where both versions begin. With `at` 100, "cat" turned into
// "cart" is sent as an insertion of "r" at 102. Equal versions send nothing.
void MemoAccessible::announceTextChange(QObject* box, qsizetype at, const QString& before,
                                        const QString& after)
{
    const Difference difference = differenceOf(before, after);
    const int position = toInt(at + difference.start);
    if (difference.inserted.isEmpty() && difference.removed.isEmpty())
        return;
    if (difference.inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(box, position, difference.removed);
        QAccessible::updateAccessibility(&event);
    } else if (difference.removed.isEmpty()) {
        QAccessibleTextInsertEvent event(box, position, difference.inserted);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(box, position, difference.removed, difference.inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void MemoAccessible::announceUnknownChange(QObject* box, qsizetype at)
{
    // Qt wants every text event as its own event class (the Linux bridge casts to it), so an
    // update that carries no text stands for "changed here, read it again".
    QAccessibleTextUpdateEvent event(box, toInt(at), QString(), QString());
    QAccessible::updateAccessibility(&event);
}

// Must run before the document changes, since it copies the old text. With the caret in row 5 of
// 10 it keeps rows 4 to 6, a count of 3. An empty result makes announceEdit send the notice
// without text.
MemoAccessible::RowsBefore MemoAccessible::rowsBeforeEdit(const MemoBox& box)
{
    if (!QAccessible::isActive())
        return {};
    // A row either side too: a line break typed or deleted at a row's edge, or an undo just
    // after one, changes the row next to the caret's.
    const MemoDocument& document = box.document();
    const qsizetype first = std::max<qsizetype>(0, box.selectionStart().row - 1);
    const qsizetype last = std::min(document.rowCount() - 1, box.selectionEnd().row + 1);
    const MemoPosition from{first, 0};
    const MemoPosition to{last, document.rowLength(last)};
    // The length is worked out from offsets, so text over the limit is never built.
    if (document.offsetOf(to) - document.offsetOf(from) > AnnouncedTextLimit)
        return {};
    return {first, last - first + 1, document.text(from, to)};
}

void MemoAccessible::announceEdit(MemoBox* box, const RowsBefore& before, const MemoChange& change)
{
    if (!QAccessible::isActive())
        return;
    const MemoDocument& document = box->document();
    // The kept rows can be compared only if they cover every row the edit removed; an undo, for
    // one, may change rows far from the caret.
    const bool kept = before.count > 0 && change.row >= before.row &&
                      change.row + change.removedRows <= before.row + before.count;
    if (kept) {
        // The same stretch of rows after the edit, longer or shorter by the rows it added or took.
        // Rows 4 to 6 were kept and row 5 was split in two: 4 + 3 - 1 - 1 + 2 = 7, so rows 4 to 7
        // are read.
        const qsizetype last =
            before.row + before.count - 1 - change.removedRows + change.insertedRows;
        const MemoPosition from{before.row, 0};
        const MemoPosition to{last, document.rowLength(last)};
        const qsizetype at = document.offsetOf(from);
        // Measured again, because a large paste can take rows that were short enough before the
        // edit over the limit.
        if (document.offsetOf(to) - at <= AnnouncedTextLimit) {
            announceTextChange(box, at, before.text, document.text(from, to));
            return;
        }
    }
    announceUnknownChange(box, document.offsetOf({change.row, 0}));
}

void MemoAccessible::announceCursor(MemoBox* box)
{
    if (!QAccessible::isActive())
        return;
    // The box's document is used directly: document() would load the rest of the file at each
    // caret move.
    const MemoDocument& document = box->document();
    QAccessibleTextCursorEvent moved(box,
                                     static_cast<int>(document.offsetOf(box->cursorPosition())));
    QAccessible::updateAccessibility(&moved);
    // The box's own interface keeps what it told, for as long as the box lives.
    if (auto* self = dynamic_cast<MemoAccessible*>(QAccessible::queryAccessibleInterface(box)))
        self->announceSelection();
}

// Stays silent while nothing is selected and nothing was. When a selection is dropped, one event
// with equal start and end tells the reader that it is gone.
void MemoAccessible::announceSelection()
{
    MemoBox* shown = box();
    const bool wasSelected = toldSelectionStart_ != toldSelectionEnd_;
    if (!wasSelected && !shown->hasSelection())
        return;
    if (shown->selectionStart() == toldSelectionStart_ &&
        shown->selectionEnd() == toldSelectionEnd_)
        return;
    toldSelectionStart_ = shown->selectionStart();
    toldSelectionEnd_ = shown->selectionEnd();
    // Offsets of the part read so far: telling a move reads no more of a file still loading.
    const MemoDocument& document = shown->document();
    QAccessibleTextSelectionEvent selected(shown,
                                           static_cast<int>(document.offsetOf(toldSelectionStart_)),
                                           static_cast<int>(document.offsetOf(toldSelectionEnd_)));
    QAccessible::updateAccessibility(&selected);
}

// The box makes its context menu as its own direct child and has it deleted on closing, so the
// menu is looked up at each call and no pointer to it is kept.
QAccessibleInterface* MemoAccessible::openMenu() const
{
    for (QMenu* menu : box()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        if (menu->isVisible())
            return QAccessible::queryAccessibleInterface(menu);
    return nullptr;
}

int MemoAccessible::childCount() const
{
    return openMenu() ? 1 : 0;
}

QAccessibleInterface* MemoAccessible::child(int index) const
{
    return index == 0 ? openMenu() : nullptr;
}

int MemoAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child && child == openMenu() ? 0 : -1;
}

// The casts are needed because the class has several bases: the caller takes the void pointer for
// the interface it asked for, so it must point to that very base.
void* MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.editable = true;
    state.selectableText = true;
    return state;
}

QString MemoAccessible::text(QAccessible::Text type) const
{
    // The value is what a reader shows as the box's content at a glance; the whole text of a
    // large file would cost hundreds of megabytes each time it is asked for, so it is the first
    // AnnouncedTextLimit characters. The text interface reads the rest.
    if (type == QAccessible::Value)
        return text(0, toInt(std::min(document().characterCount(), AnnouncedTextLimit)));
    return QAccessibleWidget::text(type);
}

MemoBox* MemoAccessible::box() const
{
    // The cast holds because the constructor takes nothing but a MemoBox.
    return static_cast<MemoBox*>(widget());
}

const MemoDocument& MemoAccessible::document() const
{
    box()->finishLoading(); // offsets count through the whole file, not the part read so far
    return box()->document();
}

MemoPosition MemoAccessible::positionAt(qsizetype offset) const
{
    return document().positionAt(offset);
}

qsizetype MemoAccessible::offsetOf(MemoPosition position) const
{
    return document().offsetOf(position);
}

// Turns a reader's offset into one the unit lookups can use, or -1 if it is outside the text. In a
// text of 10 characters, -1 and 10 both give 10, the place after the last character, while 11
// gives -1.
qsizetype MemoAccessible::normalized(int offset) const
{
    const qsizetype count = document().characterCount();
    if (offset == -1) // the end, by the interface's convention
        return count;
    if (offset < 0 || offset > count)
        return -1;
    return offsetOf(positionAt(offset)); // the start of a surrogate pair, not its middle
}

void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !box()->hasSelection())
        return;
    *startOffset = toInt(offsetOf(box()->selectionStart()));
    *endOffset = toInt(offsetOf(box()->selectionEnd()));
}

int MemoAccessible::selectionCount() const
{
    return box()->hasSelection() ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    // The box has one selection: a new one takes its place.
    setSelection(0, startOffset, endOffset);
}

// Putting the caret where it already stands, without keeping the anchor, drops the selection and
// leaves the caret in place.
void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0 && box()->hasSelection())
        box()->setCursorPosition(box()->cursorPosition());
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The order matters: the first call sets caret and anchor at the start, the second moves only
    // the caret. A start behind the end therefore selects backwards, with the caret at the earlier
    // place.
    box()->setCursorPosition(positionAt(startOffset));
    box()->setCursorPosition(positionAt(endOffset), true);
}

int MemoAccessible::cursorPosition() const
{
    return toInt(offsetOf(box()->cursorPosition()));
}

void MemoAccessible::setCursorPosition(int position)
{
    box()->setCursorPosition(positionAt(position));
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset >= endOffset)
        return QString();
    return document().text(positionAt(startOffset), positionAt(endOffset));
}

int MemoAccessible::characterCount() const
{
    return toInt(document().characterCount());
}

// Expects an offset that normalized has accepted. Without a boundary the unit is the whole text.
MemoAccessible::Span MemoAccessible::unitAt(qsizetype offset,
                                            QAccessible::TextBoundaryType type) const
{
    switch (type) {
    case QAccessible::CharBoundary:
        return characterAt(offset);
    case QAccessible::WordBoundary:
        return wordAt(offset);
    case QAccessible::SentenceBoundary:
    case QAccessible::LineBoundary:
        return lineAt(offset);
    case QAccessible::ParagraphBoundary:
        return rowAt(offset);
    case QAccessible::NoBoundary:
        break;
    }
    return {0, document().characterCount()};
}

MemoAccessible::Span MemoAccessible::characterAt(qsizetype offset) const
{
    if (offset >= document().characterCount())
        return {};
    qsizetype end = offset + 1;
    // With a pair at 3 and 4, the end is first 4; converting it to a position and back gives 3,
    // which is less, so the end becomes 5.
    if (offsetOf(positionAt(end)) < end) // the two halves of a pair are one character
        ++end;
    return {offset, end};
}

// In "ab\ncd" offset 2 is the line break and gives 2 to 3, while offset 5, the end of the last
// row, has no unit.
MemoAccessible::Span MemoAccessible::wordAt(qsizetype offset) const
{
    const MemoPosition at = positionAt(offset);
    if (at.column >= document().rowLength(at.row)) // the line break is a unit of its own
        return at.row + 1 < document().rowCount() ? Span{offset, offset + 1} : Span{};
    const MemoColumns unit = memoUnitAt(document(), at);
    // Memo units are columns of a row, so the row's own offset is added: offset 4 in "ab\ncd" is
    // column 1, and its row starts at 3.
    const qsizetype rowStart = offset - at.column;
    return {rowStart + unit.start, rowStart + unit.end};
}

MemoAccessible::Span MemoAccessible::lineAt(qsizetype offset) const
{
    MemoLayout& layout = box()->layout_;
    const MemoLine line = layout.lineOf(positionAt(offset));
    const qsizetype start = offsetOf(layout.startOf(line));
    MemoLine next = line;
    // A further line in the same row means the row is wrapped, and this line ends where that one
    // starts. Otherwise it is the row's last line and takes the line break.
    if (layout.next(next) && next.row == line.row)
        return {start, offsetOf(layout.startOf(next))};
    return {start, rowBreakEnd(line.row)};
}

MemoAccessible::Span MemoAccessible::rowAt(qsizetype offset) const
{
    const qsizetype row = positionAt(offset).row;
    return {offsetOf({row, 0}), rowBreakEnd(row)};
}

// The break between two rows counts as one character, and the last row has none: in "ab\ncd" row 0
// ends at 3 and row 1 at 5.
qsizetype MemoAccessible::rowBreakEnd(qsizetype row) const
{
    const qsizetype end = offsetOf({row, document().rowLength(row)});
    return row + 1 < document().rowCount() ? end + 1 : end;
}

QString MemoAccessible::textOf(Span span, int* startOffset, int* endOffset) const
{
    // Offsets of -1 with an empty string mean that there is no such unit; an empty line is a valid
    // span with equal offsets.
    if (!span.valid()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = toInt(span.start);
    *endOffset = toInt(span.end);
    return document().text(positionAt(span.start), positionAt(span.end));
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const
{
    const qsizetype at = normalized(offset);
    return textOf(at < 0 ? Span{} : unitAt(at, boundaryType), startOffset, endOffset);
}

// Finds the unit at the offset, then the one holding the character before its start. By words in
// "ab cd", offset 4 lies in 3 to 5, so the answer is the blank, 2 to 3. At the end of the text,
// where no word starts, it steps back from the offset itself.
QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const
{
    const qsizetype at = normalized(offset);
    const Span unit = at < 0 ? Span{} : unitAt(at, boundaryType);
    const qsizetype start = unit.valid() ? unit.start : at;
    // Covers both a refused offset, which is -1 here, and a unit at the very start.
    if (start <= 0)
        return textOf({}, startOffset, endOffset);
    const qsizetype before = offsetOf(positionAt(start - 1));
    return textOf(unitAt(before, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const
{
    const qsizetype at = normalized(offset);
    if (at < 0)
        return textOf({}, startOffset, endOffset);
    const Span unit = unitAt(at, boundaryType);
    const qsizetype end = unit.valid() ? unit.end : at;
    const Span next = unitAt(end, boundaryType);
    // Past the end there is nothing, except the empty line after a last line break.
    const bool another =
        next.valid() && next.start >= end && (next.start != unit.start || next.end != unit.end);
    return textOf(another ? next : Span{}, startOffset, endOffset);
}

// The box answers in its viewport's coordinates and the reader wants the screen's. An empty
// rectangle stands for a bad offset, a hidden box or a character scrolled out of view.
QRect MemoAccessible::characterRect(int offset) const
{
    const qsizetype at = normalized(offset);
    if (at < 0 || !box()->isVisible())
        return QRect();
    const QRect rect = box()->characterRect(positionAt(at));
    if (rect.isEmpty())
        return QRect();
    return rect.translated(box()->viewport()->mapToGlobal(QPoint(0, 0)));
}

int MemoAccessible::offsetAtPoint(const QPoint& point) const
{
    QWidget* viewport = box()->viewport();
    const QPoint local = viewport->mapFromGlobal(point);
    if (!box()->isVisible() || !viewport->rect().contains(local))
        return -1;
    const MemoPosition at = box()->positionAt(local);
    const qsizetype offset = offsetOf(at);
    // The caret place nearest the point is after the character under it in its right half.
    if (offset > 0 && !box()->characterRect(at).contains(local)) {
        const MemoPosition before = positionAt(offset - 1);
        // Over the right half of character 4 the nearest caret place is 5, whose rectangle misses
        // the point; that of 4 holds it, so 4 is returned.
        if (box()->characterRect(before).contains(local))
            return toInt(offsetOf(before));
    }
    // If neither rectangle holds the point, as to the right of a line's end, the nearest caret
    // place is the answer.
    return toInt(offset);
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end first, then the start: the start is shown, and the end too where both fit.
    box()->scrollToShow(positionAt(endIndex));
    box()->scrollToShow(positionAt(startIndex));
}

QString MemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One font throughout; the highlighter's colours are not worth a reader's time.
    const bool valid = normalized(offset) >= 0;
    *startOffset = valid ? 0 : -1;
    *endOffset = valid ? characterCount() : -1;
    return QString();
}

void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void MemoAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

// Deleting and inserting come here too, with an empty text or an empty range. The box puts the two
// positions in order, so reversed offsets work, and an empty text for an empty range changes
// nothing.
void MemoAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    box()->replaceText(positionAt(startOffset), positionAt(endOffset), text);
}
