#pragma once

#include "BoxFindings.h"

#include <QObject>

#include <array>
#include <optional>

class MemoBox;
class QWidget;

// The template check's findings in the editor's three boxes, kept as the person types: the
// tooltip over a marked stretch says what `skillwright-script --check` says of it, and F8 and
// Shift+F8 move the caret to the next and previous finding, on from the box with the focus into
// the next box and round from the last box to the first.
class TemplateMarks : public QObject
{
    Q_OBJECT

public:
    TemplateMarks(const std::array<MemoBox*, 3>& boxes, QWidget* dialog);

    std::size_t count(FindingLevel level) const;
    const BoxFindings& findingsOf(int box) const
    {
        return findings_[static_cast<std::size_t>(box)];
    }

    // F8 and Shift+F8; false when there is no finding to go to.
    bool goToNext();
    bool goToPrevious();

signals:
    void findingsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update(int box);
    bool showToolTip(int box, QEvent* event);
    int focusedBox() const;
    void goTo(int box, MemoPosition position);

    std::array<MemoBox*, 3> boxes_;
    std::array<BoxFindings, 3> findings_;
    std::array<std::optional<MemoChange>, 3> edited_; // what the edit being handled replaced
};
