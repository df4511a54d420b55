#include "ScriptCommand.h"

#include "core/IoError.h"
#include "core/SafeWriter.h"
#include "ui/dialogs/DialogParams.h"
#include "ui/main/ClassEditor.h"

#include <cstdio>
#include <new>
#include <ostream>

namespace {

// Nobody is at the keyboard: nothing is asked and nothing shown.
class Headless : public UserInterface
{
public:
    void showMessage(const Bytes&) override {}
    void showIoError(const EInOutError&) override {}
    bool confirmDeleteAll() override { return false; }
    bool promptClassName(DialogParams&) override { return false; }
    void showViewer(DialogParams&) override {}
};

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
    editor.FormCreate();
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

int report(const EInOutError& error, std::ostream& errors)
{
    errors << "skillwright-script: ";
    if (!error.FileName.empty())
        errors << error.FileName << ": ";
    errors << ioErrorMessage(error.ErrorCode) << '\n';
    return 1;
}

} // namespace

int runScriptCommand(const std::string& outputFile, std::ostream& errors)
{
    DialogParams params;
    Headless nobody;
    ClassEditor editor(params, nobody);
    try {
        generate(editor, outputFile);
        return 0;
    } catch (const EInOutError& error) {
        return report(error, errors);
    } catch (const std::bad_alloc&) {
        // An absurd input; the output being written was discarded on the way here.
        return report(EInOutError(iocode::OutOfMemory, ""), errors);
    }
}
