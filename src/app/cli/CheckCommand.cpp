/*
 * Runs each template through the checker and turns the outcome into an exit status. Findings go to
 * the output as they are found, while read errors go to the error stream and leave only a false
 * return value behind. The status is settled last, by rank: a failed write or an unread template
 * gives 1, then warnings give 3, then 0.
 */
#include "CheckCommand.h"

#include "FindingOutput.h"
#include "Usage.h"
#include "WorkingFolder.h"

#include "core/IoError.h"
#include "script/TemplateFileCheck.h"
#include "script/TemplateSets.h"

#include <new>
#include <ostream>

namespace {

// Every template is checked, in the order the script reads them, even after one that fails: the
// person fixing one file wants to hear about the others too.
bool checkAllTemplates(FindingOutput& output, std::ostream& errors)
{
    bool allRead = true;
    for (const TemplateSet& set : TemplateSets) {
        for (int index = 0; index < 3; ++index) {
            const std::string file = set.files[index];
            try {
                checkTemplateFile(file, templatePartAt(index),
                                  [&](TemplateFinding&& finding) { output.write(file, finding); });
            } catch (const EInOutError& error) {
                reportIoError(error, errors);
                allRead = false;
            } catch (const std::bad_alloc&) {
                reportIoError(EInOutError(iocode::OutOfMemory, file), errors);
                allRead = false;
            }
        }
    }
    return allRead;
}

} // namespace

int runCheckCommand(const ScriptOptions& options, std::ostream& out, std::ostream& errors)
{
    // Comes before the output is built, because that constructor already writes the opening
    // bracket of the JSON array.
    if (!enterWorkingFolder(options.directory, errors))
        return 2;
    FindingOutput output(options.format == ScriptOptions::Format::Json
                             ? FindingOutput::Format::Json
                             : FindingOutput::Format::Lines,
                         out);
    const bool allRead = checkAllTemplates(output, errors);
    output.finish();
    out.flush();
    // A failed write stays recorded in the stream, so one test after the flush covers all the
    // findings.
    if (!out) {
        errors << MessagePrefix << "write error\n";
        return 1;
    }
    if (!allRead)
        return 1;
    return output.anyWarning() ? CheckFoundWarnings : 0;
}
