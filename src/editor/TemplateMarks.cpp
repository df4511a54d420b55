/*
 * Keeps the check's findings for three text boxes in step with their text, and uses them for
 * tooltips and for F8 and Shift+F8. An edit first leaves its changed rows in edited_, then the
 * text change makes update() pass them on to that box's findings, and findingsChanged goes out
 * when these report a change. Pointer and keyboard lookups read the same findings, so both reflect
 * the last update.
 */
#include "TemplateMarks.h"

#include "textbox/MemoBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QShortcut>
#include <QToolTip>

#include <limits>

namespace {

// A message as rich text, which a tooltip wraps at a width a person reads at a glance instead
// of one line across the screen.
QString toolTipText(const RowFinding& finding)
{
    // Escaped, so that an angle bracket or ampersand in a message shows as itself and is not read
    // as markup.
    return QStringLiteral("<p>") + QString::fromStdString(finding.finding.message).toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace

TemplateMarks::TemplateMarks(const std::array<MemoBox*, 3>& boxes, QWidget* dialog)
    : QObject(dialog),
      boxes_(boxes), findings_{BoxFindings(templatePartAt(0)), BoxFindings(templatePartAt(1)),
                               BoxFindings(templatePartAt(2))}
{
    for (int box = 0; box < 3; ++box) {
        MemoBox* memo = boxes_[static_cast<std::size_t>(box)];
        // The text already in the box is checked here, before any edit can signal it.
        findings_[static_cast<std::size_t>(box)].update(memo->document());
        // Has to arrive before the textChanged for the same edit, since update() uses up what is
        // stored here.
        connect(memo, &MemoBox::rowsEdited, this, [this, box](MemoChange change) {
            edited_[static_cast<std::size_t>(box)] = change;
        });
        connect(memo, &MemoBox::textChanged, this, [this, box] { update(box); });
        memo->viewport()->installEventFilter(this);
    }
    auto* next = new QShortcut(QKeySequence(Qt::Key_F8), dialog);
    connect(next, &QShortcut::activated, this, &TemplateMarks::goToNext);
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8), dialog);
    connect(previous, &QShortcut::activated, this, &TemplateMarks::goToPrevious);
}

void TemplateMarks::update(int box)
{
    MemoBox* memo = boxes_[static_cast<std::size_t>(box)];
    const std::optional<MemoChange> edited = edited_[static_cast<std::size_t>(box)];
    // Cleared once taken: a later text change that comes without its own rows must not be given
    // these old ones.
    edited_[static_cast<std::size_t>(box)].reset();
    if (findings_[static_cast<std::size_t>(box)].update(memo->document(), edited))
        emit findingsChanged();
}

std::size_t TemplateMarks::count(FindingLevel level) const
{
    std::size_t count = 0;
    for (const BoxFindings& findings : findings_)
        count += findings.count(level);
    return count;
}

bool TemplateMarks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        for (int box = 0; box < 3; ++box)
            if (watched == boxes_[static_cast<std::size_t>(box)]->viewport())
                return showToolTip(box, event);
    }
    return QObject::eventFilter(watched, event);
}

bool TemplateMarks::showToolTip(int box, QEvent* event)
{
    MemoBox* memo = boxes_[static_cast<std::size_t>(box)];
    const auto* help = static_cast<QHelpEvent*>(event);
    const MemoPosition at = memo->positionAt(help->pos());
    // The caret position nearest the pointer lies after the character under it when the pointer
    // is on that character's right half.
    const RowFinding* finding = findings_[static_cast<std::size_t>(box)].at(at);
    // With the pointer on the right half of the character at column 4, the nearest caret position
    // is 5, so column 4 is looked up too. It counts only if the pointer is not past the left edge
    // of column 5, which rules out the empty space after a row's last character.
    if (!finding && at.column > 0) {
        const RowFinding* left =
            findings_[static_cast<std::size_t>(box)].at({at.row, at.column - 1});
        if (left && memo->characterRect(at).left() >= help->pos().x())
            finding = left;
    }
    if (!finding) {
        QToolTip::hideText();
        // Left unaccepted, so Qt may offer the event to the parent widgets, while returning true
        // keeps it from the viewport itself.
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), toolTipText(*finding), memo->viewport());
    return true;
}

int TemplateMarks::focusedBox() const
{
    for (int box = 0; box < 3; ++box)
        if (boxes_[static_cast<std::size_t>(box)]->hasFocus())
            return box;
    return -1;
}

bool TemplateMarks::goToNext()
{
    const int focused = focusedBox();
    // Without a box in focus the search starts before the first box.
    const int start = focused < 0 ? 0 : focused;
    // Four steps for three boxes: from box 1 they are 1, 2, 0 and 1 again, the last time from its
    // top.
    for (int step = 0; step <= 3; ++step) {
        const int box = (start + step) % 3;
        const BoxFindings& findings = findings_[static_cast<std::size_t>(box)];
        const bool fromCaret = step == 0 && focused >= 0;
        const MemoPosition from = boxes_[static_cast<std::size_t>(box)]->cursorPosition();
        const std::optional<MemoPosition> found =
            fromCaret ? findings.after(from) : findings.after({-1, 0});
        // Round the boxes and back to the focused one: its findings before the caret come last.
        if (found) {
            goTo(box, *found);
            return true;
        }
    }
    QApplication::beep();
    return false;
}

bool TemplateMarks::goToPrevious()
{
    const int focused = focusedBox();
    const int start = focused < 0 ? 2 : focused;
    for (int step = 0; step <= 3; ++step) {
        // Adding 3 keeps the left side of % from going negative: from box 0, step 1 gives 2 and
        // step 3 gives 0.
        const int box = (start - step + 3) % 3;
        const BoxFindings& findings = findings_[static_cast<std::size_t>(box)];
        const bool fromCaret = step == 0 && focused >= 0;
        const MemoPosition from = boxes_[static_cast<std::size_t>(box)]->cursorPosition();
        const std::optional<MemoPosition> found =
            fromCaret ? findings.before(from)
                      : findings.before({std::numeric_limits<qsizetype>::max(), 0});
        if (found) {
            goTo(box, *found);
            return true;
        }
    }
    QApplication::beep();
    return false;
}

void TemplateMarks::goTo(int box, MemoPosition position)
{
    MemoBox* memo = boxes_[static_cast<std::size_t>(box)];
    // Focus and caret both move, as the next F8 starts from the focused box's caret.
    memo->setFocus(Qt::ShortcutFocusReason);
    memo->setCursorPosition(position);
    memo->ensureCursorVisible();
    // Said at the caret too, for whoever moved there by keyboard.
    const RowFinding* finding = findings_[static_cast<std::size_t>(box)].at(position);
    // Measured after scrolling, which can move the caret on screen; an empty rectangle gives no
    // tooltip.
    const QRect caret = memo->characterRect(position);
    if (finding && !caret.isEmpty())
        QToolTip::showText(memo->viewport()->mapToGlobal(caret.bottomLeft()), toolTipText(*finding),
                           memo->viewport());
}
