#pragma once

#include "core/Bytes.h"

// The inputs a command hands to the dialog it opens, and the one result a dialog hands back.
// One block for the whole run; a field keeps its value until a writer overwrites it.
struct DialogParams
{
    Bytes NewClassName;
    Bytes EditorSection;
    Bytes EditorLabel1;
    Bytes EditorLabel2;
    Bytes EditorLabel3;
    Bytes EditorFile1;
    Bytes EditorFile2;
    Bytes EditorFile3;
    Bytes ViewerFile;
    Bytes AboutLine1;
    Bytes AboutLine2;
    Bytes AboutLine3;
};
