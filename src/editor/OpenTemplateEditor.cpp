/*
 * Writes one set's section, captions and file names into the shared params, then runs the editor
 * modally on them. The fields must be written before the editor is built, because its constructor
 * loads from them, and they keep these values after the dialog has closed.
 */
#include "OpenTemplateEditor.h"

#include "TemplateEditor.h"
#include "TemplatePreview.h"

#include "model/DialogParams.h"

bool openTemplateEditor(TemplateSetIndex set, DialogParams& params, QWidget* parent,
                        const Bytes& shownClass, std::function<bool()> saveCheck)
{
    setTemplateEditorParams(set, params);
    TemplateEditor editor(params, parent);
    editor.preview->setShownClass(shownClass);
    editor.setSaveCheck(std::move(saveCheck));
    return editor.exec() == QDialog::Accepted;
}

void setTemplateEditorParams(TemplateSetIndex set, DialogParams& params)
{
    const TemplateSet& sections = TemplateSets[set];
    params.EditorSection = sections.section;
    params.EditorLabel1 = "PARTE 1";
    params.EditorLabel2 = sections.label2;
    params.EditorLabel3 = "PARTE 3";
    params.EditorFile1 = sections.files[0];
    params.EditorFile2 = sections.files[1];
    params.EditorFile3 = sections.files[2];
}
