// What a save finds where it writes, and what a load finds where it reads: links, device nodes,
// FIFOs, sockets, protected files, the old file's owner, mode, ACL and attributes, leftovers of
// killed runs. Runs as root; the cases where permission bits matter run this executable again as
// an unprivileged user.
#include "FakeUserInterface.h"
#include "FaultRun.h"
#include "TempWorkspace.h"
#include "TestTypes.h"
#include "core/ClassFiles.h"
#include "core/IoError.h"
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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

std::string outcomeOf(const std::function<void()>& action)
{
    try {
        action();
        return "ok";
    } catch (const EInOutError& error) {
        return "error " + std::to_string(error.ErrorCode) + " " + error.what();
    }
}

std::string saveLine(const std::string& path, SafeWriter::Target target)
{
    return outcomeOf([&] {
        SafeWriter out(path, target);
        out.writeLine("line");
        out.commit();
    });
}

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
        person.answerPrompt("Bard");
        ClassEditor editor(params, person);
        for (const auto command : {&ClassEditor::startUp, &ClassEditor::addClass,
                                   &ClassEditor::saveSkillNames, &ClassEditor::deleteAllClasses})
            editor.run(command);
        outcome = person.log().join(u'|').toStdString();
    } else {
        return 3;
    }
    std::printf("%s\n", outcome.c_str());
    return 0;
}

mode_t typeOf(const char* path)
{
    struct stat info
    {
    };
    return ::lstat(path, &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

bool makeSocket(const char* path, int& fd)
{
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
    return fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// Makes `kind` at "node" in the current folder; `reader` gets a FIFO's reading end.
bool makeNode(const QString& kind, int& reader)
{
    if (kind == "char device")
        return ::mknod("node", S_IFCHR | 0666, makedev(1, 3)) == 0; // what /dev/null is
    if (kind == "link to a char device")
        return ::mknod("null", S_IFCHR | 0666, makedev(1, 3)) == 0 &&
               ::symlink("null", "node") == 0;
    if (kind == "block device")
        return ::mknod("node", S_IFBLK | 0600, makedev(7, 0)) == 0;
    if (kind.startsWith("FIFO")) {
        if (::mkfifo("node", 0666) != 0)
            return false;
        if (kind == "FIFO with a reader")
            reader = ::open("node", O_RDONLY | O_NONBLOCK);
        return true;
    }
    if (kind == "socket")
        return makeSocket("node", reader);
    if (kind == "folder")
        return ::mkdir("node", 0755) == 0;
    if (kind == "link to a pipe of this process") {
        // As /dev/stdout is when the output goes to a pipe: the link names "pipe:[...]".
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK) != 0)
            return false;
        reader = ends[0];
        const std::string link = "/proc/self/fd/" + std::to_string(ends[1]);
        return ::symlink(link.c_str(), "node") == 0;
    }
    if (kind == "link loop")
        return ::symlink("node", "node") == 0;
    return false;
}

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

pid_t deadProcess()
{
    for (pid_t pid = 30000; pid > 1000; --pid)
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return pid;
    return 0;
}

void requireRoot()
{
    if (::geteuid() != 0)
        QSKIP("needs root (device nodes, owners, another user)");
}

// The temporary folder of a test, opened to the unprivileged user.
void openToEveryone(const TempWorkspace& ws)
{
    QVERIFY(::chmod(ws.path().toLocal8Bit().constData(), 0777) == 0);
}

} // namespace

