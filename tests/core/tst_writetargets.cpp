// What a save finds where it writes, and what a load finds where it reads: links, device nodes,
// FIFOs, sockets, protected files, the old file's owner, mode, ACL and attributes, leftovers of
// killed runs. Runs as root; the cases where permission bits matter run this executable again as
// an unprivileged user.
#include "FakeUserInterface.h"
#include "FaultRun.h"
#include "TempWorkspace.h"
#include "TestTypes.h"
#include "WaitingWriter.h"
#include "core/ClassFiles.h"
#include "core/FolderLock.h"
#include "core/InputFile.h"
#include "core/IoError.h"
#include "core/PathWalk.h"
#include "core/SafeWriter.h"
#include "model/ClassEditor.h"
#include "model/DialogParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Folds success and failure into one line of text, such as "ok" or "error 5 File access denied.",
// so that a result from this process and one printed by a child can be compared alike. Only
// EInOutError is turned into text; another exception passes through to the caller.
std::string outcomeOf(const std::function<void()>& action)
{
    try {
        action();
        return "ok";
    } catch (const EInOutError& error) {
        return "error " + std::to_string(error.ErrorCode) + " " + error.what();
    }
}

// Opening, writing and committing all happen inside the action, so a refusal at whichever stage
// ends up in the returned text. A save that works leaves "line\r\n" at the target.
std::string saveLine(const std::string& path, SafeWriter::Target target)
{
    return outcomeOf([&] {
        SafeWriter out(path, target);
        out.writeLine("line");
        out.commit();
    });
}

// Tells three endings apart: "loaded 2" for a list with two names, "missing" when the loader
// returns false, and the error text when it throws. The result text is filled in only if the load
// returned, hence the choice at the end.
std::string loadList()
{
    std::string result;
    const std::string outcome = outcomeOf([&] {
        std::vector<Bytes> names;
        const bool found = classfiles::loadClassList(names);
        result = found ? "loaded " + std::to_string(names.size()) : "missing";
    });
    return outcome == "ok" ? result : outcome;
}

// Runs in a child started as another user.
int childMain(const std::string& operation)
{
    std::string outcome;
    if (operation == "save-class-list") {
        outcome = outcomeOf([] { classfiles::saveClassList({"Bard"}); });
    } else if (operation == "load-class-list") {
        outcome = loadList();
    } else if (operation == "editor-after-unreadable") {
        // Start-up, then every command that would write the list or the names.
        DialogParams params;
        FakeUserInterface person;
        // Gives addClass a name to go on with if it should get as far as prompting. The expected
        // logs then show whether it stopped before that.
        person.answerPrompt("Bard");
        ClassEditor editor(params, person);
        for (const auto command : {&ClassEditor::startUp, &ClassEditor::addClass,
                                   &ClassEditor::saveSkillNames, &ClassEditor::deleteAllClasses})
            editor.run(command);
        // The parent compares a single printed line, so the log entries are joined with "|".
        outcome = person.log().join(u'|').toStdString();
    } else {
        // An unknown operation prints nothing and exits with 3, so the parent's comparison with an
        // expected line fails instead of passing by accident.
        return 3;
    }
    std::printf("%s\n", outcome.c_str());
    return 0;
}

