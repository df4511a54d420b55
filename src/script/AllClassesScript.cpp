/*
 * Writes the script section by section, going through all classes for one template set before the
 * next set begins.
 */
#include "AllClassesScript.h"

#include "CopyTemplate.h"

void writeAllClassesScript(ClassSource& classes, const ScriptBuffers& buffers, OutputSink& out)
{
    for (std::size_t pass = 0; pass < TemplateSets.size(); ++pass) {
        const TemplateSet& set = TemplateSets[pass];
        const int count = classes.classCount();
        for (int index = 0; index < count; ++index) {
            // Must come before the three templates: it refills the buffers they read through
            // references. The class's part is then written in order: opening, one repeat per
            // selected skill, closing.
            classes.loadClass(static_cast<int>(pass), index, count);
            copyTemplate(set.files[0], out, buffers.classGeneral, buffers.currentSkill);
            copyTemplatePerSkill(set.files[1], out, buffers.skillTable, set.selector,
                                 buffers.classGeneral, buffers.currentSkill);
            copyTemplate(set.files[2], out, buffers.classGeneral, buffers.currentSkill);
        }
    }
}