class TestWriteTargets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linksAreFollowed_data();
    void linksAreFollowed();
    void otherKindsOfFile_data();
    void otherKindsOfFile();
    void metadataIsKept();
    void protectionsAreHonoured_data();
    void protectionsAreHonoured();
    void groupIsKeptForAMember();
    void unreadableInputs_data();
    void unreadableInputs();
    void unreadableListIsNeverRewritten_data();
    void unreadableListIsNeverRewritten();
    void leftoversOfDeadRunsGo();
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
    QTest::newRow("absolute") << QStringList{"Classi.zek>@/sub/real.zek"} << "sub/real.zek" << true;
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
    const QStringList before = ws.entries();

    classfiles::saveClassList({"Bard"});

    QCOMPARE(typeOf("Classi.zek"), mode_t(S_IFLNK));
    QCOMPARE(ws.read(target.toStdString()), Bytes("Bard\r\n"));
    QCOMPARE(ws.entries(), before);
    QCOMPARE(QDir(QStringLiteral("sub"))
                 .entryList(QDir::Files | QDir::Hidden | QDir::System)
                 .filter(".tmp"),
             QStringList());
}

void TestWriteTargets::otherKindsOfFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("namedByUser");
    QTest::addColumn<QString>("outcome");
    const QString denied = "error 5 File access denied.";
    for (const char* kind : {"char device", "link to a char device", "FIFO with a reader",
                             "FIFO without a reader", "socket", "block device", "folder"})
        QTest::addRow("data file, %s", kind) << kind << false << denied;
    QTest::newRow("output, char device") << "char device" << true << "ok";
    QTest::newRow("output, link to a char device") << "link to a char device" << true << "ok";
    QTest::newRow("output, FIFO with a reader") << "FIFO with a reader" << true << "ok";
    QTest::newRow("output, link to a pipe of this process")
        << "link to a pipe of this process" << true << "ok";
    // Nobody reads: an error at once, never a frozen program.
    QTest::newRow("output, FIFO without a reader")
        << "FIFO without a reader" << true << "error 10006 I/O error 10006.";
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
    const mode_t type = typeOf("node");
    const QStringList before = ws.entries();

    const auto target =
        namedByUser ? SafeWriter::Target::NamedByUser : SafeWriter::Target::DataFile;
    QCOMPARE(QString::fromStdString(saveLine("node", target)), outcome);

    QCOMPARE(typeOf("node"), type);
    if (kind == "link to a char device")
        QCOMPARE(typeOf("null"), mode_t(S_IFCHR));
    QCOMPARE(ws.entries(), before);
    if (kind == "FIFO with a reader" || kind == "link to a pipe of this process") {
        char got[16] = {};
        const ssize_t size = ::read(reader, got, sizeof got);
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
    QVERIFY(::chown("Classi.zek", 4242, 12345) == 0);
    QVERIFY(::chmod("Classi.zek", 0640) == 0);
    if (::setxattr("Classi.zek", "user.note", "kept", 4, 0) != 0)
        QSKIP("this file system keeps no extended attributes");
    if (!runTool({"setfacl", "-m", "u:4343:rw", "Classi.zek"}))
        QSKIP("setfacl is missing or ACLs are off here");
    struct stat before
    {
    };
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
    QTest::addColumn<QString>("protection");
    QTest::newRow("immutable") << "+i";
    QTest::newRow("append-only") << "+a";
    QTest::newRow("read-only for the saver, another's file") << "0444";
    QTest::newRow("no rights for the saver, another's file") << "0000";
}

void TestWriteTargets::protectionsAreHonoured()
{
    QFETCH(QString, protection);
    TempWorkspace ws;
    openToEveryone(ws);
    ws.write("Classi.zek", "Mage\r\n");
    const bool attribute = protection.startsWith(u'+');
    ChildResult child;
    std::string outcome;
    if (attribute) {
        if (!runTool({"chattr", protection, "Classi.zek"}))
            QSKIP("chattr is not supported on this file system");
        outcome = outcomeOf([] { classfiles::saveClassList({"Bard"}); });
        QVERIFY(runTool({"chattr", "-ia", "Classi.zek"}));
    } else {
        QVERIFY(::chmod("Classi.zek", protection.toUInt(nullptr, 8)) == 0);
        child = runSelfThrough(asNobody(), QStringLiteral("save-class-list"), ws.path());
        QVERIFY(child.started);
        outcome = child.out.trimmed().toStdString();
    }
    QCOMPARE(outcome, std::string("error 5 File access denied."));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Mage\r\n"));
    QCOMPARE(ws.entries(), QStringList{"Classi.zek"});
}

