#pragma once

#include "core/Bytes.h"
#include "script/TemplateSets.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <optional>

class MemoBox;
class PreviewPane;
class QAction;
class QDialog;
class TemplateMarks;

// The live preview beside the template editor's boxes, off unless the person turns it on: F6 or
// the boxes' context menu opens and closes it, and the choice is kept for the next opening. Open,
// it widens the dialog to the right by the pane; closed, the dialog has no trace of it (not a
// hidden control, not a pixel of width).
class TemplatePreview : public QObject
{
    Q_OBJECT

public:
    // `set` is the section being edited; without one (an editor on files of no set) there is
    // nothing to preview and the key does nothing.
    TemplatePreview(QDialog& dialog, std::optional<TemplateSetIndex> set,
                    const std::array<MemoBox*, 3>& boxes, const TemplateMarks& marks);

    QAction* toggle = nullptr; // checkable: F6 and the context menus
    PreviewPane* pane() const; // null while closed
    // The class the main window shows: chosen first when the pane opens.
    void setShownClass(const Bytes& name) { shownClass_ = name; }
    // The width the dialog has beyond its own size while the pane is open.
    int extraWidth() const;
    // Opens the pane if it was left open last time; called as the dialog is first shown.
    void restore();

    static bool rememberedOpen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setOpen(bool open);
    void openPane();
    void closePane();
    int paneWidth() const;
    void keepOnScreen();

    QDialog& dialog_;
    std::optional<TemplateSetIndex> set_;
    std::array<MemoBox*, 3> boxes_;
    const TemplateMarks& marks_;
    Bytes shownClass_;
    QPointer<PreviewPane> pane_;
};

// The set whose section name this is, if any.
std::optional<TemplateSetIndex> templateSetNamed(BytesView section);
