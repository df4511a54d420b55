/*
 * Builds a fixed-size dialog with one edit field and two buttons, and hands the typed text back
 * through the DialogParams it was given. OK runs acceptName, which stores the text and then closes
 * the dialog as accepted; Cancel goes straight to reject. The dialog keeps only a reference to the
 * params, so they must outlive it.
 */
#include "ClassNamePrompt.h"

#include "WidgetFactory.h"
#include "core/Cp1252.h"
#include "dialogs/ButtonGlyphs.h"
#include "dialogs/CaptionFit.h"
#include "dialogs/FormFont.h"
#include "dialogs/WindowPlacement.h"
#include "model/DialogParams.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ClassNamePrompt::ClassNamePrompt(DialogParams& params, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      params_(params)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Form4"));
    setAccessibleName(QStringLiteral("Add a class")); // what a reader says instead of the title
    setFixedSize(308, 96);
    setFormFont(*this);

    place::label(this, QStringLiteral("NomeClasse"), 8, 16, 13)
        ->setObjectName(QStringLiteral("Label1"));
    nameEdit_ = place::edit(this, QStringLiteral("ENomeClasse"), 96, 8, 193, 24);
    place::setPixelSize(nameEdit_, 13);
    nameEdit_->setAccessibleName(QStringLiteral("NomeClasse"));

    QPushButton* ok =
        place::button(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"), 48, 48, 75, 25);
    ok->setIcon(buttonGlyph(ButtonGlyph::Ok, palette()));
    // Enter in the edit field presses the default button, so it stores the name just as a click on
    // OK does.
    ok->setDefault(true);
    QPushButton* cancel =
        place::button(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"), 176, 48, 75, 25);
    cancel->setIcon(buttonGlyph(ButtonGlyph::Cancel, palette()));

    fitCaptions(*this);
    connect(ok, &QPushButton::clicked, this, &ClassNamePrompt::acceptName);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ClassNamePrompt::acceptName()
{
    // A character Windows-1252 cannot hold becomes '?', which no class name may contain.
    params_.NewClassName = cp1252::fromUnicode(nameEdit_->text());
    // Last, so that the name is already stored when exec() returns or a slot hears of the
    // acceptance.
    accept();
}

bool ClassNamePrompt::event(QEvent* event)
{
    // The base class handles the event first and its answer is passed on; centring is an extra,
    // repeated at each activation.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        centreOnScreen(*this);
    return handled;
}