// Uses lstat, so a link is reported as a link and not as what it points to. The result 0 stands
// for a name that cannot be looked up, which lets callers test both "still the same kind" and
// "gone".
mode_t typeOf(const char* path)
{
    struct stat info
    {
    };
    return ::lstat(path, &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Binding is what creates the socket's name in the folder. The descriptor goes out through fd even
// when bind fails, and the caller closes it; the name in the folder outlives that.
bool makeSocket(const char* path, int& fd)
{
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array, and snprintf cuts to its size and ends it with a zero.
    // Callers pass a name relative to the current folder, so the length of the temporary folder's
    // path does not matter.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
    return fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// Makes `kind` at "node" in the current folder; `reader` gets a FIFO's reading end.
bool makeNode(const QString& kind, int& reader)
{
    // Making device nodes takes root, one reason why the whole class is skipped for other users.
    if (kind == "char device")
        return ::mknod("node", S_IFCHR | 0666, makedev(1, 3)) == 0; // what /dev/null is
    if (kind == "link to a char device")
        return ::mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0 &&
               ::symlink("null", "node") == 0;
    if (kind == "block device")
        return ::mknod("node", S_IFBLK | 0600, makedev(7, 0)) == 0;
    // The prefix matches both FIFO kinds. Without a reader, the descriptor keeps the caller's -1,
    // which tells it that there is nothing to read from or close.
    if (kind.startsWith("FIFO")) {
        if (::mkfifo("node", 0666) != 0)
            return false;
        // Without O_NONBLOCK, opening the reading end would wait for a writer that comes only
        // later, and the test would hang here.
        if (kind == "FIFO with a reader")
            reader = ::open("node", O_RDONLY | O_NONBLOCK);
        return true;
    }
    // The socket's own descriptor travels in reader, only so that the caller closes it at the end.
    if (kind == "socket")
        return makeSocket("node", reader);
    if (kind == "folder")
        return ::mkdir("node", 0755) == 0;
    if (kind == "link to a pipe of this process") {
        // As /dev/stdout is when the output goes to a pipe: the link names "pipe:[...]".
        int ends[2];
        // Non-blocking ends let the test read an empty pipe without waiting, although this process
        // still holds the writing end.
        if (::pipe2(ends, O_NONBLOCK) != 0)
            return false;
        reader = ends[0];
        // The link leads through the number of the writing end, so that descriptor has to stay
        // open while the link is in use; only the reading end is handed out.
        const std::string link = "/proc/self/fd/" + std::to_string(ends[1]);
        return ::symlink(link.c_str(), "node") == 0;
    }
    if (kind == "link loop")
        return ::symlink("node", "node") == 0;
    // A misspelt kind ends here, and the caller's QVERIFY reports it.
    return false;
}

// True only if the tool started, ended by itself within ten seconds and returned 0. A tool that is
// not installed gives false as well, which callers use to skip where the system lacks support.
bool runTool(const QStringList& arguments)
{
    QProcess process;
    process.start(arguments.front(), arguments.mid(1));
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

std::string attribute(const char* path, const char* name)
{
    char value[256];
    const ssize_t size = ::getxattr(path, name, value, sizeof value);
    return size < 0 ? std::string("<none>") : std::string(value, static_cast<std::size_t>(size));
}

// Signal 0 sends nothing and only asks whether the process exists. Just ESRCH means that there is
// none; EPERM would mean a live process of another user. If the whole range is taken, the result
// is 0.
pid_t deadProcess()
{
    for (pid_t pid = 30000; pid > 1000; --pid)
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return pid;
    return 0;
}

// QSKIP returns from this helper alone. Called from initTestCase it still covers the whole class,
// since Qt runs no test function after a skipped initTestCase.
void requireRoot()
{
    if (::geteuid() != 0)
        QSKIP("needs root (device nodes, owners, another user)");
}

// The temporary folder of a test, opened to the unprivileged user.
void openToEveryone(const TempWorkspace& ws)
{
    // The sticky bit is left out on purpose: the unprivileged user may then rename over or remove
    // a file it does not own, so whatever is refused in such a folder is refused because of the
    // file itself.
    QVERIFY(::chmod(ws.path().toLocal8Bit().constData(), 0777) == 0);
}

} // namespace

// Each test sets up a scene in its own temporary workspace, runs a save or a load there, and then
// compares the outcome text, the bytes and usually the folder listing, so that a leftover
// temporary shows up too. Relative names work because the workspace is the current folder. Root
// passes ordinary permission bits, so cases that depend on them go through a child running as
// "nobody", while the parent prepares the files and inspects them afterwards.
class TestWriteTargets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linksAreFollowed_data();
    void linksAreFollowed();
    void linksOfOtherUsersAreJudged_data();
    void linksOfOtherUsersAreJudged();
    void setIdBitsAreNeverKept();
    void protectedRegularFileIsRefusedAtOnce();
    void otherKindsOfFile_data();
    void otherKindsOfFile();
    void metadataIsKept();
    void protectionsAreHonoured_data();
    void protectionsAreHonoured();
    void anotherUsersFileKeepsItsOwnership_data();
    void anotherUsersFileKeepsItsOwnership();
    void unreadableInputs_data();
    void unreadableInputs();
    void unreadableListIsNeverRewritten_data();
    void unreadableListIsNeverRewritten();
    void onlyDeadTemporariesOfOursGo_data();
    void onlyDeadTemporariesOfOursGo();
    void fifosOfOtherUsersAreJudged_data();
    void fifosOfOtherUsersAreJudged();
    void trailingSlashNamesNoFile_data();
    void trailingSlashNamesNoFile();
    void readsNeverOpenAFifo();
    void folderLockNeverOpensAFifo();
};

void TestWriteTargets::initTestCase()
{
    requireRoot();
}

void TestWriteTargets::linksAreFollowed_data()
{
    QTest::addColumn<QStringList>("links"); // "name>target" in order of creation
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("relative") << QStringList{"Classi.zek>real.zek"} << "real.zek" << true;
    QTest::newRow("into a subfolder")
        << QStringList{"Classi.zek>sub/real.zek"} << "sub/real.zek" << true;
    // The "@" is replaced by the workspace's path, which is not known while the table is built.
    QTest::newRow("absolute") << QStringList{"Classi.zek>@/sub/real.zek"} << "sub/real.zek" << true;
    // "sub/hop" points to "real.zek", which must resolve to "sub/real.zek". Resolved against the
    // current folder it would name a new file beside "Classi.zek", and the listing would no longer
    // match.
    QTest::newRow("chain, the second relative to its own folder")
        << QStringList{"sub/hop>real.zek", "Classi.zek>sub/hop"} << "sub/real.zek" << true;
    QTest::newRow("dangling: the target is created")
        << QStringList{"Classi.zek>sub/new.zek"} << "sub/new.zek" << false;
}

void TestWriteTargets::linksAreFollowed()
{
    QFETCH(QStringList, links);
    QFETCH(QString, target);
    QFETCH(bool, targetExists);
    TempWorkspace ws;
    QVERIFY(QDir().mkdir(QStringLiteral("sub")));
    if (targetExists)
        ws.write(target.toStdString(), "Old\r\n");
    for (const QString& link : links) {
        const QStringList parts = link.split(u'>');
        QString pointsAt = parts[1];
        pointsAt.replace(QStringLiteral("@"), ws.path());
        QVERIFY(::symlink(pointsAt.toLocal8Bit().constData(), parts[0].toLocal8Bit().constData()) ==
                0);
    }
    // Listed once the links are in place, so that the comparison after the save shows only what
    // the save itself added or removed at the top level.
    const QStringList before = ws.entries();

    classfiles::saveClassList({"Bard"});

    // The link must still be a link: a plain rename onto "Classi.zek" would have put a regular
    // file in its place and left the real target with the old text.
    QCOMPARE(typeOf("Classi.zek"), mode_t(S_IFLNK));
    QCOMPARE(ws.read(target.toStdString()), Bytes("Bard\r\n"));
    QCOMPARE(ws.entries(), before);
    // The temporary belongs beside the real target, so the subfolder is searched for leftovers
    // separately. Hidden and System make the listing include names that it would leave out by
    // default.
    QCOMPARE(QDir(QStringLiteral("sub"))
                 .entryList(QDir::Files | QDir::Hidden | QDir::System)
                 .filter(".tmp"),
             QStringList());
}

// Together the rows spell out one rule: a link is followed if it belongs to the caller or to the
// folder's owner, or if nobody but the owner may write in the folder. Group write access counts as
// shared, as the 2775 row shows.
void TestWriteTargets::linksOfOtherUsersAreJudged_data()
{
    QTest::addColumn<QString>("folderMode"); // the shared folder's mode and owner: "1777 0"
    QTest::addColumn<QString>("link"); // the link's name in it, and its owner: "Classi.zek 65534"
    QTest::addColumn<QString>("pointsAt");
    QTest::addColumn<QString>("path"); // what the save and the load are told
    QTest::addColumn<bool>("followed");
    const QString secret = "../private/secret";
    QTest::newRow("sticky world-writable folder, another user's link")
        << "1777 0"
        << "Classi.zek 65534" << secret << "shared/Classi.zek" << false;
    QTest::newRow("world-writable folder, another user's link")
        << "0777 0"
        << "Classi.zek 65534" << secret << "shared/Classi.zek" << false;
    QTest::newRow("group-shared folder, a teammate's link")
        << "2775 0"
        << "Classi.zek 65534" << secret << "shared/Classi.zek" << false;
    QTest::newRow("sticky folder, a dangling link of another user") << "1777 0"
                                                                    << "Classi.zek 65534"
                                                                    << "../private/new"
                                                                    << "shared/Classi.zek" << false;
    // The judged link is a folder in the middle of the path, not the last name, so the rule has to
    // hold for each step of the walk.
    QTest::newRow("sticky folder, another user's link to a folder on the way")
        << "1777 0"
        << "sub 65534"
        << "../private"
        << "shared/sub/secret" << false;
    QTest::newRow("sticky folder, the caller's own link")
        << "1777 0"
        << "Classi.zek 0" << secret << "shared/Classi.zek" << true;
    // The saver here is root, so the link belongs to someone else; it is followed because whoever
    // owns the folder could change its contents anyway.
    QTest::newRow("sticky folder of 4242, a link of 4242")
        << "1777 4242"
        << "Classi.zek 4242" << secret << "shared/Classi.zek" << true;
    QTest::newRow("folder only its owner may write, another user's link")
        << "0755 0"
        << "Classi.zek 65534" << secret << "shared/Classi.zek" << true;
}

void TestWriteTargets::linksOfOtherUsersAreJudged()
{
    QFETCH(QString, folderMode);
    QFETCH(QString, link);
    QFETCH(QString, pointsAt);
    QFETCH(QString, path);
    QFETCH(bool, followed);
    TempWorkspace ws;
    QVERIFY(QDir().mkdir("shared") && QDir().mkdir("private"));
    // These modes keep other users out but do not stop root, who runs both the load and the save.
    // A refusal below can therefore come only from judging the link.
    QVERIFY(::chmod("private", 0700) == 0);
    ws.write("private/secret", "root only\r\n");
    QVERIFY(::chmod("private/secret", 0600) == 0);
    const std::string linkPath = "shared/" + link.section(u' ', 0, 0).toStdString();
    QVERIFY(::symlink(pointsAt.toLocal8Bit().constData(), linkPath.c_str()) == 0);
    // lchown changes the owner of the link itself; chown would go through to the secret file, or
    // fail on the dangling link.
    QVERIFY(::lchown(linkPath.c_str(), link.section(u' ', 1).toUInt(), 65534) == 0);
    QVERIFY(::chown("shared", folderMode.section(u' ', 1).toUInt(), 0) == 0);
    // The text is read as octal: "1777" gives the sticky bit plus all permissions for everyone.
    QVERIFY(::chmod("shared", folderMode.section(u' ', 0, 0).toUInt(nullptr, 8)) == 0);
    const std::string target = path.toStdString();
    const std::string denied = "error 5 File access denied.";

    // The load comes first because a save that is followed rewrites the very file that the load
    // opens.
    const std::string load = outcomeOf([&] { InputFile::open(target).close(); });
    const std::string save = saveLine(target, SafeWriter::Target::NamedByUser);

    const bool dangling = pointsAt.endsWith("new");
    QCOMPARE(load, followed ? std::string("ok") : denied);
    QCOMPARE(save, followed ? std::string("ok") : denied);
    QCOMPARE(typeOf(linkPath.c_str()), mode_t(S_IFLNK));
    // Following the dangling link would have created this file in a folder that the link's owner
    // cannot enter.
    QCOMPARE(ws.exists("private/new"), false);
    if (!dangling)
        QCOMPARE(ws.read("private/secret"), Bytes(followed ? "line\r\n" : "root only\r\n"));
    // Nothing was made beside the link: no temporary file either.
    QCOMPARE(QDir("shared").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                      QDir::System),
             QStringList{link.section(u' ', 0, 0)});
}

void TestWriteTargets::setIdBitsAreNeverKept()
{
    TempWorkspace ws;
    openToEveryone(ws);
    // Replaced by root: the mode stays but for the set-id bits.
    ws.write("replaced", "old");
    // 06755 is set-user-id and set-group-id on top of 0755; the saved file must come out as plain
    // 0755.
    QVERIFY(::chmod("replaced", 06755) == 0);
    QCOMPARE(saveLine("replaced", SafeWriter::Target::DataFile), std::string("ok"));
    // Written in place by a group member who is not the owner, as the kernel would clear them.
    ws.write("Classi.zek", "Mage\r\n");
    // The owner is changed before the mode, since Linux clears the set-id bits of an executable
    // file when its owner changes, even for root. In the other order the save would have nothing
    // left to clear.
    QVERIFY(::chown("Classi.zek", 4242, 12345) == 0);
    QVERIFY(::chmod("Classi.zek", 06775) == 0);
    // The child gets its write access from group 12345 through the group bits of 0775. It cannot
    // give a new file to user 4242, so the old file is rewritten and its owner must still be 4242
    // afterwards.
    const ChildResult child =
        runSelfThrough(asNobody({"12345"}), QStringLiteral("save-class-list"), ws.path());
    QCOMPARE(child.out.trimmed(), QByteArray("ok"));

    struct stat replaced
    {
    };
    struct stat inPlace
    {
    };
    QVERIFY(::stat("replaced", &replaced) == 0 && ::stat("Classi.zek", &inPlace) == 0);
    QCOMPARE(replaced.st_mode & 07777, mode_t(0755));
    QCOMPARE(inPlace.st_mode & 07777, mode_t(0775));
    QCOMPARE(inPlace.st_uid, uid_t(4242));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\n"));
}

void TestWriteTargets::protectedRegularFileIsRefusedAtOnce()
{
    // Another user's file that everyone may write, in a sticky folder anyone may write.
    TempWorkspace ws;
    // The sticky bit stops "nobody" from renaming over or removing root's or 4242's files,
    // although anyone may add new ones.
    QVERIFY(::chmod(ws.path().toLocal8Bit().constData(), 01777) == 0);
    ws.write("Classi.zek", "Mage\r\n");
    QVERIFY(::chown("Classi.zek", 4242, 4242) == 0);
    // Mode 0666 on its own would let the child write the file in place, so the refusal expected
    // below rests on who owns the file and on the kind of folder it is in.
    QVERIFY(::chmod("Classi.zek", 0666) == 0);
    struct stat before
    {
    };
    // Taken once the file is set up, because creating it changed the folder's time as well. A
    // temporary made and removed again would leave the listing as it was but not this time.
    QVERIFY(::stat(".", &before) == 0);

    const ChildResult child =
        runSelfThrough(asNobody(), QStringLiteral("save-class-list"), ws.path());

    QCOMPARE(child.out.trimmed(), QByteArray("error 5 File access denied."));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Mage\r\n"));
    struct stat after
    {
    };
    QVERIFY(::stat(".", &after) == 0);
    // No temporary was ever made: the folder itself was not changed.
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

void TestWriteTargets::otherKindsOfFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("namedByUser");
    QTest::addColumn<QString>("outcome");
    const QString denied = "error 5 File access denied.";
    // A data file may go only to a regular file, so each of these kinds is refused, even those
    // that accept output when the user names them.
    for (const char* kind : {"char device", "link to a char device", "FIFO with a reader",
                             "FIFO without a reader", "socket", "block device", "folder"})
        QTest::addRow("data file, %s", kind) << kind << false << denied;
    // A target named by the user may be a stream that takes bytes without being replaced: a
    // character device, a FIFO that is being read, or a pipe.
    QTest::newRow("output, char device") << "char device" << true << "ok";
    QTest::newRow("output, link to a char device") << "link to a char device" << true << "ok";
    QTest::newRow("output, FIFO with a reader") << "FIFO with a reader" << true << "ok";
    QTest::newRow("output, link to a pipe of this process")
        << "link to a pipe of this process" << true << "ok";
    // Nobody reads: an error at once, never a frozen program.
    QTest::newRow("output, FIFO without a reader")
        << "FIFO without a reader" << true << "error 10006 I/O error 10006.";
    // These three are refused even when the user names them.
    QTest::newRow("output, socket") << "socket" << true << denied;
    QTest::newRow("output, block device") << "block device" << true << denied;
    QTest::newRow("output, folder") << "folder" << true << denied;
    // A link to itself: refused as the system names the loop, the link left in place.
    QTest::newRow("data file, a link loop")
        << "link loop" << false << "error 10040 I/O error 10040.";
}

void TestWriteTargets::otherKindsOfFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, namedByUser);
    QFETCH(QString, outcome);
    TempWorkspace ws;
    int reader = -1;
    QVERIFY2(makeNode(kind, reader), qPrintable(kind));
    // Taken with lstat, so for the link kinds it is the link that has to survive, not only what it
    // leads to.
    const mode_t type = typeOf("node");
    const QStringList before = ws.entries();

    const auto target =
        namedByUser ? SafeWriter::Target::NamedByUser : SafeWriter::Target::DataFile;
    QCOMPARE(QString::fromStdString(saveLine("node", target)), outcome);

    // Renaming a finished temporary onto the name would have turned the node into a regular file.
    QCOMPARE(typeOf("node"), type);
    if (kind == "link to a char device")
        QCOMPARE(typeOf("null"), mode_t(S_IFCHR));
    QCOMPARE(ws.entries(), before);
    // "ok" alone does not show where the text went, so the reading end has to deliver it. For the
    // refused data file it must deliver nothing.
    if (kind == "FIFO with a reader" || kind == "link to a pipe of this process") {
        char got[16] = {};
        const ssize_t size = ::read(reader, got, sizeof got);
        // read returns -1 on failure, for instance when a pipe is empty and not yet closed; max
        // turns that into a length of 0 and so an empty text.
        QCOMPARE(QByteArray(got, int(std::max<ssize_t>(size, 0))),
                 QByteArray(namedByUser ? "line\r\n" : ""));
    }
    if (reader >= 0)
        ::close(reader);
}

