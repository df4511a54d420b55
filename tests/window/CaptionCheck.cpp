/*
 * Looks for captions in a window that are too wide for their control, lie under another control or
 * touch another control's text. Each visible child with text is drawn twice, with and without its
 * text colours, and the pixels that differ are its ink. The width check works from font metrics,
 * while the covering and touching checks work on that ink in the window's device pixels. The ink
 * of controls already checked stays in a shared map, against which each later control is compared.
 * What is found is added as text to one list of faults.
 */
#include "CaptionCheck.h"

#include "dialogs/CaptionFit.h"
#include "editor/PreviewPane.h"
#include "window/GlyphAboveButton.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// An empty result also stands for any other kind of widget, and check() passes over those.
QString textOf(const QWidget& control)
{
    if (auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(&control))
        return edit->text();
    return {};
}

// With TextShowMnemonic the ampersand of a shortcut takes no width, so "&Open" measures as "Open".
// Text with line breaks measures as wide as its widest line.
qreal textWidth(const QWidget& control, const QString& text)
{
    return QFontMetricsF(control.font()).size(Qt::TextShowMnemonic, text).width();
}

QImage drawn(QWidget& control)
{
    return control.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The device pixels of the window where `control` draws its text.
QList<QPoint> inkOf(QWidget& window, QWidget& control)
{
    const QImage with = drawn(control);
    // Has to be read before setPalette() below, which sets this attribute itself.
    const bool ownPalette = control.testAttribute(Qt::WA_SetPalette);
    const QPalette saved = control.palette();
    QPalette clear = saved;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            clear.setColor(group, role, Qt::transparent);
    // Only the text colours become transparent, so frame, background and picture come out alike in
    // both drawings and drop out of the comparison.
    control.setPalette(clear);
    const QImage without = drawn(control);
    // A control without a palette of its own gets the default one back, which lets it inherit from
    // its parent again. Setting the saved one would pin the inherited colours to it.
    control.setPalette(ownPalette ? saved : QPalette());

    // Device pixels, at fractional scales too (a grab of 1.5 starts where its first pixel lies).
    const qreal scale = with.devicePixelRatio();
    const QPoint origin = (QPointF(control.mapTo(&window, QPoint())) * scale).toPoint();
    QList<QPoint> ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink << origin + QPoint(x, y);
    return ink;
}

// A parent and the widgets inside it overlap by design, so such pairs count neither as covering
// nor as touching.
bool related(const QWidget* a, const QWidget* b)
{
    return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

// Whether `other` is painted after `control`: later among the children of the nearest parent
// they share.
bool drawnAbove(const QWidget* other, const QWidget* control)
{
    QList<const QWidget*> lineOfControl, lineOfOther;
    for (const QWidget* w = control; w; w = w->parentWidget())
        lineOfControl.prepend(w);
    for (const QWidget* w = other; w; w = w->parentWidget())
        lineOfOther.prepend(w);
    // Both chains start at the top-level widget, so in one window they share at least the first
    // entry and i - 1 is valid. The loop has no bounds check: it ends because neither widget is an
    // ancestor of the other, which the caller must rule out first with related().
    qsizetype i = 0;
    while (lineOfControl[i] == lineOfOther[i])
        ++i;
    // Qt paints siblings in the order of their parent's child list, so a higher index lies on top.
    const QObjectList& children = lineOfControl[i - 1]->children();
    return children.indexOf(lineOfOther[i]) > children.indexOf(lineOfControl[i]);
}

// Controls that paint over what lies under them; labels draw only their text, plain containers
// (the preview pane) nothing at all.
bool paintsOver(const QWidget& other)
{
    if (qobject_cast<const QLabel*>(&other))
        return false;
    // The comparison is with QWidget's own meta-object, so a subclass with its own Q_OBJECT is not
    // taken for a plain container.
    const bool container = other.metaObject() == &QWidget::staticMetaObject ||
                           qobject_cast<const PreviewPane*>(&other);
    return !container || other.autoFillBackground();
}

// Puts y in the upper 32 bits and x in the lower. The step through quint32 keeps a negative x from
// spilling its sign into the y half: (-1, 2) gives 0x2FFFFFFFF.
quint64 key(QPoint p)
{
    return (quint64(quint32(p.y())) << 32) | quint32(p.x());
}

} // namespace

void CaptionCheck::check(QWidget& window)
{
    if (QWidget* focus = window.focusWidget())
        focus->clearFocus(); // a blinking cursor is no text
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the control would show if the window did, so pages hidden
        // inside the window are left out.
        if (control->isVisibleTo(&window) && !textOf(*control).isEmpty())
            checkText(window, *control);
    }
}

