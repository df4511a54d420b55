#pragma once

// Registers the dialogs' pictures (the about box's, the buttons' glyphs): a static library's
// resources are not registered on their own.
void initDialogResources();
