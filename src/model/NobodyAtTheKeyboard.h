#pragma once

#include "UserInterface.h"

// The model run with nobody at the keyboard, as the command-line tool and the template editor's
// preview run it: nothing is shown, and every question is answered no.
class NobodyAtTheKeyboard : public UserInterface
{
public:
    void showMessage(const Bytes&) override {}
    void showIoError(const EInOutError&) override {}
    bool confirmDeleteAll() override { return false; }
    bool promptClassName(DialogParams&) override { return false; }
    void showViewer(DialogParams&) override {}
};