void TestWriteTargets::groupIsKeptForAMember()
{
    TempWorkspace ws;
    openToEveryone(ws);
    ws.write("Classi.zek", "Mage\r\n");
    QVERIFY(::chown("Classi.zek", 4242, 12345) == 0);
    QVERIFY(::chmod("Classi.zek", 0664) == 0);

    const ChildResult child =
        runSelfThrough(asNobody({"12345"}), QStringLiteral("save-class-list"), ws.path());

    QCOMPARE(child.out.trimmed(), QByteArray("ok"));
    struct stat after
    {
    };
    QVERIFY(::stat("Classi.zek", &after) == 0);
    QCOMPARE(after.st_gid, gid_t(12345)); // the team keeps its access
    QCOMPARE(after.st_uid, uid_t(65534)); // only root gives a file away
    QCOMPARE(after.st_mode & 07777, mode_t(0664));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\n"));
}

void TestWriteTargets::unreadableInputs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("outcome");
    const QString denied = "error 5 File access denied.";
    for (const char* kind :
         {"char device", "link to a char device", "FIFO without a reader", "socket", "folder"})
        QTest::newRow(kind) << kind << denied;
    QTest::newRow("no read permission") << "0200" << denied;
    QTest::newRow("missing: a new workspace") << "missing"
                                              << "missing";
    QTest::newRow("dangling link: a new workspace") << "dangling"
                                                    << "missing";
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
        got = runSelfThrough(asNobody(), QStringLiteral("load-class-list"), ws.path())
                  .out.trimmed()
                  .toStdString();
    } else {
        if (kind == "dangling")
            QVERIFY(::symlink("gone.zek", "Classi.zek") == 0);
        else if (kind != "missing")
            QVERIFY(makeNode(kind, reader) && ::rename("node", "Classi.zek") == 0);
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
    QVERIFY(::chmod(qPrintable(unreadable), 0200) == 0);
    const Bytes unreadableBytes = ws.read(unreadable.toStdString());
    const QStringList before = ws.entries();

    const ChildResult child =
        runSelfThrough(asNobody(), QStringLiteral("editor-after-unreadable"), ws.path());

    QCOMPARE(QString::fromUtf8(child.out.trimmed()), log);
    QCOMPARE(ws.entries(), before);
    QCOMPARE(ws.read(unreadable.toStdString()), unreadableBytes);
    QCOMPARE(ws.read("Classi.zek"), Bytes("Archer\r\nMage\r\n"));
}

void TestWriteTargets::leftoversOfDeadRunsGo()
{
    TempWorkspace ws;
    const pid_t dead = deadProcess();
    QVERIFY(dead != 0);
    const std::string deadTemp = "Classi.zek." + std::to_string(dead) + "-1a2b-0.tmp";
    const std::string liveTemp = "Classi.zek.1-1a2b-0.tmp"; // init always runs
    const std::string otherFile = "Other.zek." + std::to_string(dead) + "-1a2b-0.tmp";
    const std::string lookAlike = "Classi.zek." + std::to_string(dead) + "-1a2b-0.tmp.keep";
    for (const std::string& name : {deadTemp, liveTemp, otherFile, lookAlike})
        ws.write(name, "partial");

    classfiles::saveClassList({"Bard"});

    QVERIFY(!ws.exists(deadTemp));
    for (const std::string& name : {liveTemp, otherFile, lookAlike})
        QVERIFY2(ws.exists(name), name.c_str());
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\n"));
}

int main(int argc, char** argv)
{
    if (const char* operation = childOperation())
        return childMain(operation);
    QCoreApplication app(argc, argv);
    TestWriteTargets test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_writetargets.moc"
