#pragma once

#include <QHash>
#include <QList>
#include <QPoint>
#include <QStringList>

class QWidget;

// Reads every text a window draws (labels, buttons, edit boxes) as the person sees it: the
// pixels of the text itself, found by drawing the control once with its text and once with the
// text made transparent. A window's texts fail when
// - a caption is wider than its room (a label's box, a button's contents less its picture),
// - a text's pixels lie under a control drawn on top of it,
// - two texts' pixels touch.
// Boxes that overlap by design may overlap; the texts in them may not.
class CaptionCheck
{
public:
    // Checks every visible text of `window`.
    void check(QWidget& window);

    const QStringList& faults() const { return faults_; }
    int captionsChecked() const { return captions_; }
    int boxTextsChecked() const { return boxTexts_; }

private:
    void checkText(QWidget& window, QWidget& control);
    void checkWidth(QWidget& control);
    void checkCovered(QWidget& window, QWidget& control, const QList<QPoint>& ink);
    void checkTouching(QWidget& control, const QList<QPoint>& ink);
    QString describe(const QWidget& control) const;

    QStringList faults_;
    int captions_ = 0;
    int boxTexts_ = 0;
    QHash<quint64, QWidget*> inkOwners_; // device pixels of the window, by the text drawn there
};
