#pragma once

#include "model/SectionPreview.h"

#include <QTimer>
#include <QWidget>

#include <array>

class MemoBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class PreviewWatch;
class TemplateMarks;

// Beside the template boxes: what the section being edited will give for one class, as the
// script would hold it with the boxes saved as they are, kept up as the person types. A class
// chooser at the top, then the template check's finding count, then the text, read-only.
class PreviewPane : public QWidget
{
    Q_OBJECT

public:
    // As wide as this where the screen has the room; never narrower than the narrowest.
    static constexpr int WidestWidth = 360;
    static constexpr int NarrowestWidth = 160;

    PreviewPane(TemplateSetIndex set, const std::array<MemoBox*, 3>& boxes,
                const TemplateMarks& marks, const Bytes& shownClass, int width, QWidget* parent);

    QComboBox* classChooser = nullptr;
    QLabel* findingCount = nullptr;
    QPlainTextEdit* scriptText = nullptr;

    // The bytes the pane shows, as the script would hold them: the first lines of the class's
    // part (see MostLinesShown); empty when no class is chosen.
    const Bytes& shownBytes() const { return shown_; }
    // Brings the text up to date now rather than once the events waiting are handled.
    void refreshNow();

private:
    void createControls(int width);
    void fillClassChooser(const Bytes& shownClass);
    void readFilesAgain();
    void chooseClass(int index);
    void showFindingCount();
    void showFailure(const QString& text);

    const std::array<MemoBox*, 3> boxes_;
    const TemplateMarks& marks_;
    SectionPreview preview_;
    QTimer refresh_; // one refresh for all the edits an event round brings
    PreviewWatch* watch_ = nullptr;
    Bytes shown_;
};
