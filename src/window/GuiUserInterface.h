#pragma once

#include "ScriptProgress.h"
#include "model/UserInterface.h"

#include <functional>

class QWidget;
class TypingWatch;

// The editor model's questions answered with the program's real dialogs. Before any dialog opens
// the window is brought up to date with the model (`beforeDialog`), so the person sees what the
// command has done so far.
class GuiUserInterface : public UserInterface
{
public:
    // The questions about files changed on disk are kept from the keys of a run of typing.
    GuiUserInterface(QWidget* parent, TypingWatch& typing, std::function<void()> beforeDialog);

    void showMessage(const Bytes& text) override;
    void showIoError(const EInOutError& error) override;
    bool confirmDeleteAll() override;
    bool promptClassName(DialogParams& params) override;
    void showViewer(DialogParams& params) override;
    void scriptProgress(int pass, int classIndex, int classCount) override;
    bool askReload(const Bytes& question) override;
    bool askOverwrite(const Bytes& question) override;
    void heldChangesReady() override;

    // What the window does when the model has a held-back change ready to offer.
    void onHeldChangesReady(std::function<void()> offer) { offerHeldChanges_ = std::move(offer); }

    // A command has ended: a progress box still up goes away.
    void commandEnded();

private:
    void prepareDialog();

    QWidget* parent_;
    TypingWatch& typing_;
    std::function<void()> beforeDialog_;
    std::function<void()> offerHeldChanges_;
    ScriptProgress progress_;
};
