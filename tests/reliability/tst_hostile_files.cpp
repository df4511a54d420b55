// skillwright-script against what a hostile user or a careful administrator puts in its way:
// unreadable inputs (no permission, I/O errors, FIFOs, devices, absurd sizes), outputs that are
// device nodes or protected, a folder that takes no new file on a full disk, and catchable
// signals in the middle of a run. Runs as root; permission cases run the tool as another user.
#include "Fixtures.h"
#include "Workspace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Dropping the supplementary groups matters because root's groups could still open a file. The
// closing "--" ends setpriv's own options, so a command can be appended directly.
const QStringList AsNobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};

// What runTool learned about one run. After a hang only the error text is filled in, and the exit
// code stays -1, which no row expects.
struct Run
{
    int exitCode = -1;
    bool crashed = false;
    QString error; // the tool's last line on standard error, from its last ": "
    QString line;  // that line whole
    qint64 milliseconds = 0;
};

// LeakSanitizer's exit check needs ptrace, which strace already holds.
void leaveLeaksToRunsWithoutStrace(QProcess& process)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
}

Run runTool(const QString& folder, const QStringList& wrapper, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (wrapper.value(0) == QLatin1String("strace"))
        leaveLeaksToRunsWithoutStrace(process);
    const QStringList command =
        wrapper + QStringList{QStringLiteral(SKILLWRIGHT_SCRIPT)} + arguments;
    QElapsedTimer timer;
    timer.start();
    process.start(command.front(), command.mid(1));
    Run run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.error = QStringLiteral("<hang>");
        return run;
    }
    run.milliseconds = timer.elapsed();
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    if (!lines.isEmpty()) {
        run.line = lines.last();
        run.error = lines.last().section(QStringLiteral(": "), -1);
    }
    return run;
}

// For the set-up commands that must work before the tool is run. It waits at most ten seconds, and
// a failure to start counts as no success.
bool succeeds(const QStringList& command)
{
    QProcess process;
    process.start(command.front(), command.mid(1));
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A sample workspace in `folder`, every file the unprivileged user's.
void writeSampleFor(const QString& folder, bool forNobody)
{
    QVERIFY(QDir().mkpath(folder));
    const QString back = QDir::currentPath();
    // The sample is written into the current folder, so the whole process moves there for a moment
    // and back again. Relative paths used in between would point into the workspace.
    QDir::setCurrent(folder);
    workspace::writeSample();
    QDir::setCurrent(back);
    if (!forNobody)
        return;
    // The folder stays root's but everyone may create and rename files in it; the files themselves
    // change owner. Tests that need a stricter folder or file add it after this call.
    QVERIFY(::chmod(folder.toLocal8Bit().constData(), 0777) == 0);
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        QVERIFY(::chown(QString(folder + "/" + name).toLocal8Bit().constData(), 65534, 65534) == 0);
}

// By names only: reading the files would be slower than the run being watched.
bool noTemporaries(const QString& folder)
{
    // Hidden files are listed too, since a temporary name that starts with a dot would otherwise
    // be missed.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (workspace::isTemporaryName(name.toStdString()))
            return false;
    return true;
}

} // namespace

class HostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unreadableInputs_data();
    void unreadableInputs();
    void outputTargets_data();
    void outputTargets();
    void signalsLeaveNoTemporary_data();
    void signalsLeaveNoTemporary();
    void memoryLimit_data();
    void memoryLimit();
    void peakMemoryNearTheInput_data();
    void peakMemoryNearTheInput();
    void inPlaceFallbackKeepsOldBytes_data();
    void inPlaceFallbackKeepsOldBytes();
    void otherUsersCannotSteer_data();
    void otherUsersCannotSteer();
    void workingFolderThroughALink_data();
    void workingFolderThroughALink();
    void danglingInputIsAnError();
    void failuresAfterTheWriteAreSaid_data();
    void failuresAfterTheWriteAreSaid();
    void signalDuringInPlaceWriteWaits();
    void outputIsStandardOutput_data();
    void outputIsStandardOutput();
    void failedLocksLeaveNoTemporary_data();
    void failedLocksLeaveNoTemporary();
    void parallelSavesAllSucceed();
    void saveHeldAtTheRenameKeepsItsTemporary();

private:
    QTemporaryDir root_;
    // The canonical form of root_'s path, so no symbolic link lies on the way to a test folder and
    // the only links the tool meets there are those a test makes.
    QString base_;
};

void HostileFiles::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("needs root: device nodes, another user, strace on that user");
    QVERIFY(root_.isValid());
    // QTemporaryDir makes its folder for the owner alone. Without the wider mode the other user
    // could not reach any folder below it, and the permission rows would fail for the wrong
    // reason.
    QVERIFY(::chmod(root_.path().toLocal8Bit().constData(), 0755) == 0);
    base_ = QDir(root_.path()).canonicalPath();
    // SIGQUIT's default action dumps core into the working folder.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

