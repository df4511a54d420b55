// Makes every file-related system call of every writing command fail in turn, under strace, and
// checks what the person is told and what is left on disk.
#include "Workspace.h"
#include "core/IoError.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const std::vector<std::string> FaultCalls = {"openat", "write",    "fsync",     "fdatasync",
                                             "rename", "renameat", "renameat2", "linkat",
                                             "close",  "unlink"};

struct Errno
{
    const char* name;
    int value;
};
const std::vector<Errno> Errnos = {
    {"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EACCES", EACCES}, {"EMFILE", EMFILE}};

bool longMode()
{
    return qEnvironmentVariableIntValue("SKILLWRIGHT_RELIABILITY_LONG") != 0;
}

std::string readFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One traced call: its name and, among all calls of that name, its number from 1.
struct TracedCall
{
    std::string name;
    int ordinal = 0;
    std::string line;
    bool inCommand = false;
    bool windowClosed = false;
    // The close of a second handle, which cannot lose a byte: right after a rename of the same
    // thread, the one that kept a temporary's lock past its rename (the handle the bytes went
    // through was closed, and checked, before); right after a reopen through /proc/self/fd,
    // the O_PATH handle that held the name while it was judged.
    bool closesSecondHandle = false;
};

// The thread id strace -f puts in front, and where the call's name starts.
std::size_t afterPid(const std::string& line, std::string* pid = nullptr)
{
    std::size_t at = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
        ++at;
    if (pid)
        *pid = line.substr(0, at);
    while (at < line.size() && line[at] == ' ')
        ++at;
    return at;
}

std::string syscallName(const std::string& line)
{
    const std::size_t start = afterPid(line);
    const std::size_t open = line.find('(', start);
    return open == std::string::npos ? std::string() : line.substr(start, open - start);
}

// Whether a traced call works on a file of the working folder (and not on a library, a locale
// file or the standard output).
bool touchesFolder(const std::string& line, const std::string& name, const std::string& folder)
{
    std::string text = line;
    const std::string cwd = "AT_FDCWD<" + folder + ">";
    for (std::size_t at; (at = text.find(cwd)) != std::string::npos;)
        text.erase(at, cwd.size());
    if (text.find(folder + "/") != std::string::npos)
        return true;
    static const std::set<std::string> pathCalls = {"openat",    "rename", "renameat",
                                                    "renameat2", "linkat", "unlink"};
    if (!pathCalls.count(name))
        return false;
    // Our files are plain names in the working folder.
    const std::size_t quote = text.find('"');
    if (quote == std::string::npos)
        return false;
    const std::size_t end = text.find('"', quote + 1);
    const std::string path = text.substr(quote + 1, end - quote - 1);
    // A file reopened through the handle that held it: the reference names the file it gave,
    // a failed reopen gave none.
    if (path.rfind("/proc/self/fd/", 0) == 0)
        return line.find(" = -1 ") != std::string::npos;
    return !path.empty() && path.find('/') == std::string::npos;
}

std::vector<TracedCall> parseTrace(const std::string& log, const std::string& folder, bool markers)
{
    std::vector<TracedCall> calls;
    std::map<std::string, int> counts;
    std::map<std::string, std::string> lastCall;
    bool inCommand = false;
    bool windowClosed = false;
    for (const std::string& line : splitLines(log)) {
        if (line.find("skillwright-command-begins") != std::string::npos) {
            inCommand = !windowClosed;
            continue;
        }
        if (line.find("skillwright-command-ends") != std::string::npos) {
            // The command's second run (after a fault) is not faulted itself.
            inCommand = false;
            windowClosed = true;
            continue;
        }
        const std::string name = syscallName(line);
        if (std::find(FaultCalls.begin(), FaultCalls.end(), name) == FaultCalls.end())
            continue;
        // strace numbers the calls of each thread separately.
        std::string pid;
        afterPid(line, &pid);
        TracedCall call{name, ++counts[pid + ' ' + name], line, false};
        call.closesSecondHandle =
            name == "close" && (lastCall[pid] == "renameat" || lastCall[pid] == "reopen");
        lastCall[pid] = name == "openat" && line.find("\"/proc/self/fd/") != std::string::npos
                            ? std::string("reopen")
                            : name;
        const bool ours = touchesFolder(line, name, folder);
        // Without markers the command starts with its first file of the folder: what comes
        // before is the loader's and the libraries' start-up.
        if (!markers && !windowClosed && ours && name == "openat" &&
            line.find(" = -1 ") == std::string::npos)
            inCommand = true;
        call.inCommand = inCommand && ours;
        calls.push_back(call);
    }
    return calls;
}

