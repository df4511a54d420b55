#include "FocusFrame.h"

#include <QFrame>
#include <QPainter>

#include <algorithm>

void drawFocusFrame(QFrame& box)
{
    QPainter painter(&box);
    QPen pen(box.palette().color(QPalette::Highlight));
    const int width = std::max(1, box.frameWidth());
    pen.setWidth(width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen's line is centred on the path: half its width in from the edge keeps it all inside.
    const qreal half = width / 2.0;
    painter.drawRect(QRectF(box.rect()).adjusted(half, half, -half, -half));
}
