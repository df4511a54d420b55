#pragma once

#include <QPlainTextEdit>

// The program's multi-line text box: editable, long lines wrapped at its right edge, no scroll
// bars. Tab and Shift+Tab move the focus along the dialog's tab order, as in every other control;
// Ctrl+Tab types a tab character.
class MemoBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    MemoBox(const QString& objectName, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
