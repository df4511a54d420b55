/*
 * Runs the template check from start to exit status. It enters the requested folder first, gathers
 * the findings of each template into one list, writes that list in the chosen format and then
 * derives the status from what happened. Findings go to one stream and failures to another, so a
 * template that fails leaves the report well formed.
 */
#include "CheckCommand.h"

#include "FindingOutput.h"
#include "Usage.h"
#include "WorkingFolder.h"

#include "core/IoError.h"
#include "script/TemplateFileCheck.h"
#include "script/TemplateSets.h"

#include <algorithm>
#include <new>
#include <ostream>

namespace {

// Every template is checked, in the order the script reads them, even after one that fails: the
// person fixing one file wants to hear about the others too.
bool checkAllTemplates(std::vector<FileFinding>& findings, std::ostream& errors)
{
    bool allRead = true;
    for (const TemplateSet& set : TemplateSets) {
        for (int index = 0; index < 3; ++index) {
            const std::string file = set.files[index];
            try {
                // If checkTemplateFile throws, nothing of that template has been added yet, and
                // the loops go on with the next one.
                for (TemplateFinding& finding : checkTemplateFile(file, templatePartAt(index)))
                    findings.push_back({file, std::move(finding)});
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

bool anyWarning(const std::vector<FileFinding>& findings)
{
    return std::any_of(findings.begin(), findings.end(), [](const FileFinding& item) {
        return item.finding.level == FindingLevel::Warning;
    });
}

} // namespace

int runCheckCommand(const ScriptOptions& options, std::ostream& out, std::ostream& errors)
{
    if (!enterWorkingFolder(options.directory, errors))
        return 2;
    std::vector<FileFinding> findings;
    const bool allRead = checkAllTemplates(findings, errors);
    if (options.format == ScriptOptions::Format::Json)
        writeFindingsJson(findings, out);
    else
        writeFindingLines(findings, out);
    // Buffered output may fail only when it is flushed, so the stream state is tested after this.
    out.flush();
    if (!out) {
        errors << MessagePrefix << "write error\n";
        return 1;
    }
    // An unread template outranks warnings: with both, the status is 1 and not CheckFoundWarnings.
    if (!allRead)
        return 1;
    return anyWarning(findings) ? CheckFoundWarnings : 0;
}