// The condition chooses the branch in unreadableInputs: "0000" takes the permissions away and
// changes the user, "fifo", "zero" and "folder" put something else under the name, and anything
// else is an errno name passed to strace.
void HostileFiles::unreadableInputs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("message");
    const QString denied = "File access denied.";
    QTest::newRow("class list, no permission") << "Classi.zek"
                                               << "0000" << denied;
    QTest::newRow("skill names, no permission") << "SkillsName.zek"
                                                << "0000" << denied;
    QTest::newRow("skills file, no permission") << "MageSkills.zek"
                                                << "0000" << denied;
    QTest::newRow("template, no permission") << "EditTrig2.zek"
                                             << "0000" << denied;
    QTest::newRow("class list, I/O error") << "Classi.zek"
                                           << "EIO"
                                           << "I/O error 1117.";
    QTest::newRow("skills file, I/O error") << "MageSkills.zek"
                                            << "EIO"
                                            << "I/O error 1117.";
    // Network file systems give numbers the table does not know; none may pass for a named code.
    QTest::newRow("class list, errno 100") << "Classi.zek"
                                           << "ENETDOWN"
                                           << "I/O error 10100.";
    QTest::newRow("class list, errno 101") << "Classi.zek"
                                           << "ENETUNREACH"
                                           << "I/O error 10101.";
    QTest::newRow("class list, errno 106") << "Classi.zek"
                                           << "EISCONN"
                                           << "I/O error 10106.";
    QTest::newRow("template, a FIFO") << "EditTrig2.zek"
                                      << "fifo" << denied;
    QTest::newRow("template, a link to a zero device") << "EditTrig2.zek"
                                                       << "zero" << denied;
    QTest::newRow("class list, a folder") << "Classi.zek"
                                          << "folder" << denied;
}

void HostileFiles::unreadableInputs()
{
    QFETCH(QString, file);
    QFETCH(QString, condition);
    QFETCH(QString, message);
    // Static, so the count goes on from row to row: the first row works in "unreadable-1", the
    // next in "unreadable-2". A file name alone would not do, as several rows use the same file.
    static int round = 0;
    const QString folder = base_ + "/unreadable-" + QString::number(++round);
    const bool asNobody = condition == "0000";
    writeSampleFor(folder, asNobody);
    const QByteArray path = (folder + "/" + file).toLocal8Bit();
    QStringList wrapper;
    if (asNobody) {
        // Root reads a file whatever its mode, so taking the permissions away has an effect only
        // together with the change of user.
        QVERIFY(::chmod(path.constData(), 0) == 0);
        wrapper = AsNobody;
    } else if (condition == "fifo" || condition == "zero" || condition == "folder") {
        // The name must be free first, because mkfifo, mkdir and symlink all fail on one that
        // exists.
        QVERIFY(::unlink(path.constData()) == 0);
        if (condition == "fifo")
            QVERIFY(::mkfifo(path.constData(), 0666) == 0);
        if (condition == "folder")
            QVERIFY(::mkdir(path.constData(), 0755) == 0);
        if (condition == "zero") {
            const QByteArray zero = (folder + "/zero").toLocal8Bit();
            // Reading this device never reaches an end, so a tool that took it for a template
            // would read on until it was killed. The link's target is relative and is found beside
            // it in the same folder.
            QVERIFY(::mknod(zero.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0);
            QVERIFY(::symlink("zero", path.constData()) == 0);
        }
    } else {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QSKIP("strace is not installed");
        // -P limits the tracing to calls on this one file, and the first read of it fails with the
        // chosen errno. The open still succeeds, so the error comes up in the middle of reading.
        // Sending strace's own output to /dev/null keeps the last line on standard error the
        // tool's.
        wrapper = QStringList{"strace", "-qq",
                              "-o",     "/dev/null",
                              "-P",     QString::fromLocal8Bit(path),
                              "-e",     "trace=read",
                              "-e",     "inject=read:error=" + condition + ":when=1",
                              "--"};
    }
    // Taken after the input was changed, so the comparison below shows only what the run did.
    const workspace::Snapshot before = workspace::take(folder.toStdString());

    const Run run = runTool(folder, wrapper, {});

    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.error, message);
    // A hang has already failed on its exit code of -1. This catches a run that gives the right
    // answer but only after reading a great deal first.
    QVERIFY2(run.milliseconds < 10000, "took more than seconds");
    QVERIFY(workspace::take(folder.toStdString()) == before); // the old script kept
}

void HostileFiles::outputTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("char device node") << "node" << 0 << QString();
    QTest::newRow("link to a char device node") << "link" << 0 << QString();
    QTest::newRow("FIFO nobody reads") << "fifo" << 1 << "I/O error 10006.";
    QTest::newRow("another's read-only file, as another user")
        << "protected" << 1 << "File access denied.";
    // The folder is open to everyone: a FIFO there is written only when it is the caller's.
    QTest::newRow("another user's FIFO with a reader")
        << "othersfifo" << 1 << "File access denied.";
    // A name with a trailing slash is a folder's: never a file made or replaced.
    QTest::newRow("a file, with a trailing slash") << "plain/" << 1 << "Invalid filename.";
    QTest::newRow("a new name, with a trailing slash") << "newdir/" << 1 << "I/O error 10021.";
}

