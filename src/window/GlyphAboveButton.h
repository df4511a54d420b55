#pragma once

#include <QPushButton>

// A push button that draws its picture above its caption instead of beside it, wrapping the
// caption when it does not fit on one line.
class GlyphAboveButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
