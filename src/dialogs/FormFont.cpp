#include "FormFont.h"

#include <QFont>
#include <QWidget>

void setFormFont(QWidget& window, int pixelSize)
{
    window.setFont(formFont(window, pixelSize));
}

QFont formFont(const QWidget& window, int pixelSize)
{
    QFont font = window.font();
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}