void TestWriteTargets::metadataIsKept()
{
    TempWorkspace ws;
    ws.write("Classi.zek", "Mage\r\n");
    // Neither number is the saver's own, so a replacement that merely took the identity of the
    // running process would show in the checks below.
    QVERIFY(::chown("Classi.zek", 4242, 12345) == 0);
    QVERIFY(::chmod("Classi.zek", 0640) == 0);
    // The value is stored with its length 4 and without a closing zero, which is why the later
    // comparison with "kept" fits exactly.
    if (::setxattr("Classi.zek", "user.note", "kept", 4, 0) != 0)
        QSKIP("this file system keeps no extended attributes");
    if (!runTool({"setfacl", "-m", "u:4343:rw", "Classi.zek"}))
        QSKIP("setfacl is missing or ACLs are off here");
    struct stat before
    {
    };
    // Taken after setfacl, because the new entry changes the mode: with rw for user 4343 the ACL's
    // mask becomes rw, and stat shows it in the group bits, so 0640 reads as 0660.
    QVERIFY(::stat("Classi.zek", &before) == 0);
    const std::string acl = attribute("Classi.zek", "system.posix_acl_access");
    QVERIFY(acl != "<none>");

    classfiles::saveClassList({"Bard"});

    struct stat after
    {
    };
    QVERIFY(::stat("Classi.zek", &after) == 0);
    QVERIFY(after.st_ino != before.st_ino); // replaced, not written over
    QCOMPARE(after.st_uid, uid_t(4242));
    QCOMPARE(after.st_gid, gid_t(12345));
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(attribute("Classi.zek", "user.note"), std::string("kept"));
    QCOMPARE(attribute("Classi.zek", "system.posix_acl_access"), acl);
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\n"));
}