// The ink is taken once and serves both pixel checks.
void CaptionCheck::checkText(QWidget& window, QWidget& control)
{
    if (qobject_cast<QLineEdit*>(&control))
        ++boxTexts_; // an edit box's text scrolls; only its pixels are checked
    else
        ++captions_;
    checkWidth(control);
    const QList<QPoint> ink = inkOf(window, control);
    checkCovered(window, control, ink);
    checkTouching(control, ink);
}

void CaptionCheck::checkWidth(QWidget& control)
{
    const QString text = textOf(control);
    // Stays negative for controls without a fixed width to keep to here, such as edit boxes and
    // labels that wrap, and the comparison below then passes them.
    qreal room = -1;
    if (auto* label = qobject_cast<QLabel*>(&control); label && !label->wordWrap())
        room = label->contentsRect().width();
    auto* button = qobject_cast<QPushButton*>(&control);
    if (button && !qobject_cast<GlyphAboveButton*>(button)) // that one wraps its caption
        room = roomInside(*button).width; // the style's contents, less the picture
    const qreal width = textWidth(control, text);
    if (room >= 0 && width > room)
        faults_ << QStringLiteral("%1 is %2 px wide in %3")
                       .arg(describe(control))
                       .arg(width, 0, 'f', 1)
                       .arg(room);
}

void CaptionCheck::checkCovered(QWidget& window, QWidget& control, const QList<QPoint>& ink)
{
    for (QWidget* other : window.findChildren<QWidget*>()) {
        // related() has to come before drawnAbove(), which relies on neither widget containing the
        // other.
        if (!other->isVisibleTo(&window) || related(other, &control) || !paintsOver(*other) ||
            !drawnAbove(other, &control))
            continue;
        const qreal scale = window.devicePixelRatioF();
        // Scaled to device pixels like the ink. At a scale of 1.5, a control at x 10 and 20 wide
        // covers pixels 15 to 44.
        const QRect area =
            QRectF(QPointF(other->mapTo(&window, QPoint())) * scale, QSizeF(other->size()) * scale)
                .toRect();
        const auto hidden =
            std::count_if(ink.begin(), ink.end(), [&area](QPoint p) { return area.contains(p); });
        if (hidden > 0)
            faults_ << QStringLiteral("%1 has %2 of its %3 pixels under %4")
                           .arg(describe(control))
                           .arg(hidden)
                           .arg(ink.size())
                           .arg(describe(*other));
    }
}

// Compares the ink with that of the controls checked before, so a pair is reported once, by the
// later of the two.
void CaptionCheck::checkTouching(QWidget& control, const QList<QPoint>& ink)
{
    QList<QWidget*> touched;
    for (QPoint p : ink) {
        // Looks at the pixel itself and its eight neighbours, so texts that meet only at a corner
        // count as touching too.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                QWidget* owner = inkOwners_.value(key(p + QPoint(dx, dy)));
                if (owner && !related(owner, &control) && !touched.contains(owner))
                    touched << owner;
            }
    }
    for (QWidget* owner : touched)
        faults_ << QStringLiteral("%1 touches %2").arg(describe(control), describe(*owner));
    // Entered only after the search: where two texts share a pixel, this replaces the earlier
    // owner, and the overlap there would go unseen if it came first.
    for (QPoint p : ink)
        inkOwners_.insert(key(p), &control);
}

QString CaptionCheck::describe(const QWidget& control) const
{
    const QString name = control.objectName().isEmpty()
                             ? QString::fromLatin1(control.metaObject()->className())
                             : control.objectName();
    const QString text = textOf(control);
    // Both values go into one arg() call, so a "%2" within the caption itself is not filled in.
    return text.isEmpty() ? name : QStringLiteral("\"%1\" (%2)").arg(text, name);
}
