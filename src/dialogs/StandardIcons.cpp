/*
 * Icons are kept in one table shared by the whole process, filled on demand and valid only for the
 * style last asked.
 */
#include "StandardIcons.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

QIcon standardIcon(const QWidget& widget, QStyle::StandardPixmap which)
{
    // A guarded pointer becomes null when the style is destroyed, so a new style at the same
    // address still clears the table.
    static QPointer<QStyle> cachedStyle;
    static QHash<int, QIcon> icons;
    QStyle* style = widget.style();
    if (style != cachedStyle) { // another style, or the first use
        cachedStyle = style;
        icons.clear();
    }
    auto found = icons.constFind(which);
    if (found == icons.constEnd())
        found = icons.insert(which, style->standardIcon(which));
    return *found;
}
