#include "TemplatePreview.h"

#include "PreviewPane.h"

#include "textbox/MemoBox.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QScreen>
#include <QSettings>

namespace {

constexpr int Gap = 24; // between the boxes and the pane, and after the pane
constexpr QPoint PanePlace(24 + 617 + Gap, 8);
const char* const OpenKey = "TemplateEditor/preview";

QSettings settings()
{
    return QSettings(QStringLiteral("skillwright"), QStringLiteral("skillwright"));
}

} // namespace

std::optional<TemplateSetIndex> templateSetNamed(BytesView section)
{
    // The position in TemplateSets is cast straight to the enum, so the table and TemplateSetIndex
    // must keep the same order.
    for (std::size_t i = 0; i < TemplateSets.size(); ++i)
        if (section == TemplateSets[i].section)
            return static_cast<TemplateSetIndex>(i);
    return std::nullopt;
}

TemplatePreview::TemplatePreview(QDialog& dialog, std::optional<TemplateSetIndex> set,
                                 const std::array<MemoBox*, 3>& boxes, const TemplateMarks& marks)
    : QObject(&dialog), dialog_(dialog), set_(set), boxes_(boxes), marks_(marks)
{
    toggle = new QAction(QStringLiteral("Live &preview"), this);
    toggle->setObjectName(QStringLiteral("PreviewToggle"));
    toggle->setCheckable(true);
    toggle->setShortcut(QKeySequence(Qt::Key_F6));
    // openPane() dereferences set_ without a test and relies on the action being disabled when
    // there is no set.
    toggle->setEnabled(set_.has_value());
    dialog_.addAction(toggle); // the key works wherever the focus is in the dialog
    connect(toggle, &QAction::toggled, this, &TemplatePreview::setOpen);
    for (MemoBox* box : boxes_)
        box->installEventFilter(this);
}

PreviewPane* TemplatePreview::pane() const
{
    return pane_;
}

bool TemplatePreview::rememberedOpen()
{
    return settings().value(QLatin1String(OpenKey), false).toBool();
}

void TemplatePreview::restore()
{
    if (set_ && rememberedOpen())
        toggle->setChecked(true);
}

int TemplatePreview::extraWidth() const
{
    return pane_ ? pane_->width() + Gap : 0;
}

// A box builds its context menu afresh each time; the toggle joins it as the menu is readied
// for showing, whether the mouse or a key asked for it.
bool TemplatePreview::eventFilter(QObject* watched, QEvent* event)
{
    // By ChildPolished the menu is fully constructed, so the cast to QMenu works; at ChildAdded
    // the child may still be a bare QObject.
    if (event->type() == QEvent::ChildPolished) {
        auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child());
        if (menu && !menu->actions().contains(toggle)) {
            menu->addSeparator();
            menu->addAction(toggle);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TemplatePreview::setOpen(bool open)
{
    if (open == static_cast<bool>(pane_))
        return;
    if (open)
        openPane();
    else
        closePane();
    settings().setValue(QLatin1String(OpenKey), open);
}

void TemplatePreview::openPane()
{
    pane_ = new PreviewPane(*set_, boxes_, marks_, shownClass_, paneWidth(), &dialog_);
    pane_->move(PanePlace);
    pane_->show();
    if (!dialog_.isMaximized() && !dialog_.isFullScreen()) {
        dialog_.resize(dialog_.width() + extraWidth(), dialog_.height());
        keepOnScreen();
    }
}

// As wide as designed where the screen has the room beside the dialog; narrower where it has not
// (a 1024-pixel screen leaves 325).
int TemplatePreview::paneWidth() const
{
    const QScreen* screen = dialog_.screen();
    if (!screen)
        return PreviewPane::WidestWidth;
    const int room = screen->availableGeometry().width() - dialog_.frameGeometry().width() - Gap;
    return std::clamp(room, PreviewPane::NarrowestWidth, PreviewPane::WidestWidth);
}

// A shown dialog that the pane widens past the screen's right edge moves left as far as needed,
// never past the left edge, so its frame and title buttons stay in reach. One not shown yet is
// placed as it is shown.
void TemplatePreview::keepOnScreen()
{
    if (!dialog_.isVisible() || !dialog_.screen())
        return;
    const QRect screen = dialog_.screen()->availableGeometry();
    const QRect outer = dialog_.frameGeometry();
    const int overhang = outer.right() - screen.right();
    if (overhang > 0)
        dialog_.move(std::max(screen.left(), outer.left() - overhang), outer.top());
}

void TemplatePreview::closePane()
{
    // Read before the pane is deleted, because extraWidth() returns 0 once pane_ is null.
    // openPane() asks after creating the pane for the same reason.
    const int width = extraWidth();
    if (pane_->isAncestorOf(QApplication::focusWidget()))
        boxes_[0]->setFocus(Qt::OtherFocusReason);
    // The QPointer turns null by itself here, which pane() and the test in setOpen() depend on.
    delete pane_;
    if (!dialog_.isMaximized() && !dialog_.isFullScreen())
        dialog_.resize(dialog_.width() - width, dialog_.height());
}