// A command as the person starts it: the driver over the editor model, or the command-line tool.
struct Command
{
    QString name;
    QString program;
    QStringList arguments;
    bool usesMarkers = true;
};

struct Outcome
{
    int exitCode = -1;
    std::vector<std::string> errors; // the texts of the error boxes (or the tool's error lines)
    std::vector<std::string> againErrors; // the same command run again in the same process
    std::string trace;
};

Outcome run(const Command& command, const QString& folder, const QStringList& straceArguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    const QString log = folder + "/../trace.log";
    QFile::remove(log);
    // LeakSanitizer's exit check attaches with ptrace, which strace already holds; leaks are
    // checked in the runs without strace.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!straceArguments.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    if (straceArguments.isEmpty()) {
        process.start(command.program, command.arguments);
    } else {
        // The faults are aimed by their number among the calls of their kind since the start, so
        // the start must make the same calls every time: without address randomization, which
        // decides how often AddressSanitizer reads /proc/self/maps before main.
        QStringList arguments{"-R", "strace", "-f", "-y", "-qq", "-s", "0", "-o", log};
        arguments << straceArguments << "--" << command.program << command.arguments;
        process.start(QStringLiteral("setarch"), arguments);
    }
    Outcome outcome;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        outcome.errors.push_back("<hang>");
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const std::string out = process.readAllStandardOutput().toStdString();
    const std::string err = process.readAllStandardError().toStdString();
    for (const std::string& line : splitLines(out)) {
        if (line.rfind("error:", 0) == 0)
            outcome.errors.push_back(line.substr(6));
        if (line.rfind("again-error:", 0) == 0)
            outcome.againErrors.push_back(line.substr(12));
    }
    for (const std::string& line : splitLines(err)) {
        const std::size_t cut = line.rfind(": ");
        if (line.rfind("skillwright-script: ", 0) == 0 && cut != std::string::npos)
            outcome.errors.push_back(line.substr(cut + 2));
    }
    if (!straceArguments.isEmpty())
        outcome.trace = readFile(log);
    return outcome;
}

void freshSample(const QString& folder)
{
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    const QString back = QDir::currentPath();
    QDir::setCurrent(folder);
    workspace::writeSample();
    QDir::setCurrent(back);
}

// A call on the folder itself that a save may do without: listing it for temporaries of killed
// runs, or opening it to sync, which a folder that cannot be listed skips. Its sync is reported.
bool isOptionalFolderCall(const std::string& line, const std::string& folder, int error)
{
    if (line.find("O_DIRECTORY") != std::string::npos)
        return error == EACCES ||
               line.find("O_RDONLY|O_NONBLOCK|O_CLOEXEC|O_DIRECTORY") != std::string::npos;
    return syscallName(line) == "close" && line.find(folder + ">") != std::string::npos;
}

// States a file may pass through in a command that writes it more than once.
std::map<std::string, std::set<std::string>> intermediateStates(const QString& command)
{
    if (command != "delete-all")
        return {};
    return {{"Classi.zek",
             {workspace::textFile({"Mage", "Warrior"}), workspace::textFile({"Warrior"})}}};
}

