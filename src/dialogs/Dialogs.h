#pragma once

#include <memory>

struct DialogParams;
class QWidget;
class TextViewer;

// The commands that open the program's dialogs. Each writes the dialog's inputs into
// DialogParams, creates a fresh dialog and shows it modally.

// The script use of the text viewer: params.ViewerFile is already set; shown once. A viewer made
// beforehand by prepareScriptViewer is used if given.
void showScriptViewer(DialogParams& params, QWidget* parent);
void showScriptViewer(DialogParams& params, QWidget* parent, std::unique_ptr<TextViewer> prepared);
// The script viewer made, with its window, but not shown and without text: what can be done while
// the script is still on its way to the disk.
std::unique_ptr<TextViewer> prepareScriptViewer(QWidget* parent);

// "General Help (English)" / "General Help (Italiano)": the viewer on `helpFile`, shown again
// after every ending but OK; ends too when the application is quitting.
void showHelpViewer(DialogParams& params, const char* helpFile, QWidget* parent);

// "&About": the about box with the credit lines.
void openAboutBox(DialogParams& params, QWidget* parent);