void TestWriteTargets::protectionsAreHonoured_data()
{
    // A leading "+" is a chattr flag that is tried as root in this process; digits are an octal
    // mode that is tried by the unprivileged child.
    QTest::addColumn<QString>("protection");
    // Immutable and append-only hold for root as well, so these rows need no other user.
    QTest::newRow("immutable") << "+i";
    QTest::newRow("append-only") << "+a";
    // The file belongs to root and lies in a folder that the child may write. A rename could
    // replace it in spite of its mode, so the save has to respect the file's own permissions.
    QTest::newRow("read-only for the saver, another's file") << "0444";
    QTest::newRow("no rights for the saver, another's file") << "0000";
}

void TestWriteTargets::protectionsAreHonoured()
{
    QFETCH(QString, protection);
    TempWorkspace ws;
    openToEveryone(ws);
    ws.write("Classi.zek", "Mage\r\n");
    // Within this function the name hides the helper attribute(), which is not needed here.
    const bool attribute = protection.startsWith(u'+');
    ChildResult child;
    std::string outcome;
    if (attribute) {
        if (!runTool({"chattr", protection, "Classi.zek"}))
            QSKIP("chattr is not supported on this file system");
        outcome = outcomeOf([] { classfiles::saveClassList({"Bard"}); });
        // The flags come off before the first comparison: a failing check returns at once, and the
        // workspace could not delete a file that is still immutable.
        QVERIFY(runTool({"chattr", "-ia", "Classi.zek"}));
    } else {
        QVERIFY(::chmod("Classi.zek", protection.toUInt(nullptr, 8)) == 0);
        child = runSelfThrough(asNobody(), QStringLiteral("save-class-list"), ws.path());
        // Tells a child that could not be started from one that ran and gave an unexpected answer.
        QVERIFY(child.started);
        outcome = child.out.trimmed().toStdString();
    }
    QCOMPARE(outcome, std::string("error 5 File access denied."));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Mage\r\n"));
    // A refusal must not leave a temporary beside the file either.
    QCOMPARE(ws.entries(), QStringList{"Classi.zek"});
}

