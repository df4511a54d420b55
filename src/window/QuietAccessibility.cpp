#include "QuietAccessibility.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace {

QWidget* quietWindow = nullptr;
int depth = 0;
QAccessible::UpdateHandler platformHandler = nullptr;
bool filterInstalled = false;

bool isContentUpdate(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::ValueChanged:
    case QAccessible::StateChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextAttributeChanged:
    case QAccessible::Selection:
    case QAccessible::SelectionAdd:
    case QAccessible::SelectionRemove:
    case QAccessible::SelectionWithin:
    case QAccessible::AttributeChanged:
    case QAccessible::TableModelChanged: // a list's rows (newer Qt tells of the closed class
                                         // list's)
        return true;
    default:
        return false;
    }
}

// The widget an update is about. An item of a list has no object of its own: its list has.
QWidget* widgetOf(QAccessibleEvent* event)
{
    if (auto* widget = qobject_cast<QWidget*>(event->object()))
        return widget;
    for (QAccessibleInterface* at = event->accessibleInterface(); at; at = at->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(at->object()))
            return widget;
    }
    return nullptr;
}

// Nobody reads a hidden control, such as the list of a combo box whose popup is closed: a combo
// box moving to another item moves its list's selection too, and newer Qt puts that on the bus.
bool quieted(QAccessibleEvent* event)
{
    if (!isContentUpdate(event->type()))
        return false;
    QWidget* widget = widgetOf(event);
    return widget && (!widget->isVisible() || widget->window() == quietWindow);
}

void deliver(QAccessibleEvent* event);

// Qt hands every update to one handler; the bridge to the bus is what runs when none is set.
void filter(QAccessibleEvent* event)
{
    if (!quieted(event))
        deliver(event);
}

void deliver(QAccessibleEvent* event)
{
    // The filter steps aside for this one update, or updateAccessibility() would call it again
    // without end.
    QAccessible::installUpdateHandler(platformHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filter);
}

} // namespace

void QuietAccessibility::quietHiddenControls()
{
    if (!filterInstalled) {
        filterInstalled = true;
        platformHandler = QAccessible::installUpdateHandler(filter);
    }
}

QuietAccessibility::QuietAccessibility(QWidget* window, QComboBox* classBox)
    : classBox_(classBox), shownBefore_(classBox->currentText()),
      indexBefore_(classBox->currentIndex())
{
    quietHiddenControls();
    if (depth++ == 0)
        quietWindow = window;
}

QuietAccessibility::~QuietAccessibility()
{
    if (--depth > 0)
        return;
    quietWindow = nullptr;
    const bool changed = announceAlways_ || classBox_->currentIndex() != indexBefore_ ||
                         classBox_->currentText() != shownBefore_;
    if (changed && QAccessible::isActive())
        announceClassChange();
}

// What Qt itself says when a key picks another class: the box's field replaces its text, then the
// box reports its new value. A screen reader speaks the class from the field's text change (the
// value change alone it takes for a repeat of what it already said), so a class changed by a
// command (a delete, an add, a reload) is heard as one picked with Down is.
void QuietAccessibility::announceClassChange() const
{
    if (QLineEdit* field = classBox_->lineEdit()) {
        QAccessibleTextUpdateEvent text(field, 0, shownBefore_, field->text());
        QAccessible::updateAccessibility(&text);
    }
    QAccessibleValueChangeEvent value(classBox_, classBox_->currentText());
    QAccessible::updateAccessibility(&value);
    // Orca speaks a text change only when a key it knows to move or edit text caused it, and
    // takes the value change of a combo box for a repeat; from a command key (Alt+D) it would say
    // nothing. The box's focus, told again, it reads as it reads any control reached: its name
    // and the class it shows.
    if (classBox_->hasFocus()) {
        QAccessibleEvent focus(classBox_, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}