struct Tally
{
    int faults = 0;
    int reported = 0;
    int absorbed = 0;
    std::map<std::string, int> perCall;
};

} // namespace

class FaultInjection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyCallFails_data();
    void everyCallFails();
    void cleanupTestCase();

private:
    QString driver_;
    QString tool_;
    std::ostringstream summary_;
    int totalFaults_ = 0;
    int totalCommands_ = 0;
};

void FaultInjection::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("strace is not installed");
    driver_ = QStringLiteral(RELIABILITY_DRIVER);
    tool_ = QStringLiteral(SKILLWRIGHT_SCRIPT);
    QTemporaryDir probe;
    QProcess strace;
    strace.start(QStringLiteral("strace"), {"-qq", "-o", "/dev/null", "true"});
    if (!strace.waitForFinished(10000) || strace.exitCode() != 0)
        QSKIP("strace cannot trace here");
}

void FaultInjection::everyCallFails_data()
{
    QTest::addColumn<QString>("command");
    for (const char* name :
         {"save-class", "save-skill-names", "add-class", "delete-class", "delete-all", "script-all",
          "template-ok", "viewer-save-as", "skillwright-script"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void FaultInjection::everyCallFails()
{
    QFETCH(QString, command);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString base = QDir(root.path()).canonicalPath();
    const QString folder = base + "/work";
    // The driver records the folder after the command and runs it once more in the same
    // process; the tool is simply started again.
    const QString between = base + "/between.snapshot";
    const bool inProcessAgain = command != "skillwright-script";
    Command cmd{command, tool_, {}, false};
    if (inProcessAgain)
        cmd = Command{command, driver_, {command, QStringLiteral("--again"), between}, true};
    const auto afterCommand = [&] {
        return inProcessAgain ? workspace::load(between.toStdString())
                              : workspace::take(folder.toStdString());
    };

    // The reference: the command without a fault, traced to number its calls.
    freshSample(folder);
    const workspace::Snapshot before = workspace::take(folder.toStdString());
    std::string traceSet = "access,faccessat,faccessat2";
    for (const std::string& name : FaultCalls)
        traceSet += "," + name;
    const Outcome reference = run(cmd, folder, {"-e", QString::fromStdString("trace=" + traceSet)});
    QVERIFY2(reference.errors.empty(), "the command fails without a fault");
    QVERIFY2(reference.againErrors.empty(), "the command fails when run twice");
    QCOMPARE(reference.exitCode, 0);
    const workspace::Snapshot after = afterCommand();
    QVERIFY2(before != after, "the command must change a file");
    const auto extra = intermediateStates(command);

    std::vector<TracedCall> targets;
    for (const TracedCall& call :
         parseTrace(reference.trace, folder.toStdString(), cmd.usesMarkers))
        if (call.inCommand)
            targets.push_back(call);
    QVERIFY(!targets.empty());

    Tally tally;
    int rotation = 0;
    for (const TracedCall& target : targets) {
        // Short mode: each call gets one of the codes in turn; long mode: every code.
        std::vector<Errno> codes;
        for (std::size_t i = 0; i < Errnos.size(); ++i)
            if (longMode() || i == static_cast<std::size_t>(rotation) % Errnos.size())
                codes.push_back(Errnos[i]);
        ++rotation;
        for (const Errno& code : codes) {
            freshSample(folder);
            const QString inject =
                QString::fromStdString("inject=" + target.name + ":error=" + code.name +
                                       ":when=" + std::to_string(target.ordinal));
            const QString trace =
                QString::fromStdString("trace=access,faccessat,faccessat2," + target.name);
            const Outcome outcome = run(cmd, folder, {"-e", trace, "-e", inject});
            const std::string where =
                command.toStdString() + ": " + code.name + " on " + target.line;

            // The fault hit the call the reference numbered.
            std::string injected;
            for (const std::string& line : splitLines(outcome.trace))
                if (line.find("(INJECTED)") != std::string::npos)
                    injected = line;
            QVERIFY2(!injected.empty(), ("no fault was injected: " + where).c_str());
            QVERIFY2(syscallName(injected) == target.name &&
                         touchesFolder(injected, target.name, folder.toStdString()),
                     ("the fault hit another call: " + injected + " for " + where).c_str());
            QVERIFY2(outcome.exitCode >= 0, ("crashed: " + where).c_str());

            // What the person was told.
            const std::string expected = ioErrorMessage(ioCodeFromErrno(code.value, "x"));
            const bool temporaryCreate = injected.find("O_EXCL") != std::string::npos;
            const bool absorbable =
                target.name == "unlink" || target.closesSecondHandle ||
                isOptionalFolderCall(injected, folder.toStdString(), code.value) ||
                (temporaryCreate && code.value == EACCES &&
                 injected.find(".tmp\"") != std::string::npos);
            if (outcome.errors.empty()) {
                QVERIFY2(absorbable, ("the fault was swallowed: " + where).c_str());
                ++tally.absorbed;
            } else {
                QVERIFY2(outcome.errors.size() == 1, ("more than one error: " + where).c_str());
                QVERIFY2(outcome.errors.front() == expected,
                         ("shown \"" + outcome.errors.front() + "\", expected \"" + expected +
                          "\": " + where)
                             .c_str());
                ++tally.reported;
            }
            // What is on disk: every file as before or as the command completed it.
            const workspace::Snapshot now = afterCommand();
            std::set<std::string> names;
            for (const auto* snap : {&before, &after, &now})
                for (const auto& [name, bytes] : *snap)
                    names.insert(name);
            for (const std::string& name : names) {
                QVERIFY2(!workspace::isTemporaryName(name),
                         ("temporary file left: " + name + " after " + where).c_str());
                const auto state = [](const workspace::Snapshot& s, const std::string& n) {
                    const auto it = s.find(n);
                    return it == s.end() ? std::string("<absent>") : it->second;
                };
                const std::string is = state(now, name);
                bool fine = is == state(before, name) || is == state(after, name);
                if (!fine && extra.count(name))
                    fine = extra.at(name).count(is) > 0;
                QVERIFY2(fine, ("file " + name + " is neither old nor new after " + where).c_str());
                if (outcome.errors.empty() && target.name != "unlink")
                    QVERIFY2(is == state(after, name),
                             ("success reported but " + name + " differs: " + where).c_str());
            }

            // The next command works.
            const Outcome next = inProcessAgain ? outcome : run(cmd, folder, {});
            const auto& nextErrors = inProcessAgain ? next.againErrors : next.errors;
            QVERIFY2(nextErrors.empty() && next.exitCode == 0,
                     ("the next command failed after " + where).c_str());
            for (const auto& [name, bytes] : workspace::take(folder.toStdString()))
                QVERIFY2(!workspace::isTemporaryName(name),
                         ("temporary file left: " + name).c_str());

            ++tally.faults;
            ++tally.perCall[target.name];
        }
    }
    totalFaults_ += tally.faults;
    ++totalCommands_;
    summary_ << command.toStdString() << ": " << tally.faults << " faults over " << targets.size()
             << " calls (";
    for (const auto& [name, count] : tally.perCall)
        summary_ << name << ' ' << count << ' ';
    summary_ << "), " << tally.reported << " reported, " << tally.absorbed
             << " absorbed by design\n";
}

void FaultInjection::cleanupTestCase()
{
    if (totalCommands_ == 0)
        return;
    std::printf("%s%d faults injected over %d commands (%s mode), 0 files lost or corrupted, 0 "
                "temporary files left\n",
                summary_.str().c_str(), totalFaults_, totalCommands_,
                longMode() ? "long" : "short");
}

QTEST_GUILESS_MAIN(FaultInjection)
#include "tst_fault_injection.moc"
