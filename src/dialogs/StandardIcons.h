#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

// The widget's style's standard icon, decoded once per process. Qt's styles read and decode every
// picture of such an icon each time one is asked for: the viewer's two buttons cost a millisecond
// of the wait for the script, every time the viewer was made.
QIcon standardIcon(const QWidget& widget, QStyle::StandardPixmap which);
