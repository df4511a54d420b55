#pragma once

#include <QColor>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Controls placed at fixed client coordinates, the way the editor window is drawn: no layouts,
// every control at its own place and size.
namespace place {

inline const QColor Red(0xFF, 0x00, 0x00);

// A label sized to its text; `pixelSize` 0 keeps the parent's font.
QLabel* label(QWidget* parent, const QString& text, int left, int top, int pixelSize = 0,
              const QColor& colour = QColor());

QLineEdit* edit(QWidget* parent, const QString& name, int left, int top, int width,
                int height = 21);

// An edit box whose text is saved as Windows-1252 bytes: characters that code page cannot hold
// are refused as they are typed or pasted. `spoken` is the name a screen reader gives it.
QLineEdit* cp1252Edit(QWidget* parent, const QString& name, const QString& spoken, int left,
                      int top, int width);

QCheckBox* check(QWidget* parent, const QString& name, const QString& spoken, int left, int top);

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height);

// A copy of `widget`'s font with another pixel size.
void setPixelSize(QWidget* widget, int pixelSize, bool bold = false);

} // namespace place
