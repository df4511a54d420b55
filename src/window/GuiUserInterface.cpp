/*
 * Answers the model's requests with dialogs that first go through prepareDialog(), which takes
 * down the progress box and runs the window's refresh. Script progress goes to progress_, which
 * stays up until the next dialog or commandEnded() finishes it. The two questions about changed
 * files also hold a typing guard while they are open.
 */
#include "GuiUserInterface.h"

#include "ClassNamePrompt.h"
#include "TypingWatch.h"
#include "core/Cp1252.h"
#include "dialogs/Dialogs.h"
#include "dialogs/MessageBoxes.h"

#include <QApplication>

GuiUserInterface::GuiUserInterface(QWidget* parent, TypingWatch& typing,
                                   std::function<void()> beforeDialog)
    : parent_(parent), typing_(typing), beforeDialog_(std::move(beforeDialog)), progress_(parent)
{
}

void GuiUserInterface::prepareDialog()
{
    progress_.finish();
    beforeDialog_();
}

void GuiUserInterface::showMessage(const Bytes& text)
{
    prepareDialog();
    showPlainMessage(parent_, cp1252::toUnicode(text));
}

void GuiUserInterface::showIoError(const EInOutError& error)
{
    prepareDialog();
    showIoErrorBox(parent_, error);
}

bool GuiUserInterface::confirmDeleteAll()
{
    prepareDialog();
    return askDeleteAllConfirmation(parent_);
}

bool GuiUserInterface::promptClassName(DialogParams& params)
{
    prepareDialog();
    ClassNamePrompt prompt(params, parent_);
    // exec() blocks until the prompt closes; on false the params still hold whatever name they had
    // before.
    return prompt.exec() == QDialog::Accepted;
}

void GuiUserInterface::showViewer(DialogParams& params)
{
    prepareDialog();
    showScriptViewer(params, parent_);
}

void GuiUserInterface::heldChangesReady()
{
    // The callback is set separately from the constructor, and calling an empty std::function
    // throws, so until then the notice does nothing.
    if (offerHeldChanges_)
        offerHeldChanges_();
}

bool GuiUserInterface::askReload(const Bytes& question)
{
    prepareDialog();
    // The guard lives until the function returns, so it covers the whole time the question is
    // open.
    const TypingWatch::Guard guard(typing_);
    return askReloadQuestion(parent_, cp1252::toUnicode(question));
}

bool GuiUserInterface::askOverwrite(const Bytes& question)
{
    prepareDialog();
    // Over the dialog that is saving (the template editor), if one is.
    QWidget* modal = QApplication::activeModalWidget();
    const TypingWatch::Guard guard(typing_);
    // With no modal dialog open, activeModalWidget() gives null and the question belongs to
    // parent_.
    return askOverwriteQuestion(modal ? modal : parent_, cp1252::toUnicode(question));
}

void GuiUserInterface::scriptProgress(int pass, int classIndex, int classCount)
{
    progress_.step(pass, classIndex, classCount);
}

void GuiUserInterface::commandEnded()
{
    progress_.finish();
}
