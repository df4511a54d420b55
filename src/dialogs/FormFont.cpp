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
    // The packaged face first: Arial's metrics on every machine, whatever else other programs
    // installed. Without it, the others in turn; where none is there, the fit of each caption
    // (CaptionFit) makes up for a wider face.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}
