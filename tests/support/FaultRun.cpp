/*
 * Starts a program, or this test program again, as a child process, optionally with one system
 * call made to fail, and collects its exit code, output and a report of the failures injected. The
 * public functions differ in the command line and environment they prepare; `run` does the rest.
 * An operation reaches a child copy through an environment variable, which `childOperation` reads
 * on the other side.
 */
#include "FaultRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr const char* ChildOperationVariable = "SKILLWRIGHT_TEST_CHILD";

QStringList readLines(const QString& path)
{
    QFile file(path);
    // No report file means that nothing was injected, so this is an empty list and not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            lines << QString::fromUtf8(line);
    }
    return lines;
}

ChildResult run(const QString& program, const QStringList& arguments, const QString& workingFolder,
                const Fault& fault, QProcessEnvironment env)
{
    QTemporaryDir reportFolder; // outside the working folder, whose listing the tests check
    const QString report = reportFolder.filePath(QStringLiteral("injected"));
    // Without a call to fail, the child gets the environment as passed in and no library is
    // preloaded. The environment is a copy, so these entries do not reach the caller.
    if (!fault.call.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SKILLWRIGHT_FAULT_SHIM));
        // A sanitizer build would otherwise refuse a preloaded library ahead of its runtime.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
        env.insert(QStringLiteral("SKILLWRIGHT_FAULT_CALL"), fault.call);
        env.insert(QStringLiteral("SKILLWRIGHT_FAULT_NTH"), QString::number(fault.nth));
        env.insert(QStringLiteral("SKILLWRIGHT_FAULT_ERRNO"), QString::number(fault.error));
        if (!fault.pathPart.isEmpty())
            env.insert(QStringLiteral("SKILLWRIGHT_FAULT_PATH"), fault.pathPart);
        env.insert(QStringLiteral("SKILLWRIGHT_FAULT_REPORT"), report);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    ChildResult result;
    result.started = process.waitForStarted(30000);
    if (!result.started)
        return result;
    process.waitForFinished(120000);
    // A child that crashed has no meaningful exit code and is reported as -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // Must be read before returning, because the temporary folder is deleted with the report when
    // this function ends.
    result.injected = readLines(report);
    return result;
}

} // namespace

ChildResult runChild(const QString& program, const QStringList& arguments,
                     const QString& workingFolder, const Fault& fault)
{
    return run(program, arguments, workingFolder, fault, QProcessEnvironment::systemEnvironment());
}

ChildResult runSelf(const QString& operation, const QString& workingFolder, const Fault& fault)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildOperationVariable), operation);
    return run(QCoreApplication::applicationFilePath(), {}, workingFolder, fault, env);
}

ChildResult runSelfThrough(const QStringList& wrapper, const QString& operation,
                           const QString& workingFolder, const Fault& fault)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildOperationVariable), operation);
    // The wrapper must not be empty: its first entry is the program, the others come before the
    // path of this executable. It gets the same environment and has to pass it on for the
    // operation and the fault to take effect.
    return run(wrapper.front(), wrapper.mid(1) << QCoreApplication::applicationFilePath(),
               workingFolder, fault, env);
}

QStringList asNobody(const QStringList& groups)
{
    QStringList wrapper{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                        QStringLiteral("--regid=65534")};
    // Groups "5" and "7" become "--groups=5,7". Without any, the inherited groups are dropped
    // explicitly, as they would otherwise remain.
    wrapper << (groups.isEmpty() ? QStringLiteral("--clear-groups")
                                 : QStringLiteral("--groups=") + groups.join(u','));
    // Ends setpriv's own options, so what is appended after it is taken as the command.
    return wrapper << QStringLiteral("--");
}

const char* childOperation()
{
    const char* operation = std::getenv(ChildOperationVariable);
    // An empty variable counts as unset. The pointer refers to the environment itself, so it must
    // not be freed and may go stale if the variable changes.
    return operation != nullptr && *operation != '\0' ? operation : nullptr;
}
