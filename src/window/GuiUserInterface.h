#pragma once

#include "ScriptProgress.h"
#include "model/UserInterface.h"

#include <functional>

class QWidget;

// The editor model's questions answered with the program's real dialogs. Before any dialog opens
// the window is brought up to date with the model (`beforeDialog`), so the person sees what the
// command has done so far.
class GuiUserInterface : public UserInterface
{
public:
    GuiUserInterface(QWidget* parent, std::function<void()> beforeDialog);

    void showMessage(const Bytes& text) override;
    void showIoError(const EInOutError& error) override;
    bool confirmDeleteAll() override;
    bool promptClassName(DialogParams& params) override;
    void showViewer(DialogParams& params) override;
    void scriptProgress(int pass, int classIndex, int classCount) override;
    bool askReload(const Bytes& question) override;
    bool askOverwrite(const Bytes& question) override;

    // A command has ended: a progress box still up goes away.
    void commandEnded();

private:
    void prepareDialog();

    QWidget* parent_;
    std::function<void()> beforeDialog_;
    ScriptProgress progress_;
};
