/*
 * Loads three template files into three captioned boxes and writes them back on OK. The
 * constructor builds the controls, fills them from the dialog's parameters, and only then adds the
 * finding marks and the preview, which both work on the filled boxes. The final size waits for the
 * first show, when the preview can say how much width it adds. Both buttons, Escape and the close
 * box end in done(), with ModalOk after saving and ModalCancel otherwise. The parameters are held
 * by reference, so they must outlive the dialog.
 */
#include "TemplateEditor.h"

#include "TemplateHighlighter.h"
#include "TemplateMarks.h"
#include "TemplatePreview.h"

#include "core/Cp1252.h"
#include "core/IoError.h"
#include "dialogs/ButtonGlyphs.h"
#include "dialogs/CaptionFit.h"
#include "dialogs/FormFont.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/ModalResult.h"
#include "dialogs/WindowPlacement.h"
#include "model/DialogParams.h"
#include "textbox/MemoBox.h"
#include "textbox/MemoFile.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr QSize OuterSize(675, 537);
constexpr QPoint FirstPlace(46, 17);
// Screens this wide or narrower keep the dialog at its first place.
constexpr int NarrowScreenWidth = 750;

} // namespace

TemplateEditor::TemplateEditor(const DialogParams& params, QWidget* parent)
    : QDialog(parent), params_(params)
{
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(OuterSize);
    move(FirstPlace);
    setFormFont(*this);
    createControls();
    try {
        loadTemplates();
    } catch (const EInOutError& error) {
        // A template that fails while being read: the editor still opens with what was loaded.
        showIoErrorBox(parent, error);
    }
    fitCaptions(*this); // the captions are known now
    // TemplateMarks checks each box's text as it is built, so it comes after loading; the preview
    // takes the marks by reference and so comes last.
    marks = new TemplateMarks(boxes_, this);
    preview = new TemplatePreview(*this, templateSetNamed(params_.EditorSection), boxes_, *marks);
}

QLabel* TemplateEditor::createLabel(int top, const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->move(24, top);
    return label;
}

MemoBox* TemplateEditor::createMemo(int top, const char* name, int part)
{
    auto* memo = new MemoBox(QLatin1String(name), this);
    memo->setGeometry(24, top, 617, 130);
    // The part number is also the box's index, so the highlighter checks its rows as the same part
    // that TemplateMarks uses for that box.
    memo->setHighlighter(std::make_unique<TemplateHighlighter>(templatePartAt(part)));
    return memo;
}

void TemplateEditor::createControls()
{
    // Each group takes 152 pixels: a caption, its box 16 below, and 6 free after the box's 130.
    // The third box ends at 458, 6 above the buttons at 464.
    captions_[0] = createLabel(8, "Label1");
    boxes_[0] = createMemo(24, "Memo1", 0);
    captions_[1] = createLabel(160, "Label2");
    boxes_[1] = createMemo(176, "Memo2", 1);
    captions_[2] = createLabel(312, "Label3");
    boxes_[2] = createMemo(328, "Memo3", 2);

    okButton_ = new QPushButton(buttonGlyph(ButtonGlyph::Ok, palette()),
                                QStringLiteral("OK (Save and quit)"), this);
    okButton_->setObjectName(QStringLiteral("BBOk"));
    okButton_->setGeometry(152, 464, 145, 25);
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(buttonGlyph(ButtonGlyph::Cancel, palette()),
                                    QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("BBCancel"));
    cancelButton_->setGeometry(352, 464, 139, 25);

    // Each call puts its second widget straight after its first, so the pairs must be chained from
    // the top down.
    setTabOrder(boxes_[0], boxes_[1]);
    setTabOrder(boxes_[1], boxes_[2]);
    setTabOrder(boxes_[2], okButton_);
    setTabOrder(okButton_, cancelButton_);
    connect(okButton_, &QPushButton::clicked, this, &TemplateEditor::saveTemplatesAndClose);
    connect(cancelButton_, &QPushButton::clicked, this, &TemplateEditor::closeWithoutSaving);
}

void TemplateEditor::loadTemplates()
{
    const QString section = cp1252::toUnicode(params_.EditorSection);
    setObjectName(section);
    setWindowTitle(section);
    setAccessibleName(QStringLiteral("Template editor: ") + section);
    const Bytes* captions[] = {&params_.EditorLabel1, &params_.EditorLabel2, &params_.EditorLabel3};
    for (std::size_t i = 0; i < 3; ++i) {
        QLabel* caption = captions_[i];
        caption->setText(cp1252::toUnicode(*captions[i]));
        caption->adjustSize();                         // fits its caption, left edge kept
        boxes_[i]->setAccessibleName(caption->text()); // what a sighted person reads above it
        caption->setBuddy(boxes_[i]);                  // and the caption labels its box
    }
    // The captions are all set before the first read, so a file that throws leaves the later boxes
    // unread but every box labelled.
    loadMemoFile(*boxes_[0], cp1252::toUtf8(params_.EditorFile1));
    loadMemoFile(*boxes_[1], cp1252::toUtf8(params_.EditorFile2));
    loadMemoFile(*boxes_[2], cp1252::toUtf8(params_.EditorFile3));
}

void TemplateEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeOnScreen();
}

void TemplateEditor::placeOnScreen()
{
    if (placed_)
        return; // once per opening: the dialog stays where the person puts it
    placed_ = true;
    preview->restore(); // the pane left open last time widens the dialog from the start
    // With an extra width of 360, say, the size is 1035 by 537.
    setOuterSize(*this, OuterSize + QSize(preview->extraWidth(), 0));
    const QSize screen = primaryScreenSize();
    // A screen 750 wide keeps the first place and one of 751 centres the dialog, after sizing
    // because the centre depends on the size.
    if (screen.width() > NarrowScreenWidth)
        centreOnScreen(*this);
}

void TemplateEditor::saveTemplatesAndClose()
{
    if (saveCheck_ && !saveCheck_())
        return;
    setResult(ModalOk); // before any file: a failed write still closes the dialog
    try {
        // One try covers all three: if the second write throws, the first file has been written
        // and the third is not attempted.
        saveMemoFile(*boxes_[0], cp1252::toUtf8(params_.EditorFile1));
        saveMemoFile(*boxes_[1], cp1252::toUtf8(params_.EditorFile2));
        saveMemoFile(*boxes_[2], cp1252::toUtf8(params_.EditorFile3));
    } catch (const EInOutError& error) {
        showIoErrorBox(this, error);
    }
    showSaveWarnings(this);
    done(ModalOk);
}

void TemplateEditor::closeWithoutSaving()
{
    done(ModalCancel);
}

void TemplateEditor::reject()
{
    done(ModalCancel); // Escape and the close box, like Cancel
}