void HostileFiles::outputTargets()
{
    QFETCH(QString, target);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString folder = base_ + "/output-" + target;
    writeSampleFor(folder, true);
    const auto at = [&](const char* name) { return (folder + "/" + name).toLocal8Bit(); };
    QVERIFY(::mknod(at("node").constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
    QVERIFY(::symlink("node", at("link").constData()) == 0);
    QVERIFY(::mkfifo(at("fifo").constData(), 0666) == 0);
    workspace::put(at("protected").toStdString(), "old\r\n");
    QVERIFY(::chmod(at("protected").constData(), 0444) == 0);
    workspace::put(at("plain").toStdString(), "old\r\n");
    QVERIFY(::mkfifo(at("othersfifo").constData(), 0666) == 0);
    QVERIFY(::chown(at("othersfifo").constData(), 65534, 65534) == 0);
    const int reader = ::open(at("othersfifo").constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    const workspace::Snapshot before = workspace::take(folder.toStdString());
    struct stat nodeBefore
    {
    };
    QVERIFY(::lstat(at("node").constData(), &nodeBefore) == 0);

    const Run run =
        runTool(folder, target == "protected" ? AsNobody : QStringList(), {"-o", target});

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.error, message);
    QVERIFY(workspace::take(folder.toStdString()) == before);
    struct stat nodeAfter
    {
    };
    QVERIFY(::lstat(at("node").constData(), &nodeAfter) == 0);
    QVERIFY(S_ISCHR(nodeAfter.st_mode) && nodeAfter.st_rdev == nodeBefore.st_rdev);
    struct stat linkAfter
    {
    };
    QVERIFY(::lstat(at("link").constData(), &linkAfter) == 0 && S_ISLNK(linkAfter.st_mode));
    char got[16];
    QCOMPARE(::read(reader, got, sizeof got), ssize_t(0)); // nothing came, and no writer is left
    ::close(reader);
    QVERIFY(!QFileInfo::exists(folder + "/newdir"));
}

void HostileFiles::signalsLeaveNoTemporary_data()
{
    QTest::addColumn<int>("signalNumber");
    for (const auto& [name, number] :
         std::initializer_list<std::pair<const char*, int>>{{"SIGTERM", SIGTERM},
                                                            {"SIGINT", SIGINT},
                                                            {"SIGHUP", SIGHUP},
                                                            {"SIGQUIT", SIGQUIT},
                                                            {"SIGPIPE", SIGPIPE}})
        QTest::newRow(name) << number;
}

void HostileFiles::signalsLeaveNoTemporary()
{
    QFETCH(int, signalNumber);
    const QString folder = base_ + "/signal-" + QString::number(signalNumber);
    writeSampleFor(folder, false);
    // A long run: one large template, repeated for every class.
    std::string big;
    // Each line is 44 bytes, so the template is 8800000 bytes long. That keeps the temporary file
    // in the folder long enough for the loop below to see it.
    for (int i = 0; i < 200000; ++i)
        big += "$$zek&&classname$$ line of a long template\r\n";
    workspace::put((folder + "/EditSkillClass1.zek").toStdString(), big);
    const workspace::Snapshot before = workspace::take(folder.toStdString());

    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(SKILLWRIGHT_SCRIPT), {});
    QVERIFY(process.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    // Asks for the names every 200 microseconds until a temporary file shows up. The time limit
    // ends the loop if the run finishes without being caught, and the check after it turns that
    // into a failure.
    while (noTemporaries(folder) && timer.elapsed() < 20000)
        QThread::usleep(200);
    QVERIFY2(!noTemporaries(folder), "the run ended before it was caught saving");
    ::kill(static_cast<pid_t>(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(20000));

    // CrashExit means that the process was ended by a signal. The tool therefore has to remove its
    // temporary file and still die of the signal, so that its parent sees the true cause; an
    // ordinary exit would fail here.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QVERIFY(noTemporaries(folder));
    // The signal came before the finished file took the old one's place, so the workspace must be
    // byte for byte what it was.
    QVERIFY(workspace::take(folder.toStdString()) == before);
}

namespace {

// A workspace of one class with one skill entry selected, its output a null device made in the
// folder, and `bytes` of zeros without a line end as the template `name`.
QString oneClassWithHugeTemplate(const QString& folder, const QString& name, qint64 bytes)
{
    // The result is the device's path, or an empty string when a step failed, which the callers
    // check. The template has to be one the sample already contains, because truncate does not
    // create files.
    writeSampleFor(folder, false);
    const auto at = [&](const char* file) { return (folder + "/" + file).toLocal8Bit(); };
    workspace::put(at("Classi.zek").toStdString(), "Archer\r\n");
    Bytes skills;
    // Of the 50 records only the second has its flags set, so exactly one entry is there for a
    // per-skill template to be repeated for.
    for (int k = 1; k <= 50; ++k) // every record of the skills file
        skills += fixture::skillRecord(k == 2, 10, k == 2, 100);
    workspace::put(at("ArcherSkills.zek").toStdString(), skills);
    const QByteArray path = (folder + "/" + name).toLocal8Bit();
    // The sample's own first bytes stay, and what is added behind them reads as zeros without
    // being stored on the disk. A smaller size, such as the 100 bytes used further down, can also
    // cut the file.
    if (::truncate(path.constData(), bytes) != 0)
        return QString();
    if (::mknod(at("null").constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        return QString();
    return folder + "/null";
}

} // namespace

void HostileFiles::memoryLimit_data()
{
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // 1 GiB of zero bytes as one line, under a limit of 400 MB of address space.
    QTest::newRow("a template written once is streamed") << "EditSkillClass1.zek" << 0 << "";
    QTest::newRow("a per-skill template must be held: refused at once")
        << "EditSkillClass2.zek" << 1 << "Out of memory.";
}

void HostileFiles::memoryLimit()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than the limit allows");
#endif
    QFETCH(QString, templateFile);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString folder = base_ + "/memory-" + templateFile;
    // 1 GiB is 1073741824 bytes, more than twice the address space allowed, so the file cannot be
    // held in memory or mapped as a whole.
    const QString null = oneClassWithHugeTemplate(folder, templateFile, 1LL << 30);
    QVERIFY(!null.isEmpty());
    const workspace::Snapshot before = workspace::take(folder.toStdString());

    // prlimit puts the limit on the tool alone. The test process is not bound by it and can hold
    // its snapshots of the same files.
    const Run run = runTool(folder, {"prlimit", "--as=400000000", "--"}, {"-o", "null"});

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.error, message);
    QVERIFY(noTemporaries(folder));
    QVERIFY(workspace::take(folder.toStdString()) == before);
}

void HostileFiles::peakMemoryNearTheInput_data()
{
    QTest::addColumn<QString>("file"); // the input one line of which is 200 MB
    QTest::addColumn<int>("line");     // that line's number, 0 for the whole file as one line
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("template written once") << "EditSkillClass1.zek" << 0 << 0 << "";
    QTest::newRow("per-skill template") << "EditSkillClass2.zek" << 0 << 0 << "";
    QTest::newRow("per-skill template of another section") << "EditTrig2.zek" << 0 << 0 << "";
    // The class number is put into a template of every section.
    QTest::newRow("class field") << "ArcherGeneral.zek" << 1 << 0 << "";
    QTest::newRow("last class field") << "ArcherGeneral.zek" << 10 << 0 << "";
    // Skill 2 is the entry repeated by the per-skill templates.
    QTest::newRow("skill name repeated") << "SkillsName.zek" << 2 << 0 << "";
    QTest::newRow("skill name not repeated") << "SkillsName.zek" << 3 << 0 << "";
    // A name that long can have no files: the run stops at it, naming nothing it cannot show.
    QTest::newRow("class list entry") << "Classi.zek" << 2 << 1 << "Invalid filename.";
}

namespace {

// `file` in `folder` with its line `line` (counted from 1) replaced by `bytes` letters; the
// other lines as they were. Written in pieces, so the test itself never holds the line: the
// child it forks would count it as its own.
bool putHugeLine(const QString& folder, const QString& file, int line, qint64 bytes)
{
    QFile in(folder + "/" + file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    // A file with too few lines is filled up to the wanted number. Each added piece before that
    // line gets its "\n" in the loop below and so becomes an empty line.
    while (lines.size() < line)
        lines.append("\r");
    QFile out(folder + "/" + file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray piece(1 << 20, 'A');
    for (int i = 0; i < lines.size(); ++i) {
        // The last piece had no "\n" behind it in the file and gets none here, so the end of the
        // file does not change.
        if (i + 1 != line) {
            out.write(lines[i] + (i + 1 < lines.size() ? "\n" : ""));
            continue;
        }
        // 200 MB go out as 200 pieces of 1 MiB. The smaller of the two sizes is written, so a
        // length that is no multiple of the piece still comes out exact.
        for (qint64 left = bytes; left > 0; left -= piece.size())
            out.write(piece.constData(), std::min<qint64>(left, piece.size()));
        // The replaced piece had its own "\r", which went with it, so the full line end is written
        // again here.
        out.write("\r\n");
    }
    return out.error() == QFileDevice::NoError;
}

} // namespace

// The peak resident memory of a run whose largest input has one line of 200 MB stays within
// 1.25 times that input and 256 MB: no copy of the line is made beyond the one it must keep.
void HostileFiles::peakMemoryNearTheInput()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory and quarantine are not the program's");
#endif
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    constexpr qint64 LineBytes = 200LL << 20;
    const QString folder = base_ + "/peak-" + file + "-" + QString::number(line);
    if (line == 0) {
        QVERIFY(!oneClassWithHugeTemplate(folder, file, LineBytes).isEmpty());
    } else {
        // The template is only 100 bytes here, so the huge line is the one large input and the
        // peak can be put down to it.
        QVERIFY(!oneClassWithHugeTemplate(folder, "EditSkillClass1.zek", 100).isEmpty());
        QVERIFY(putHugeLine(folder, file, line, LineBytes));
    }
    const qint64 inputBytes = QFileInfo(folder + "/" + file).size();
    // Guards the measurement: with a smaller input the bound would be met without proving
    // anything.
    QVERIFY(inputBytes >= LineBytes);
    // A snapshot would hold the huge line in this process, and the forked child would count it in
    // its peak. It is therefore taken only for the row that expects an error and has to find its
    // files unchanged.
    const workspace::Snapshot before =
        exitCode == 0 ? workspace::Snapshot() : workspace::take(folder.toStdString());

    // Both paths are turned into bytes before the fork, so the child has only plain system calls
    // to make before it becomes the tool.
    const QByteArray workingFolder = folder.toLocal8Bit();
    const QByteArray errors = (base_ + "/peak-errors.txt").toLocal8Bit();
    const pid_t child = ::fork();
    if (child == 0) {
        const int errorFile = ::open(errors.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errorFile >= 0 && ::dup2(errorFile, 2) >= 0 && ::chdir(workingFolder.constData()) == 0)
            ::execl(SKILLWRIGHT_SCRIPT, SKILLWRIGHT_SCRIPT, "-o", "null", nullptr);
        ::_exit(127);
    }
    QVERIFY(child > 0);
    int status = 0;
    rusage usage{};
    // wait4 reports the use of this one child. The peak that getrusage gives for children is the
    // largest of all those waited for, so an earlier row could hide this one's result.
    QCOMPARE(::wait4(child, &status, 0, &usage), child);
    QVERIFY(WIFEXITED(status));
    QFile errorText(QString::fromLocal8Bit(errors));
    QVERIFY(errorText.open(QIODevice::ReadOnly));
    const QString said = QString::fromUtf8(errorText.readAll()).trimmed();
    QCOMPARE(WEXITSTATUS(status), exitCode);
    QCOMPARE(said.section(QStringLiteral(": "), -1), message);
    if (exitCode != 0)
        QVERIFY(workspace::take(folder.toStdString()) == before);
    // Linux gives ru_maxrss in units of 1024 bytes. For an input of exactly 200 MB the bound is
    // 250 MB plus 256 MB, so 506 MB.
    const qint64 peak = qint64(usage.ru_maxrss) * 1024;
    const qint64 bound = inputBytes * 5 / 4 + (256LL << 20);
    qInfo("peak resident %lld MB for a %lld MB input (bound %lld MB)", peak >> 20, inputBytes >> 20,
          bound >> 20);
    QVERIFY2(peak <= bound, qPrintable(QStringLiteral("peak %1 MB").arg(peak >> 20)));
}

// The fault is empty for an undisturbed run, the name of the system call that strace makes fail,
// or "full" for a small file system without room.
void HostileFiles::inPlaceFallbackKeepsOldBytes_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no fault: written in place") << "" << 0 << QString();
    QTest::newRow("I/O error flushing") << "fsync" << 1 << "I/O error 1117.";
    QTest::newRow("I/O error after the new bytes are in") << "ftruncate" << 1 << "I/O error 1117.";
    QTest::newRow("full disk") << "full" << 1 << "Disk full.";
}

void HostileFiles::inPlaceFallbackKeepsOldBytes()
{
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString folder = base_ + "/inplace-" + (fault.isEmpty() ? QStringLiteral("none") : fault);
    writeSampleFor(folder, true);
    // A script of several pages, more than the old file's one.
    std::string pages;
    // Each line is 54 bytes, so the template has 16200 bytes, nearly four pages of 4096, even
    // before the class name is put in.
    for (int i = 0; i < 300; ++i)
        pages += "$$zek&&classname$$ line of a script of several pages\r\n";
    workspace::put((folder + "/EditSkillClass1.zek").toStdString(), pages);
    // A folder that takes no new file from the saver, holding the saver's own output file.
    const QString locked = folder + "/locked";
    QVERIFY(QDir().mkpath(locked));
    bool mounted = false;
    if (fault == "full") {
        mounted = succeeds({"mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", locked});
        if (!mounted)
            QSKIP("mounting a small tmpfs is not permitted here");
    }
    const std::string old(100, 'o'); // shorter than the new script, which must grow the file
    const QString output = locked + "/script.txt";
    // The output has to exist before the disk is filled and the folder closed: afterwards the
    // tool's user could not create it, and there would be no old content to keep.
    workspace::put(output.toStdString(), old);
    QVERIFY(::chown(output.toLocal8Bit().constData(), 65534, 65534) == 0);
    if (fault == "full") {
        // Fill what is left, so the longer new script cannot fit.
        const int filler =
            ::open((locked + "/filler").toLocal8Bit().constData(), O_WRONLY | O_CREAT, 0600);
        const std::string chunk(4096, 'f');
        // The loop runs until a write fails because no block is free. The old script already has
        // its own page, so the new one can begin in it but cannot grow past it.
        while (::write(filler, chunk.data(), chunk.size()) > 0) {
        }
        ::close(filler);
    }
    // Done last, when the files are in place. The folder is root's and now closed to the other
    // user, who may still write into script.txt but cannot make a temporary file beside it. That
    // leaves writing in place as the only way to save.
    QVERIFY(::chmod(locked.toLocal8Bit().constData(), 0555) == 0);
    QStringList wrapper = AsNobody;
    // strace stands before setpriv and so still runs as root, while the tool behind it has given
    // up its rights. Only the first call of the named kind fails; later ones go through, which
    // lets the tool put the old bytes back.
    if (fault == "fsync" || fault == "ftruncate")
        wrapper = QStringList{"strace",
                              "-f",
                              "-qq",
                              "-o",
                              "/dev/null",
                              "-e",
                              "trace=" + fault,
                              "-e",
                              "inject=" + fault + ":error=EIO:when=1",
                              "--"} +
                  AsNobody;

    const Run run = runTool(folder, wrapper, {"-o", output});

    // Read before the unmount, which takes the file with it. The unmount in turn comes before the
    // comparisons, since a failed one returns at once and would leave the file system mounted.
    const std::string now = workspace::take(locked.toStdString())["script.txt"];
    if (mounted)
        QVERIFY(succeeds({"umount", locked}));
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.error, message);
    if (exitCode == 0) {
        // The class name shows that the template was filled in, and the size shows that the file
        // really grew beyond its old 100 bytes.
        QVERIFY(now != old && now.size() > old.size());
        QVERIFY(now.find("Archer") != std::string::npos);
    } else {
        // In the ftruncate row the new bytes are already in the file when the error comes, so
        // keeping the old ones means writing them back.
        QVERIFY2(now == old, "the old bytes were not kept");
    }
}

void HostileFiles::otherUsersCannotSteer_data()
{
    QTest::addColumn<QString>("folderMode"); // of the folder user 65534 may write
    QTest::addColumn<QString>("planted");    // the name 65534 links to root's file there
    QTest::addColumn<QStringList>("arguments");
    // Root's files the links point at: "secret" (0600, in a root-only folder) and "setuid" (4755).
    QTest::newRow("-o into a sticky folder, a planted link")
        << "1777"
        << "out" << QStringList{"-o", "shared/out"};
    QTest::newRow("-o into a sticky folder, a planted dangling link")
        << "1777"
        << "dangling" << QStringList{"-o", "shared/dangling"};
    QTest::newRow("-C a world-writable workspace, the script linked to a set-user-ID file")
        << "0777"
        << "roravad_tmp.txt" << QStringList{"-C", "shared"};
    QTest::newRow("-C a sticky workspace, a template linked to a root-only file")
        << "1777"
        << "EditTrig2.zek" << QStringList{"-C", "shared"};
}

// Plants a link owned by the other user in a folder that user may write, runs the tool as root,
// and checks that the link was refused and nothing behind it was touched.
void HostileFiles::otherUsersCannotSteer()
{
    QFETCH(QString, folderMode);
    QFETCH(QString, planted);
    QFETCH(QStringList, arguments);
    const QString folder = base_ + "/steer-" + planted;
    const QString shared = folder + "/shared";
    writeSampleFor(shared, false);
    const auto at = [&](const QString& name) { return (folder + "/" + name).toLocal8Bit(); };
    QVERIFY(QDir().mkpath(folder + "/private"));
    QVERIFY(::chmod(at("private").constData(), 0700) == 0);
    workspace::put(at("private/secret").toStdString(), "root only\r\n");
    QVERIFY(::chmod(at("private/secret").constData(), 0600) == 0);
    workspace::put(at("setuid").toStdString(), "#!/bin/sh\n");
    QVERIFY(::chmod(at("setuid").constData(), 04755) == 0);
    // The targets are relative to the shared folder that holds the link. Following
    // "../private/new" would create a file in the private folder, which the count of its files
    // below would show.
    const QString pointsAt = planted == "roravad_tmp.txt" ? "../setuid"
                             : planted == "dangling"      ? "../private/new"
                                                          : "../private/secret";
    // Some planted names replace a file of the sample and others are new. The name is removed
    // first in either case, and a failure because it does not exist is of no importance.
    const QByteArray link = at("shared/" + planted);
    ::unlink(link.constData());
    QVERIFY(::symlink(pointsAt.toLocal8Bit().constData(), link.constData()) == 0);
    // lchown changes the owner of the link itself. chown would follow it and give root's file
    // away, or fail on the dangling one.
    QVERIFY(::lchown(link.constData(), 65534, 65534) == 0);
    // The mode is text read as octal: "1777" becomes 01777, with the sticky bit, and "0777" is the
    // same without it. It is set after the link is planted, when the folder is complete.
    QVERIFY(::chmod(shared.toLocal8Bit().constData(), folderMode.toUInt(nullptr, 8)) == 0);
    const workspace::Snapshot before = workspace::take(folder.toStdString());
    const workspace::Snapshot sharedBefore = workspace::take(shared.toStdString());

    const Run run = runTool(folder, {}, arguments);

    QCOMPARE(run.exitCode, 1);
    // The window's box says "File access denied." alone; the tool names the link it refused.
    QCOMPARE(run.error, QStringLiteral("File access denied. The link '%1' belongs to another "
                                       "user and was not followed.")
                            .arg(planted));
    QVERIFY(workspace::take(folder.toStdString()) == before);
    QVERIFY(workspace::take(shared.toStdString()) == sharedBefore);
    // The secret must still be the only file there: a second one would mean that the tool had
    // written through the dangling link.
    QCOMPARE(workspace::take((folder + "/private").toStdString()).size(), std::size_t(1));
    struct stat setuid
    {
    };
    // The mode is checked apart from the contents, so a file that kept its bytes but lost the
    // set-user-ID bit is noticed too.
    QVERIFY(::stat(at("setuid").constData(), &setuid) == 0);
    QCOMPARE(setuid.st_mode & 07777, mode_t(04755));
    QVERIFY(noTemporaries(shared));
}

// An input whose link leads nowhere must stop the run instead of passing for an empty list. The
// whole line is compared, so the message also has to name the right file.
void HostileFiles::danglingInputIsAnError()
{
    for (const char* input : {"Classi.zek", "SkillsName.zek"}) {
        const QString folder = base_ + "/dangling-" + input;
        writeSampleFor(folder, false);
        const QByteArray path = (folder + "/" + input).toLocal8Bit();
        QVERIFY(::unlink(path.constData()) == 0);
        QVERIFY(::symlink("gone.zek", path.constData()) == 0);
        const workspace::Snapshot before = workspace::take(folder.toStdString());

        const Run run = runTool(folder, {}, {});

        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.line, QStringLiteral("skillwright-script: %1: File not found.").arg(input));
        QVERIFY(workspace::take(folder.toStdString()) == before); // the old script kept
    }
}

// A refused folder ends with exit code 2 rather than the 1 of a failed file, and the message names
// both the path as given and the link in it. The second row shows that links as such are not
// forbidden.
void HostileFiles::workingFolderThroughALink_data()
{
    QTest::addColumn<uid_t>("linkOwner");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");
    QTest::newRow("another user's link: refused, nothing written")
        << uid_t(65534) << 2
        << "skillwright-script: cannot change to directory 'shared/ws': File access denied. "
           "The link 'ws' belongs to another user and was not followed.";
    QTest::newRow("the caller's own link: followed") << uid_t(0) << 0 << "";
}

// -C through a link in a sticky folder others may write, to root's own workspace: the folder is
// entered by the same walk as every file, not by the kernel's chdir.
void HostileFiles::workingFolderThroughALink()
{
    QFETCH(uid_t, linkOwner);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    const QString folder = base_ + "/workdir-" + QString::number(linkOwner);
    writeSampleFor(folder + "/private", false);
    const auto at = [&](const QString& name) { return (folder + "/" + name).toLocal8Bit(); };
    QVERIFY(::chmod(at("private").constData(), 0700) == 0);
    QVERIFY(QDir().mkpath(folder + "/shared"));
    QVERIFY(::chmod(at("shared").constData(), 01777) == 0);
    // The target is found relative to "shared", so it is the private workspace beside it. Only the
    // owner of the link differs between the rows.
    QVERIFY(::symlink("../private", at("shared/ws").constData()) == 0);
    QVERIFY(::lchown(at("shared/ws").constData(), linkOwner, linkOwner) == 0);
    const workspace::Snapshot before = workspace::take((folder + "/private").toStdString());

    const Run run = runTool(folder, {}, {"-C", "shared/ws"});

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.line, line);
    const bool written = workspace::take((folder + "/private").toStdString()) != before;
    // One comparison serves both rows: a refused link must leave the workspace as it was, and a
    // followed one must have changed it by writing the script.
    QCOMPARE(written, exitCode == 0);
}

