#pragma once

#include "core/Bytes.h"

#include <QString>

class EInOutError;
class QWidget;

// The application's title: the program file's name without its folder, cut at its first full
// stop, every letter after the first in lower case ("Skillwright").
QString applicationTitle();

// A plain modal message box with one OK button, titled with the application's title.
void showPlainMessage(QWidget* parent, const QString& text);

// An information box with one OK button, titled with the application's title.
void showInformationBox(QWidget* parent, const QString& text);

// What the saves a dialog just made could not keep (an owner, a group, ACL entries), one plain
// message each, said once: "<file> was written, but its group could not be kept: ...".
void showSaveWarnings(QWidget* parent);

// The error box for a failed file operation: error icon, the code's text and a full stop.
void showIoErrorBox(QWidget* parent, const EInOutError& error);

// The "Warning" confirmation of "Delete All": true for Yes.
bool askDeleteAllConfirmation(QWidget* parent);

// A file changed by another program: "... changed on disk. Reload it?" with Reload (the default)
// and Ignore (Escape); true for Reload.
bool askReloadQuestion(QWidget* parent, const QString& text);

// Before writing over such a change: "... Overwrite it?" with Overwrite and Cancel, Cancel the
// default and Escape; true for Overwrite.
bool askOverwriteQuestion(QWidget* parent, const QString& text);
