#pragma once

#include <QObject>
#include <QString>

// A dialog's control, found by the object name the layout gives it ("Memo1", "BBOk"), as a test
// reaches a window's widgets; null when the dialog has none of that name and type.
template <class Widget> Widget* control(const QObject& dialog, const char* name)
{
    return dialog.findChild<Widget*>(QLatin1String(name));
}

template <class Widget> Widget* control(const QObject* dialog, const char* name)
{
    return control<Widget>(*dialog, name);
}
