#pragma once

#include "core/Bytes.h"

class EInOutError;
struct DialogParams;

// What the class editor asks of the person at the keyboard. The window answers with real
// dialogs, tests with a scripted fake, the command-line tool with none.
class UserInterface
{
public:
    virtual ~UserInterface() = default;

    // A plain message box with one OK button.
    virtual void showMessage(const Bytes& text) = 0;
    // The application's error box for a failed file operation.
    virtual void showIoError(const EInOutError& error) = 0;
    // "Are you sure you want to delete permanently ALL classes?": true for Yes.
    virtual bool confirmDeleteAll() = 0;
    // The class-name prompt: true for OK, having written params.NewClassName.
    virtual bool promptClassName(DialogParams& params) = 0;
    // The text viewer on params.ViewerFile, shown modally once.
    virtual void showViewer(DialogParams& params) = 0;
    // Only an editor that watches its files asks these two; a person who cannot be asked keeps
    // what is on disk and writes nothing over it.
    // "BardGeneral.zek changed on disk. Reload it?": true for Reload, false for Ignore.
    virtual bool askReload(const Bytes& question)
    {
        (void)question;
        return false;
    }
    // "BardGeneral.zek was changed by another program since it was loaded. Overwrite it?": true
    // for Overwrite, false for Cancel (the default answer).
    virtual bool askOverwrite(const Bytes& question)
    {
        (void)question;
        return false;
    }
    // A change on disk that was not offered because the shown values held edits may be offered
    // now: a command saved, reloaded or dropped them. The window runs the model's
    // checkDiskChanges once it may ask (not while the person is typing).
    virtual void heldChangesReady() {}
    // How far a script run is: pass 0 to 2, class index within the pass.
    virtual void scriptProgress(int pass, int classIndex, int classCount)
    {
        (void)pass;
        (void)classIndex;
        (void)classCount;
    }
};