void TestWriteTargets::anotherUsersFileKeepsItsOwnership_data()
{
    // The saver is "nobody", a member of group 12345, in a folder it may write.
    QTest::addColumn<int>("folderGroup"); // -1: the folder keeps its group
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("withAcl");
    QTest::addColumn<bool>("replaced");
    // Neither the owner nor root: a new file could not keep the owner, so the old one is written
    // in place and keeps owner, group, mode and ACL entries (its owner can still read it).
    QTest::newRow("another user's file, written in place")
        << 12345 << 02775 << 4242 << 0600 << true << false;
    // The owner and a member of the file's group: replaced, and the team keeps its access.
    QTest::newRow("the saver's own file, replaced with its group")
        << -1 << 0777 << 65534 << 0664 << false << true;
}

void TestWriteTargets::anotherUsersFileKeepsItsOwnership()
{
    QFETCH(int, folderGroup);
    QFETCH(int, folderMode);
    QFETCH(int, owner);
    QFETCH(int, mode);
    QFETCH(bool, withAcl);
    QFETCH(bool, replaced);
    TempWorkspace ws;
    const QByteArray folder = ws.path().toLocal8Bit();
    // In the first row the folder gets group 12345 with mode 02775, so the child can write there
    // only through its membership of that group.
    if (folderGroup >= 0)
        QVERIFY(::chown(folder.constData(), 0, gid_t(folderGroup)) == 0);
    QVERIFY(::chmod(folder.constData(), mode_t(folderMode)) == 0);
    ws.write("Classi.zek", "Mage\r\n");
    QVERIFY(::chown("Classi.zek", uid_t(owner), 12345) == 0);
    QVERIFY(::chmod("Classi.zek", mode_t(mode)) == 0);
    // The ACL goes on after chmod, which would otherwise rewrite its mask. In the first row the
    // file is 0600 and belongs to 4242, so this entry is the child's only right to write it.
    if (withAcl && !runTool({"setfacl", "-m", "u:65534:rw", "Classi.zek"}))
        QSKIP("setfacl is missing or ACLs are off here");
    const std::string acl = withAcl ? attribute("Classi.zek", "system.posix_acl_access") : "";
    struct stat before
    {
    };
    QVERIFY(::stat("Classi.zek", &before) == 0);

    const ChildResult child =
        runSelfThrough(asNobody({"12345"}), QStringLiteral("save-class-list"), ws.path());

    QCOMPARE(child.out.trimmed(), QByteArray("ok"));
    struct stat after
    {
    };
    QVERIFY(::stat("Classi.zek", &after) == 0);
    // The inode number tells the two ways apart: a rename brings in a new inode, writing in place
    // keeps the old one.
    QCOMPARE(after.st_ino != before.st_ino, replaced);
    QCOMPARE(after.st_uid, uid_t(owner));
    // The child's membership of 12345 lets it, as the file's owner, pass that group on to a new
    // file. Without that step the replacement would carry a group of the folder or the process.
    QCOMPARE(after.st_gid, gid_t(12345));
    QCOMPARE(after.st_mode & 07777,
             before.st_mode & 07777); // with an ACL, its mask in the group bits
    if (withAcl)
        QCOMPARE(attribute("Classi.zek", "system.posix_acl_access"), acl);
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\n"));
    QCOMPARE(ws.entries(), QStringList{"Classi.zek"});
}

