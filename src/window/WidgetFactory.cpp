/*
 * Creates the plain Qt widgets of a window at fixed pixel positions and hands back raw pointers.
 * Each widget is made as a child of `parent`, which then owns and deletes it, so callers must not
 * delete it themselves. The object names set here are what findChild() can look a control up by.
 */
#include "WidgetFactory.h"

#include "Cp1252Validator.h"
#include "textbox/PaletteTone.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace place {

void setPixelSize(QWidget* widget, int pixelSize, bool bold)
{
    // Starting from the widget's own font keeps its family; bold is set either way, so a call
    // without that argument also turns bold off.
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    widget->setFont(font);
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int pixelSize,
              const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    if (pixelSize > 0)
        setPixelSize(label, pixelSize);
    // Red captions on a dark colour scheme's ground would not read: there they keep its text
    // colour.
    if (colour.isValid() && !isDarkPalette(label->palette())) {
        // Changes one role in a copy of the label's palette, so the other colours stay as they
        // were.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    label->move(left, top);
    // Has to come after the font is set, since the size is measured from the text in the current
    // font.
    label->adjustSize();
    return label;
}

QLineEdit* edit(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, height);
    return edit;
}

QLineEdit* cp1252Edit(QWidget* parent, const QString& name, const QString& spoken, int left,
                      int top, int width)
{
    QLineEdit* box = edit(parent, name, left, top, width);
    box->setAccessibleName(spoken);
    // The validator is a child of the box and is deleted with it.
    box->setValidator(new Cp1252Validator(box));
    return box;
}

QCheckBox* check(QWidget* parent, const QString& name, const QString& spoken, int left, int top)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(spoken);
    box->setGeometry(left, top, 17, 17);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, top, width, height);
    // Enter on a focused button presses that button, as on every button of the program.
    button->setAutoDefault(true);
    return button;
}

} // namespace place
