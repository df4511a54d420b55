#include "FocusVisibleStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace {

constexpr int Inset = 3; // inside the button's rounded frame, clear of the label

void drawFocusMark(const QStyleOption& option, QPainter& painter)
{
    painter.save();
    QPen pen(option.palette.color(QPalette::ButtonText), 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(option.rect.adjusted(Inset, Inset, -Inset - 1, -Inset - 1));
    painter.restore();
}

} // namespace

void FocusVisibleStyle::drawControl(ControlElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Like the style's own focus frames, only once the keyboard has moved the focus.
    const QStyle::State focus = State_HasFocus | State_KeyboardFocusChange;
    if (element == CE_PushButton && (option->state & focus) == focus)
        drawFocusMark(*option, *painter);
}