// The new script is already in place when these calls fail. A folder that cannot be synced still
// counts as a failure with exit code 1, while a lost owner or attribute is only reported and the
// run ends with 0.
void HostileFiles::failuresAfterTheWriteAreSaid_data()
{
    QTest::addColumn<QString>("inject");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");
    // The first fsync is the new file's, the second the folder's, after the rename.
    QTest::newRow("the folder's sync fails")
        << "fsync:error=EIO:when=2" << 1
        << "skillwright-script: roravad_tmp.txt was written, but the folder could not be synced: "
           "I/O error 1117.";
    QTest::newRow("the owner cannot be given back")
        << "fchown:error=EIO:when=1" << 0
        << "skillwright-script: roravad_tmp.txt was written, but its owner and group could not "
           "be kept: I/O error 1117.";
    QTest::newRow("an extended attribute cannot be copied")
        << "fsetxattr:error=EIO:when=1" << 0
        << "skillwright-script: roravad_tmp.txt was written, but its ACL entries or extended "
           "attributes could not be kept: I/O error 1117.";
}

void HostileFiles::failuresAfterTheWriteAreSaid()
{
    QFETCH(QString, inject);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("strace is not installed");
    const QString folder = base_ + "/after-" + inject.section(u':', 0, 0);
    writeSampleFor(folder, false);
    const QByteArray script = (folder + "/roravad_tmp.txt").toLocal8Bit();
    workspace::put(script.toStdString(), "old script\r\n");
    // The old script needs a foreign owner and an attribute of its own, so that the tool has
    // something to carry over to the new file. Otherwise the calls that are to fail might never be
    // made.
    QVERIFY(::chown(script.constData(), 65534, 65534) == 0);
    if (::setxattr(script.constData(), "user.note", "kept", 4, 0) != 0)
        QSKIP("this file system keeps no extended attributes");
    // "fsync:error=EIO:when=2" gives "fsync". strace wants this name for its trace filter as well
    // as at the head of the inject rule.
    const QString call = inject.section(u':', 0, 0);

    const Run run = runTool(folder,
                            {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                             "inject=" + inject, "--"},
                            {});

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.line, line);
    // The new script is in place in every case: that is what the line says.
    const std::string now = workspace::take(folder.toStdString())["roravad_tmp.txt"];
    QVERIFY(now.find("Archer") != std::string::npos);
    QVERIFY(noTemporaries(folder));
}