void TestWriteTargets::unreadableInputs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("outcome");
    const QString denied = "error 5 File access denied.";
    for (const char* kind :
         {"char device", "link to a char device", "FIFO without a reader", "socket", "folder"})
        QTest::newRow(kind) << kind << denied;
    // The kind is used as an octal mode here. Root can read a 0200 file, so this row goes through
    // the child.
    QTest::newRow("no read permission") << "0200" << denied;
    // A missing list is an ordinary start and gives no error, unlike the dangling link below.
    QTest::newRow("missing: a new workspace") << "missing"
                                              << "missing";
    // A link that leads nowhere says a file was meant to be there.
    QTest::newRow("dangling link") << "dangling"
                                   << "error 2 File not found.";
}

void TestWriteTargets::unreadableInputs()
{
    QFETCH(QString, kind);
    QFETCH(QString, outcome);
    TempWorkspace ws;
    openToEveryone(ws);
    std::string got;
    int reader = -1;
    if (kind == "0200") {
        ws.write("Classi.zek", "Mage\r\n");
        QVERIFY(::chmod("Classi.zek", 0200) == 0);
        // The file is still root's, so for "nobody" the last digit of 0200 decides, and it grants
        // nothing.
        got = runSelfThrough(asNobody(), QStringLiteral("load-class-list"), ws.path())
                  .out.trimmed()
                  .toStdString();
    } else {
        if (kind == "dangling")
            QVERIFY(::symlink("gone.zek", "Classi.zek") == 0);
        else if (kind != "missing")
            QVERIFY(makeNode(kind, reader) && ::rename("node", "Classi.zek") == 0);
        // Read as root, whom permission bits do not stop, so "denied" here comes from the kind of
        // file.
        got = loadList();
    }
    QCOMPARE(QString::fromStdString(got), outcome);
    if (reader >= 0)
        ::close(reader);
}

void TestWriteTargets::unreadableListIsNeverRewritten_data()
{
    QTest::addColumn<QString>("unreadable");
    QTest::addColumn<QString>("log");
    // Start-up fails; no command that would write the list (or the names) writes anything or
    // asks anything first.
    const QString denied = "error: File access denied.";
    // Saving the skill names, readable here, works.
    QTest::newRow("class list") << "Classi.zek" << QStringList{denied, denied, denied}.join(u'|');
    // One entry for each of the four commands in childMain. In the row above, saving the skill
    // names succeeds silently, which leaves three.
    QTest::newRow("skill names, so the list was never read")
        << "SkillsName.zek" << QStringList{denied, denied, denied, denied}.join(u'|');
}

void TestWriteTargets::unreadableListIsNeverRewritten()
{
    QFETCH(QString, unreadable);
    QFETCH(QString, log);
    TempWorkspace ws;
    openToEveryone(ws);
    ws.write("Classi.zek", "Archer\r\nMage\r\n");
    ws.write("SkillsName.zek", "Sword\r\n");
    // Writable but not readable: only the load guard stops a rewrite.
    for (const char* name : {"Classi.zek", "SkillsName.zek"})
        QVERIFY(::chown(name, 65534, 65534) == 0);
    // The owner keeps the write bit and loses the read bit, so the child could overwrite the file
    // but cannot read it.
    QVERIFY(::chmod(qPrintable(unreadable), 0200) == 0);
    // Root reads the bytes in spite of the mode, to compare them after the child has run.
    const Bytes unreadableBytes = ws.read(unreadable.toStdString());
    const QStringList before = ws.entries();

    const ChildResult child =
        runSelfThrough(asNobody(), QStringLiteral("editor-after-unreadable"), ws.path());

    QCOMPARE(QString::fromUtf8(child.out.trimmed()), log);
    QCOMPARE(ws.entries(), before);
    QCOMPARE(ws.read(unreadable.toStdString()), unreadableBytes);
    // In the skill names row the class list itself is readable, yet it too must stay as it was,
    // since start-up failed before the list was known.
    QCOMPARE(ws.read("Classi.zek"), Bytes("Archer\r\nMage\r\n"));
}

