#pragma once

#include <QIcon>

class QPalette;

// The pictures of the buttons of the kinds OK (a check mark), Cancel (a cross) and All (a double
// check), drawn from small pictures of our own in the colours that read on the palette's
// buttons, light or dark. Each is drawn once per process and palette tone.
enum class ButtonGlyph
{
    Ok,
    Cancel,
    All
};

QIcon buttonGlyph(ButtonGlyph kind, const QPalette& palette);