namespace {

// The process strace started: the one the signal is meant for.
pid_t tracedChild(pid_t tracer)
{
    // The kernel lists the child processes here, separated by spaces, and arg() fills both places
    // marked %1. An unreadable or empty list gives 0, which ends the walk in
    // signalDuringInPlaceWriteWaits.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(tracer));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<pid_t>(children.readAll().trimmed().split(' ').value(0).toInt());
}

} // namespace

// Sends SIGTERM while the output is being overwritten in place and expects the write to be
// finished before the signal takes effect. It starts the process itself, because runTool returns
// only after the end of the run.
void HostileFiles::signalDuringInPlaceWriteWaits()
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("strace is not installed");
    const QString folder = base_ + "/inplace-signal";
    writeSampleFor(folder, true);
    // The saver's own file in a folder that takes no new file from it, longer than the new script,
    // so a write cut short would leave the new bytes followed by the old file's tail.
    const QString locked = folder + "/locked";
    QVERIFY(QDir().mkpath(locked));
    // One chunk, so the old bytes are set aside by the first pwrite and the new ones written by
    // the second.
    const std::string old(60000, 'o');
    const QString output = locked + "/script.txt";
    workspace::put(output.toStdString(), old);
    QVERIFY(::chown(output.toLocal8Bit().constData(), 65534, 65534) == 0);
    // As in inPlaceFallbackKeepsOldBytes, the closed folder forces the tool to write into the
    // existing file.
    QVERIFY(::chmod(locked.toLocal8Bit().constData(), 0555) == 0);

    // The new bytes are written, then the run waits two seconds before it cuts the file's tail.
    QProcess process;
    process.setWorkingDirectory(folder);
    // delay_exit is in microseconds, so the second pwrite64 does its work and then returns two
    // seconds late.
    process.start(QStringLiteral("strace"),
                  QStringList{"-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64", "-e",
                              "inject=pwrite64:delay_exit=2000000:when=2"} +
                      AsNobody + QStringList{QStringLiteral(SKILLWRIGHT_SCRIPT), "-o", output});
    QVERIFY(process.waitForStarted());
    // One second is meant to fall inside that delay, after the new bytes are in and before the old
    // tail is cut off.
    QThread::msleep(1000);
    pid_t tool = 0;
    // The walk starts at strace and goes from child to child; the last process that has no child
    // is the tool. If strace had no child yet, the tool would be strace itself, which the check
    // below rejects.
    for (pid_t next = static_cast<pid_t>(process.processId()); next != 0; next = tracedChild(next))
        tool = next; // setpriv executes the tool in its own process
    QVERIFY(tool != 0 && tool != process.processId());
    QVERIFY(::kill(tool, SIGTERM) == 0);
    QVERIFY(process.waitForFinished(20000));

    const std::string now = workspace::take(locked.toStdString())["script.txt"];
    // Looks for 101 letters "o" in a row. The old file has 60000 of them, so a tail that was not
    // cut off would show up here, while the new script has no such run.
    QVERIFY2(now.find('o' + std::string(100, 'o')) == std::string::npos, "the file is torn");
    QVERIFY(now.find("Archer") != std::string::npos);
    // Signal 0 is not delivered and only asks whether the process exists. A failure is wanted: the
    // tool held the signal back during the write but must still have ended.
    QVERIFY2(::kill(tool, 0) != 0, "the run went on after the signal");
}

