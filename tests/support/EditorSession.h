#pragma once

#include "FakeUserInterface.h"
#include "model/ClassEditor.h"
#include "model/DialogParams.h"

// The class editor model with a stand-in for the person at the keyboard, driven as the window
// drives it.
template <class Person> struct EditorSessionWith
{
    DialogParams params;
    Person person;
    ClassEditor editor{params, person};

    // The creation step and the first activation, as at program start.
    void start()
    {
        editor.run(&ClassEditor::startUp);
        editor.run(&ClassEditor::selectFirstClass);
    }
    // The user picks an entry of the class box.
    bool pick(int index)
    {
        editor.classList().select(index);
        return editor.run(&ClassEditor::loadSelectedClass);
    }
};

// With the scripted person that records every call and answers from a queue.
using EditorSession = EditorSessionWith<FakeUserInterface>;
