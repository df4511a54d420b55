#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

// The widget's style's standard icon, decoded once per process. Qt's styles read and decode every
// picture of such an icon each time one is asked for, and the viewer with its two buttons is made
// anew for every script.
QIcon standardIcon(const QWidget& widget, QStyle::StandardPixmap which);
