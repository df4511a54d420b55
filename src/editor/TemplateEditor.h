#pragma once

#include "textbox/MemoBox.h"

#include <QDialog>
#include <array>
#include <functional>

struct DialogParams;
class QLabel;
class QPushButton;
class TemplateMarks;
class TemplatePreview;

// The template editor: the three template files of one script section in three boxes.
// "OK (Save and quit)" writes them back in order; Cancel and the close box write nothing.
class TemplateEditor : public QDialog
{
    Q_OBJECT

public:
    explicit TemplateEditor(const DialogParams& params, QWidget* parent = nullptr);

    TemplateMarks* marks = nullptr;     // the template check's findings in the boxes
    TemplatePreview* preview = nullptr; // the live preview beside them, F6

    // Asked when OK is pressed, before anything is written: false keeps the dialog open with its
    // text and writes nothing.
    void setSaveCheck(std::function<bool()> check) { saveCheck_ = std::move(check); }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    QLabel* createLabel(int top, const char* name);
    MemoBox* createMemo(int top, const char* name, int part);
    void loadTemplates();
    void placeOnScreen();
    void saveTemplatesAndClose();
    void closeWithoutSaving();

    const DialogParams& params_;
    // The three parts of the section, each with its caption above it.
    std::array<QLabel*, 3> captions_{};
    std::array<MemoBox*, 3> boxes_{};
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::function<bool()> saveCheck_;
    bool placed_ = false;
};