void TestWriteTargets::onlyDeadTemporariesOfOursGo_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind"); // how the entry is made
    QTest::addColumn<bool>("removed");
    const QString dead = QString::number(deadProcess());
    // The shape to recognise is the target's name, a process id, a lower-case hexadecimal number
    // and a counter, as in "Classi.zek.4000000-0-0.tmp".
    const QString ours = "Classi.zek." + dead + "-1a2b-0.tmp";
    QTest::newRow("ours, unlocked: a killed run's") << ours << "file" << true;
    QTest::newRow("ours, high process id of another namespace") << "Classi.zek.4000000-0-0.tmp"
                                                                << "file" << true;
    // A live save holds its lock, whatever the process id in the name says.
    QTest::newRow("ours, locked by a live save") << ours << "locked" << false;
    QTest::newRow("another user's") << "Classi.zek.4000000-0-0.tmp"
                                    << "other user" << false;
    // The link is left alone although its name fits, so a matching name is not enough without a
    // regular file behind it.
    QTest::newRow("a link with our name") << ours << "link" << false;
    QTest::newRow("another file's") << "Other.zek." + dead + "-1a2b-0.tmp"
                                    << "file" << false;
    QTest::newRow("more after the pattern") << ours + ".keep"
                                            << "file" << false;
    // A blank, a plus sign, "0x", a leading zero or an upper-case digit would all get through a
    // lenient number parser. The match has to be on the exact spelling, or files of somebody else
    // would be deleted.
    for (const char* lookAlike : {"Classi.zek. 4000000-0-0.tmp", "Classi.zek.+4000000-0x0-+0.tmp",
                                  "Classi.zek.4000000- 0-0.tmp", "Classi.zek.04000000-0-0.tmp",
                                  "Classi.zek.4000000-1A-0.tmp"})
        QTest::addRow("look-alike \"%s\"", lookAlike) << lookAlike << "file" << false;
    // As long as a name may be, but not the cut our own names get.
    const QString padded = "C.4000000-" + QString(NAME_MAX - 17, u'0') + "1-0.tmp";
    // The length works out as 10 characters before the zeros, 255 - 17 = 238 zeros and 7
    // characters after them, together 255.
    QTest::newRow("a 255-byte name of another file") << padded << "file" << false;
}

void TestWriteTargets::onlyDeadTemporariesOfOursGo()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    TempWorkspace ws;
    // In a sticky folder root can still delete anybody's file, so the entry of another user has to
    // be spared by the save's own check.
    QVERIFY(::chmod(ws.path().toLocal8Bit().constData(), 01777) == 0);
    const std::string name = entry.toStdString();
    int held = -1;
    if (kind == "link") {
        ws.write("elsewhere", "kept");
        QVERIFY(::symlink("elsewhere", name.c_str()) == 0);
    } else {
        ws.write(name, "partial");
    }
    if (kind == "other user")
        QVERIFY(::chown(name.c_str(), 65534, 65534) == 0);
    if (kind == "locked") {
        // flock belongs to the opened file and not to the process. The save opens the entry for
        // itself and so runs into this lock, although both are in the same process; read access is
        // enough to take it.
        held = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    }

    classfiles::saveClassList({"Bard"});

    // typeOf does not follow links, so the link row checks the link's own name and not the file
    // "elsewhere".
    QCOMPARE(typeOf(name.c_str()) == 0, removed);
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\n"));
    // Closing releases the lock, so it waits until the save has run and the entry has been
    // checked.
    if (held >= 0)
        ::close(held);
}

void TestWriteTargets::fifosOfOtherUsersAreJudged_data()
{
    QTest::addColumn<QString>("folderMode"); // the shared folder's mode and owner: "1777 0"
    // The ids in the rows carry a "u" because uid_t is unsigned and the streamed type must equal
    // the column's.
    QTest::addColumn<uid_t>("fifoOwner");
    QTest::addColumn<bool>("written");
    QTest::newRow("sticky world-writable folder, another user's FIFO")
        << "1777 0" << 65534u << false;
    QTest::newRow("world-writable folder, another user's FIFO") << "0777 0" << 65534u << false;
    QTest::newRow("group-shared folder, a teammate's FIFO") << "2775 0" << 65534u << false;
    QTest::newRow("sticky folder, the caller's own FIFO") << "1777 0" << 0u << true;
    // As with links, the FIFO of the folder's owner is accepted although it is not the saver's.
    QTest::newRow("sticky folder of 4242, a FIFO of 4242") << "1777 4242" << 4242u << true;
    QTest::newRow("folder only its owner may write, another user's FIFO")
        << "0755 0" << 65534u << true;
}