void HostileFiles::outputIsStandardOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("/dev/stdout") << "/dev/stdout";
    QTest::newRow("/proc/self/fd/1") << "/proc/self/fd/1";
    QTest::newRow("the file's own name") << "log";
}

// `{ echo before; skillwright-script -o /dev/stdout; echo after; } >> log`: the script goes into
// the file the shell opened, where the shell would write next, so neither line is lost and the
// file stays the same file.
void HostileFiles::outputIsStandardOutput()
{
    QFETCH(QString, output);
    const QString folder = base_ + "/stdout-" + QString(output).replace(u'/', u'-');
    writeSampleFor(folder + "/ws", false);
    QVERIFY(runTool(folder + "/ws", {}, {}).exitCode == 0);
    const std::string script = workspace::take((folder + "/ws").toStdString())["roravad_tmp.txt"];
    const QString log = folder + "/log";
    workspace::put(log.toStdString(), "");
    struct stat logBefore
    {
    };
    QVERIFY(::stat(log.toLocal8Bit().constData(), &logBefore) == 0);

    QProcess shell;
    shell.setWorkingDirectory(folder);
    shell.start("bash", {"-c", "{ echo before; \"$0\" -C ws -o \"$1\"; echo \"after $?\"; } >> log",
                         SKILLWRIGHT_SCRIPT, output});
    QVERIFY(shell.waitForFinished(30000));

    QCOMPARE(shell.readAllStandardError(), QByteArray());
    struct stat logAfter
    {
    };
    QVERIFY(::stat(log.toLocal8Bit().constData(), &logAfter) == 0);
    QCOMPARE(logAfter.st_ino, logBefore.st_ino);
    QVERIFY(workspace::take(folder.toStdString())["log"] == "before\n" + script + "after 0\n");
    QVERIFY(noTemporaries(folder));
}

