#pragma once

#include "core/OutputSink.h"
#include "core/SkillTable.h"

// The buffers the templates are expanded from: the current class's fields, its skill table, and
// the skill entry being repeated.
struct ScriptBuffers
{
    const RecClassGeneralType& classGeneral;
    const SkillTableType& skillTable;
    RecSkillType& currentSkill;
};

// Where the all-classes run gets its classes from: how many there are, and class `index` loaded
// into the buffers. `pass` (0 to 2) and `count` say how far the run is.
class ClassSource
{
public:
    virtual ~ClassSource() = default;
    virtual int classCount() = 0;
    virtual void loadClass(int pass, int index, int count) = 0;
};

// "Script for all classes" without the window: every class through each template set in turn,
// each class loaded afresh for every set.
void writeAllClassesScript(ClassSource& classes, const ScriptBuffers& buffers, OutputSink& out);
