#pragma once

struct DialogParams;
class QWidget;

// The commands that open the program's dialogs. Each writes the dialog's inputs into
// DialogParams, creates a fresh dialog and shows it modally.

// The script use of the text viewer: params.ViewerFile is already set; shown once.
void showScriptViewer(DialogParams& params, QWidget* parent);

// "General Help (English)" / "General Help (Italiano)": the viewer on `helpFile`, shown again
// after every ending but OK; ends too when the application is quitting.
void showHelpViewer(DialogParams& params, const char* helpFile, QWidget* parent);

// "&About": the about box with the credit lines.
void openAboutBox(DialogParams& params, QWidget* parent);
