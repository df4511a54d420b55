#include "ScriptCommand.h"
#include "ShownName.h"
#include "Usage.h"
#include "WorkingFolder.h"
#include "model/NobodyAtTheKeyboard.h"

#include "core/ClassFileNames.h"
#include "core/IoError.h"
#include "core/SafeWriter.h"
#include "core/SaveWarnings.h"
#include "model/ClassEditor.h"
#include "model/DialogParams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class StandardOutput : public OutputSink
{
public:
    void write(BytesView bytes) override
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
            throwIoError(errno, "-");
    }
    void flush()
    {
        if (std::fflush(stdout) != 0)
            throwIoError(errno, "-");
    }
};

void generate(ClassEditor& editor, const std::string& outputFile)
{
    editor.startUp();
    if (outputFile == "-") {
        StandardOutput out;
        editor.writeAllClassesScript(out);
        out.flush();
        return;
    }
    SafeWriter out(outputFile, SafeWriter::Target::NamedByUser);
    editor.writeAllClassesScript(out);
    out.commit();
}

// Where the script goes once the working folder has changed: a relative output name belongs to
// the folder the command was started in. Empty when that folder cannot be named.
std::string outputPath(const ScriptOptions& options, std::ostream& errors)
{
    if (!options.output)
        return ScriptFileName;
    const std::filesystem::path given(*options.output);
    if (!options.directory || *options.output == "-" || given.is_absolute())
        return *options.output;
    std::error_code failure;
    const std::filesystem::path start = std::filesystem::current_path(failure);
    if (failure) {
        errors << MessagePrefix << "cannot name the current folder: " << failure.message() << '\n';
        return {};
    }
    return (start / given).native();
}

// A folder without a class list is no workspace, most likely a mistyped -C; the run still writes
// the empty script the window would, but says why it is empty.
void warnWithoutClassList(const ScriptOptions& options, std::ostream& errors)
{
    struct stat status;
    if (::stat(ClassListFileName, &status) == 0 || errno != ENOENT)
        return;
    errors << MessagePrefix << "no " << ClassListFileName << " in "
           << shownName(options.directory.value_or(".")) << '\n';
}

int report(const EInOutError& error, std::ostream& errors)
{
    errors << MessagePrefix;
    if (error.FileWritten)
        errors << shownName(error.FileName) << " was written, but the folder could not be synced: ";
    else if (!error.FileName.empty())
        errors << shownName(error.FileName) << ": ";
    errors << ioErrorMessage(error.ErrorCode);
    if (!error.RefusedLink.empty())
        errors << refusedLinkSentence(error.RefusedLink);
    errors << '\n';
    return 1;
}

// What the saves could not keep although the script was written; the output is named as the user
// gave it, not as it was made absolute.
void reportWarnings(const ScriptOptions& options, const std::string& output, std::ostream& errors)
{
    for (const savewarnings::Warning& warning : savewarnings::take()) {
        const std::string& file =
            options.output && warning.fileName == output ? *options.output : warning.fileName;
        errors << MessagePrefix << warning.sentence(shownName(file)) << '\n';
    }
}

} // namespace

int runScriptCommand(const ScriptOptions& options, std::ostream& errors)
{
    const std::string output = outputPath(options, errors);
    if (output.empty() || !enterWorkingFolder(options.directory, errors))
        return 2;
    warnWithoutClassList(options, errors);
    DialogParams params;
    NobodyAtTheKeyboard nobody;
    ClassEditor editor(params, nobody);
    editor.showNoSheetNames();
    try {
        generate(editor, output);
        reportWarnings(options, output, errors);
        return 0;
    } catch (const EInOutError& error) {
        reportWarnings(options, output, errors);
        // The output is named as the user gave it, not as it was made absolute.
        EInOutError shown = error;
        if (options.output && error.FileName == output)
            shown.FileName = *options.output;
        return report(shown, errors);
    } catch (const std::bad_alloc&) {
        // An absurd input; the output being written was discarded on the way here.
        return report(EInOutError(iocode::OutOfMemory, ""), errors);
    }
}
