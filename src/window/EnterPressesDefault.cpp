/*
 * An event filter on the chosen controls turns Enter into a click on the default button. Other
 * keys go through untouched, and so does Enter while the class list is open or once the button is
 * gone.
 */
#include "EnterPressesDefault.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

EnterPressesDefault::EnterPressesDefault(QAbstractButton* defaultButton, QObject* parent)
    : QObject(parent), defaultButton_(defaultButton)
{
}

void EnterPressesDefault::watchChildrenOf(QWidget* root, QComboBox* classBox)
{
    classBox_ = classBox;
    // The class box's own edit field is among the edit boxes found here.
    for (QLineEdit* edit : root->findChildren<QLineEdit*>())
        edit->installEventFilter(this);
    for (QCheckBox* box : root->findChildren<QCheckBox*>())
        box->installEventFilter(this);
    classBox->installEventFilter(this);
}

bool EnterPressesDefault::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (classBox_ && classBox_->view()->isVisible())
        return false; // Enter picks from the open list
    if (!defaultButton_)
        return false;
    defaultButton_->click();
    // Consumes the key, even when the button is disabled and click() did nothing, so the control
    // never sees this Enter.
    return true;
}