// The kernel's protected-FIFO rule, whatever the sysctl says: another user's FIFO in a folder
// others may change could be read by anyone, so a save never writes into it.
void TestWriteTargets::fifosOfOtherUsersAreJudged()
{
    QFETCH(QString, folderMode);
    QFETCH(uid_t, fifoOwner);
    QFETCH(bool, written);
    TempWorkspace ws;
    QVERIFY(QDir().mkdir("shared"));
    QVERIFY(::mkfifo("shared/out", 0666) == 0);
    // The reader is there before the save, so that a refusal cannot come from a FIFO that nobody
    // reads. O_NONBLOCK lets this open return without a writer and keeps the later read from
    // waiting.
    const int reader = ::open("shared/out", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    QVERIFY(::chown("shared/out", fifoOwner, 65534) == 0);
    QVERIFY(::chown("shared", folderMode.section(u' ', 1).toUInt(), 0) == 0);
    QVERIFY(::chmod("shared", folderMode.section(u' ', 0, 0).toUInt(nullptr, 8)) == 0);

    const std::string outcome = saveLine("shared/out", SafeWriter::Target::NamedByUser);

    char got[16] = {};
    const ssize_t size = ::read(reader, got, sizeof got);
    ::close(reader);
    // Outcome and received bytes are checked together: a refusal that came after the text had
    // already gone out would pass the first check and fail the second.
    QCOMPARE(outcome, std::string(written ? "ok" : "error 5 File access denied."));
    QCOMPARE(QByteArray(got, int(std::max<ssize_t>(size, 0))),
             QByteArray(written ? "line\r\n" : ""));
    // Even a successful save must leave the FIFO a FIFO and not replace it with a file.
    QCOMPARE(typeOf("shared/out"), mode_t(S_IFIFO));
}

void TestWriteTargets::trailingSlashNamesNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("outcome");
    // What the name without its slash is decides the error: an existing file, link to a file or
    // FIFO gives 3, while a folder or a name not there gives 10021.
    const QString notAFolder = "error 3 Invalid filename.";
    const QString isAFolder = "error 10021 I/O error 10021.";
    QTest::newRow("a file") << "plain/" << notAFolder;
    QTest::newRow("a link to a file") << "link/" << notAFolder;
    QTest::newRow("a FIFO") << "fifo/" << notAFolder;
    // The slash asks for a folder, so the save must not create a file called "newdir" instead.
    QTest::newRow("a name not there") << "newdir/" << isAFolder;
    QTest::newRow("a folder") << "folder/" << isAFolder;
    QTest::newRow("a folder, two slashes") << "folder//" << isAFolder;
}

// "plain/" means a folder: the file "plain" is neither replaced nor made, as a shell's
// redirection to it fails.
void TestWriteTargets::trailingSlashNamesNoFile()
{
    QFETCH(QString, name);
    QFETCH(QString, outcome);
    TempWorkspace ws;
    ws.write("plain", "old\r\n");
    QVERIFY(::symlink("plain", "link") == 0 && ::mkfifo("fifo", 0600) == 0 &&
            ::mkdir("folder", 0755) == 0);
    const QStringList before = ws.entries();

    // Both kinds of target run in the same workspace, one after the other, so whatever the first
    // left behind would still show in the listing below.
    for (const auto target : {SafeWriter::Target::NamedByUser, SafeWriter::Target::DataFile})
        QCOMPARE(QString::fromStdString(saveLine(name.toStdString(), target)), outcome);

    QCOMPARE(ws.entries(), before);
    QCOMPARE(ws.read("plain"), Bytes("old\r\n"));
    // The folder is looked into as well, since a temporary made inside it would not appear among
    // the top-level names.
    QCOMPARE(QDir("folder").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), true);
}

// In a folder others may change, a FIFO put in place of an input after the name was looked at is
// refused without being opened: a writer that waits for a reader on it is never let through.
void TestWriteTargets::readsNeverOpenAFifo()
{
    TempWorkspace ws;
    openToEveryone(ws); // where another user could make the swap
    ws.write("Classi.zek", "Bard\r\n");
    // The walk notes what the name is while it is still a regular file; the swap below falls
    // between this look and the opening.
    const WalkedPath walked = WalkedPath::walk("Classi.zek", "Classi.zek");
    QVERIFY(walked.exists());
    // The FIFO is made under another name and renamed over the input, so the name exists at every
    // moment and changes its kind in one step.
    QVERIFY(::mkfifo("swapped", 0666) == 0 && ::rename("swapped", "Classi.zek") == 0);
    const WaitingWriter writer("Classi.zek");
    // Without a writer that is really waiting, the last check would hold even if the FIFO had been
    // opened.
    QVERIFY(writer.waiting());

    // O_NONBLOCK keeps a wrong opening from hanging, but it would still release the writer, so the
    // refusal has to come before the opening.
    QCOMPARE(walked.openRegular(O_RDONLY | O_NONBLOCK), -1);
    QCOMPARE(errno, EACCES);
    QVERIFY(!writer.letThrough());
}

// Another user's FIFO under the window lock's name: the window looks, finds no plain file, and
// opens nothing a waiting writer could take for a reader.
void TestWriteTargets::folderLockNeverOpensAFifo()
{
    TempWorkspace ws;
    // Put there before a FolderLock exists, so that the lock finds the name already taken by
    // something other than its own file.
    QVERIFY(::mkfifo(FolderLockFileName, 0666) == 0 && ::chown(FolderLockFileName, 65534, 0) == 0);
    const WaitingWriter writer(FolderLockFileName);
    QVERIFY(writer.waiting());

    // An entry that is not a plain file must not count as a lock held by another window.
    QVERIFY(!FolderLock(".").heldElsewhere());
    QVERIFY(!writer.letThrough());
}

// Written by hand because the unprivileged child is this same executable. The operation is looked
// up before anything of Qt Test starts; otherwise the child would run the whole test class instead
// of its one task. Its exit code is what childMain returns.
int main(int argc, char** argv)
{
    if (const char* operation = childOperation())
        return childMain(operation);
    QCoreApplication app(argc, argv);
    TestWriteTargets test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_writetargets.moc"