void HostileFiles::failedLocksLeaveNoTemporary_data()
{
    QTest::addColumn<QString>("inject");
    QTest::addColumn<QString>("line");
    // A file system without locks (some network ones): the save stops with the lock's own error.
    QTest::newRow("every lock fails, no locks") << "flock:error=ENOLCK"
                                                << "roravad_tmp.txt: I/O error 10037.";
    QTest::newRow("the first lock fails") << "flock:error=ENOLCK:when=1"
                                          << "roravad_tmp.txt: I/O error 10037.";
    QTest::newRow("every lock fails, not supported") << "flock:error=EOPNOTSUPP"
                                                     << "roravad_tmp.txt: I/O error 10095.";
}

// A temporary that cannot be locked could not be told from a killed run's by the next save's
// cleanup: it goes at once, and the save says what failed, never "file exists".
void HostileFiles::failedLocksLeaveNoTemporary()
{
    QFETCH(QString, inject);
    QFETCH(QString, line);
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("strace is not installed");
    static int round = 0;
    const QString folder = base_ + "/lock-" + QString::number(++round);
    writeSampleFor(folder, false);
    workspace::put((folder + "/roravad_tmp.txt").toStdString(), "old script\r\n");
    const workspace::Snapshot before = workspace::take(folder.toStdString());

    for (int run = 0; run < 3; ++run) {
        const Run failed = runTool(folder,
                                   {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=flock",
                                    "-e", "inject=" + inject, "--"},
                                   {});
        QCOMPARE(failed.exitCode, 1);
        QCOMPARE(failed.line, "skillwright-script: " + line);
    }

    QVERIFY(workspace::take(folder.toStdString()) == before);
}

