/*
 * Entry points for the dialogs, of which just the help viewer uses an argument: it leaves the file
 * name in the params, where the caller can read it.
 */
#include "Dialogs.h"

#include "DialogParams.h"

// Placeholder bodies so the main window links; the dialogs follow.
void showScriptViewer(DialogParams& params, QWidget* parent)
{
    (void)params;
    (void)parent;
}

void showHelpViewer(DialogParams& params, const char* helpFile, QWidget* parent)
{
    params.ViewerFile = helpFile;
    (void)parent;
}

void openTemplateEditor(TemplateSetIndex set, DialogParams& params, QWidget* parent)
{
    (void)set;
    (void)params;
    (void)parent;
}

void openAboutBox(DialogParams& params, QWidget* parent)
{
    (void)params;
    (void)parent;
}
