#pragma once

#include <QString>

class QComboBox;
class QWidget;

// While one lives, what a command does to the controls of one window (texts, values, check
// states, selections) stays off the accessibility bus: loading a class rewrites some 160
// controls, and a screen reader drops a burst of that size whole. Focus changes and windows
// coming and going still pass. When the last one goes, a class box that now shows another class
// says so once, as one change of its value.
class QuietAccessibility
{
public:
    // From now on, what hidden controls do stays off the bus, in or out of a quiet command.
    static void quietHiddenControls();

    QuietAccessibility(QWidget* window, QComboBox* classBox);
    ~QuietAccessibility();

    QuietAccessibility(const QuietAccessibility&) = delete;
    QuietAccessibility& operator=(const QuietAccessibility&) = delete;

private:
    QComboBox* classBox_;
    QString shownBefore_;
    int indexBefore_;
};
