#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QComboBox;

// Enter in an edit box, on a check box or in a class box whose list is closed presses the
// window's default button. Buttons take Enter themselves (auto-default), so they are not watched.
class EnterPressesDefault : public QObject
{
    Q_OBJECT

public:
    EnterPressesDefault(QAbstractButton* defaultButton, QObject* parent);

    // Watches every edit box and check box under `root`, and the class box with its edit field.
    void watchChildrenOf(QWidget* root, QComboBox* classBox);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Siblings that may go first when the window closes.
    QPointer<QAbstractButton> defaultButton_;
    QPointer<QComboBox> classBox_;
};