namespace {

// Whether `process` waits in renameat now (strace holds it at the call's entry).
bool waitsInRename(pid_t process)
{
    QFile call(QStringLiteral("/proc/%1/syscall").arg(process));
    return process > 0 && call.open(QIODevice::ReadOnly) &&
           call.readAll().startsWith(QByteArray::number(SYS_renameat) + ' ');
}

bool allSucceed(std::vector<std::unique_ptr<QProcess>>& runs)
{
    bool succeeded = true;
    for (auto& run : runs)
        succeeded = run->waitForFinished(60000) && run->exitStatus() == QProcess::NormalExit &&
                    run->exitCode() == 0 && succeeded;
    return succeeded;
}

} // namespace

// Twenty saves of one script at once, three times: every one succeeds, none takes another's
// finished temporary for a killed run's, and the script is whole.
void HostileFiles::parallelSavesAllSucceed()
{
    const QString folder = base_ + "/parallel";
    writeSampleFor(folder, false);
    QVERIFY(runTool(folder, {}, {}).exitCode == 0);
    const workspace::Snapshot expected = workspace::take(folder.toStdString());
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 20; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setWorkingDirectory(folder);
            runs.back()->start(SKILLWRIGHT_SCRIPT, QStringList());
        }
        QVERIFY2(allSucceed(runs), qPrintable(QString("round %1").arg(round)));
    }
    QVERIFY(workspace::take(folder.toStdString()) == expected);
}

// One save held at its rename while another runs: the second's cleanup finds the first's
// temporary locked, though its bytes are all written, and leaves it; both succeed.
void HostileFiles::saveHeldAtTheRenameKeepsItsTemporary()
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("strace is not installed");
    const QString folder = base_ + "/held-at-rename";
    writeSampleFor(folder, false);
    QVERIFY(runTool(folder, {}, {}).exitCode == 0);
    const workspace::Snapshot expected = workspace::take(folder.toStdString());
    QProcess held;
    held.setWorkingDirectory(folder);
    leaveLeaksToRunsWithoutStrace(held);
    held.start("strace", {"-f", "-qq", "-o", "/dev/null", "-e", "trace=renameat", "-e",
                          "inject=renameat:delay_enter=3000000", "--", SKILLWRIGHT_SCRIPT});
    QVERIFY(held.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(waitsInRename(tracedChild(held.processId())), 10000);
    QVERIFY(!noTemporaries(folder));

    const Run second = runTool(folder, {}, {});

    QVERIFY(held.waitForFinished(30000));
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(held.readAllStandardError(), QByteArray());
    QCOMPARE(held.exitCode(), 0);
    QVERIFY(workspace::take(folder.toStdString()) == expected);
}

QTEST_GUILESS_MAIN(HostileFiles)
#include "tst_hostile_files.moc"
