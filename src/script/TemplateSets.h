#pragma once

#include "core/SkillTable.h"

#include <array>

enum class SkillSelector
{
    IniSelected,
    MaxSelected
};

// One section of the script: three template files, the middle one repeated for every skill entry
// whose selector check box is set.
struct TemplateSet
{
    const char* section;
    const char* label2;
    const char* files[3];
    SkillSelector selector;
};

// The sections in the order they are written.
extern const std::array<TemplateSet, 3> TemplateSets;

enum TemplateSetIndex
{
    SkillClassSet,
    TrigSet,
    PlotItemSet
};

inline bool isSelected(const RecSkillType& entry, SkillSelector selector)
{
    return selector == SkillSelector::IniSelected ? entry.IniSelected : entry.MaxSelected;
}
