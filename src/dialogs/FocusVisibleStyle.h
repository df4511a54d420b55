#pragma once

#include <QProxyStyle>

// The platform's style with one addition: a push button that has the keyboard focus shows a
// dotted rectangle inside its frame. Fusion draws the focus and the default button with the same
// highlighted outline, so in a dialog whose OK is the default a person moving by Tab could not
// tell whether OK or nothing had the focus.
class FocusVisibleStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
