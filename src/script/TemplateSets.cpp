/*
 * Holds the fixed table that ties each script section to its files and selector.
 */
#include "TemplateSets.h"

// Rows match TemplateSetIndex by position (SkillClassSet 0, TrigSet 1, PlotItemSet 2), so reorder
// both together.
const std::array<TemplateSet, 3> TemplateSets = {{
    {"SKILLCLASS",
     "PARTE 2 - RICORSIVA PER OGNI SKILLS CON SELEZIONATA MAXSKILL",
     {"EditSkillClass1.zek", "EditSkillClass2.zek", "EditSkillClass3.zek"},
     SkillSelector::MaxSelected},
    {"TRIG",
     "PARTE 2 - RICORSIVA PER OGNI SKILLS CON SELEZIONATA INISKILL",
     {"EditTrig1.zek", "EditTrig2.zek", "EditTrig3.zek"},
     SkillSelector::IniSelected},
    {"PLOTITEM",
     "PARTE 2 - RICORSIVA PER OGNI SKILLS CON SELEZIONATA MAXSKILL",
     {"EditPlotItem1.zek", "EditPlotItem2.zek", "EditPlotItem3.zek"},
     SkillSelector::MaxSelected},
}};
