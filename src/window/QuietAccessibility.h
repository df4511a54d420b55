#pragma once

#include <QString>

class QComboBox;
class QWidget;

// While one lives, what a command does to the controls of one window (texts, values, check
// states, selections) stays off the accessibility bus: loading a class rewrites some 160
// controls, and a screen reader drops a burst of that size whole. Focus changes and windows
// coming and going still pass. When the last one goes, a class box that now shows another class
// says so once, as it does when a key picks another class.
class QuietAccessibility
{
public:
    // From now on, what hidden controls do stays off the bus, in or out of a quiet command.
    static void quietHiddenControls();

    QuietAccessibility(QWidget* window, QComboBox* classBox);
    ~QuietAccessibility();

    // Says which class is shown when the last one goes even if it is the class shown before.
    void announceAlways() { announceAlways_ = true; }

    QuietAccessibility(const QuietAccessibility&) = delete;
    QuietAccessibility& operator=(const QuietAccessibility&) = delete;

private:
    void announceClassChange() const;

    QComboBox* classBox_;
    QString shownBefore_;
    int indexBefore_;
    bool announceAlways_ = false;
};
