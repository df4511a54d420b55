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
    marks = new TemplateMarks({Memo1, Memo2, Memo3}, this);
    preview = new TemplatePreview(*this, templateSetNamed(params_.EditorSection),
                                  {Memo1, Memo2, Memo3}, *marks);
}

QLabel* TemplateEditor::createLabel(int top)
{
    auto* label = new QLabel(this);
    label->move(24, top);
    return label;
}

MemoBox* TemplateEditor::createMemo(int top, const char* name, int part)
{
    auto* memo = new MemoBox(QLatin1String(name), this);
    memo->setGeometry(24, top, 617, 130);
    memo->setHighlighter(std::make_unique<TemplateHighlighter>(templatePartAt(part)));
    return memo;
}

void TemplateEditor::createControls()
{
    Label1 = createLabel(8);
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = createMemo(24, "Memo1", 0);
    Label2 = createLabel(160);
    Label2->setObjectName(QStringLiteral("Label2"));
    Memo2 = createMemo(176, "Memo2", 1);
    Label3 = createLabel(312);
    Label3->setObjectName(QStringLiteral("Label3"));
    Memo3 = createMemo(328, "Memo3", 2);

    BBOk = new QPushButton(buttonGlyph(ButtonGlyph::Ok, palette()),
                           QStringLiteral("OK (Save and quit)"), this);
    BBOk->setObjectName(QStringLiteral("BBOk"));
    BBOk->setGeometry(152, 464, 145, 25);
    BBOk->setDefault(true);
    BBCancel = new QPushButton(buttonGlyph(ButtonGlyph::Cancel, palette()),
                               QStringLiteral("Cancel"), this);
    BBCancel->setObjectName(QStringLiteral("BBCancel"));
    BBCancel->setGeometry(352, 464, 139, 25);

    setTabOrder(Memo1, Memo2);
    setTabOrder(Memo2, Memo3);
    setTabOrder(Memo3, BBOk);
    setTabOrder(BBOk, BBCancel);
    connect(BBOk, &QPushButton::clicked, this, &TemplateEditor::saveTemplatesAndClose);
    connect(BBCancel, &QPushButton::clicked, this, &TemplateEditor::closeWithoutSaving);
}

void TemplateEditor::loadTemplates()
{
    const QString section = cp1252::toUnicode(params_.EditorSection);
    setObjectName(section);
    setWindowTitle(section);
    setAccessibleName(QStringLiteral("Template editor: ") + section);
    QLabel* labels[] = {Label1, Label2, Label3};
    MemoBox* memos[] = {Memo1, Memo2, Memo3};
    const Bytes* captions[] = {&params_.EditorLabel1, &params_.EditorLabel2, &params_.EditorLabel3};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setText(cp1252::toUnicode(*captions[i]));
        labels[i]->adjustSize();                        // fits its caption, left edge kept
        memos[i]->setAccessibleName(labels[i]->text()); // what a sighted person reads above it
        labels[i]->setBuddy(memos[i]);                  // and the caption labels its box
    }
    loadMemoFile(*Memo1, cp1252::toUtf8(params_.EditorFile1));
    loadMemoFile(*Memo2, cp1252::toUtf8(params_.EditorFile2));
    loadMemoFile(*Memo3, cp1252::toUtf8(params_.EditorFile3));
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
    setOuterSize(*this, OuterSize + QSize(preview->extraWidth(), 0));
    const QSize screen = primaryScreenSize();
    if (screen.width() > NarrowScreenWidth)
        centreOnScreen(*this);
}

void TemplateEditor::saveTemplatesAndClose()
{
    if (saveCheck_ && !saveCheck_())
        return;
    setResult(ModalOk); // before any file: a failed write still closes the dialog
    try {
        saveMemoFile(*Memo1, cp1252::toUtf8(params_.EditorFile1));
        saveMemoFile(*Memo2, cp1252::toUtf8(params_.EditorFile2));
        saveMemoFile(*Memo3, cp1252::toUtf8(params_.EditorFile3));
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
