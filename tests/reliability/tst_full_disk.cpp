// Saves on a really full file system: a small tmpfs (256 KiB, room for the sample) filled to every
// level in turn. A save that reports success must have written everything; one that fails must say
// "Disk full." and leave the old files whole and no temporary file behind.
#include "FakeUserInterface.h"
#include "Workspace.h"
#include "core/IoError.h"
#include "model/ClassEditor.h"
#include "model/DialogParams.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/statvfs.h>

namespace {

// The first element of `arguments` is the program and the rest are its arguments, so the same
// helper mounts and unmounts. A program that can't be started, runs past ten seconds, dies from a
// signal or exits with a nonzero code gives false.
bool runMount(const QStringList& arguments)
{
    QProcess mount;
    mount.start(arguments.front(), arguments.mid(1));
    return mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit &&
           mount.exitCode() == 0;
}

// Measures the file system of the current folder, so the caller must already have entered the
// mount. The -1 on failure makes the size in `fillLeaving` negative, and then no filler is
// written.
long long freeBytes()
{
    struct statvfs info
    {
    };
    if (::statvfs(".", &info) != 0)
        return -1;
    return static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_bsize);
}

// Writes a filler file until only about `keep` bytes stay free (the file system counts pages).
void fillLeaving(long long keep)
{
    // An earlier filler would count as used space, so it goes before the free space is measured.
    QFile::remove(QStringLiteral("filler"));
    // With 4 KiB pages, 200704 bytes free and `keep` 2048, the size is 198656: 48 full chunks and
    // one of 2048 bytes. That last half page occupies a whole one, so nothing stays free.
    const long long size = freeBytes() - keep;
    if (size <= 0)
        return;
    QFile filler(QStringLiteral("filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray chunk(4096, 'f');
    for (long long done = 0; done < size; done += chunk.size())
        if (filler.write(chunk.constData(), std::min<long long>(chunk.size(), size - done)) < 0)
            break;
    filler.close();
}

// The commands under test, each on an editor started in the current folder.
void runCommand(const QString& command, ClassEditor& editor)
{
    editor.run(&ClassEditor::startUp);
    editor.run(&ClassEditor::selectFirstClass);
    if (command == "save-skill-names") {
        // Long names make the saved data outgrow the sample, so that low fill levels have no room
        // for it.
        for (SheetRow& row : editor.sheet())
            row.name = std::string(300, 'n');
        editor.run(&ClassEditor::saveSkillNames);
    } else if (command == "save-class") {
        // 24000 bytes need about six 4 KiB pages, more than the tightest fill levels leave.
        editor.fields()[FieldOther3] = std::string(24000, 'o');
        editor.run(&ClassEditor::saveClass);
    } else {
        editor.run(&ClassEditor::scriptAllClasses);
    }
}

// Takes its own copy, so the caller's snapshot keeps the entry. Without this the filler would
// count as a file that is neither old nor complete.
workspace::Snapshot withoutFiller(workspace::Snapshot files)
{
    files.erase("filler");
    return files;
}

} // namespace

class FullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void saveAtEveryFillLevel_data();
    void saveAtEveryFillLevel();
    void cleanupTestCase();

private:
    QTemporaryDir root_;
    QString mountPoint_;
    // Stays false when the mount was refused, which tells `cleanupTestCase` that there is nothing
    // to unmount.
    bool mounted_ = false;
    QString previous_;
};

void FullDisk::initTestCase()
{
    QVERIFY(root_.isValid());
    mountPoint_ = root_.path() + "/small";
    QVERIFY(QDir().mkpath(mountPoint_));
    mounted_ = runMount({"mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", mountPoint_});
    if (!mounted_)
        QSKIP("mounting a small tmpfs is not permitted here");
    previous_ = QDir::currentPath();
}

void FullDisk::cleanupTestCase()
{
    if (!mounted_)
        return;
    // A process whose working folder lies inside a mount keeps it busy, so the test steps out
    // before `umount`.
    QDir::setCurrent(previous_);
    QVERIFY(runMount({"umount", mountPoint_}));
}

void FullDisk::saveAtEveryFillLevel_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("save-skill-names") << QStringLiteral("save-skill-names");
    QTest::newRow("save-class") << QStringLiteral("save-class");
    QTest::newRow("script-all") << QStringLiteral("script-all");
}

void FullDisk::saveAtEveryFillLevel()
{
    QFETCH(QString, command);
    QVERIFY(QDir::setCurrent(mountPoint_));
    // The rows share one mount, so files left by the row before would take up room and appear in
    // the snapshots.
    for (const auto& [name, bytes] : workspace::take())
        QFile::remove(QString::fromStdString(name));

    // The complete result, with room to spare.
    workspace::writeSample();
    const workspace::Snapshot before = workspace::take();
    {
        // This run without a filler gives the reference: it must raise no error, and what it
        // leaves is what every later successful save has to match.
        DialogParams params;
        FakeUserInterface person;
        ClassEditor editor(params, person);
        runCommand(command, editor);
        QVERIFY(person.errorCodes.empty());
    }
    const workspace::Snapshot complete = workspace::take();
    QVERIFY(complete != before);

    // From no room at all to room for every changed file twice over.
    long long written = 0;
    // A changed file counts with its whole new size, not just its growth.
    for (const auto& [name, bytes] : complete)
        if (!before.count(name) || before.at(name) != bytes)
            written += static_cast<long long>(bytes.size());
    int succeeded = 0;
    int refused = 0;
    // If `written` were 24500, the limit would be 57192 and `keep` would run from 0 to 55296,
    // which makes 28 levels.
    for (long long keep = 0; keep <= 2 * written + 8192; keep += 2048) {
        for (const auto& [name, bytes] : workspace::take())
            QFile::remove(QString::fromStdString(name));
        // The sample goes in before the filler, which then takes only what is left; the other way
        // round the sample itself might not fit.
        workspace::writeSample();
        fillLeaving(keep);

        DialogParams params;
        FakeUserInterface person;
        ClassEditor editor(params, person);
        runCommand(command, editor);
        const workspace::Snapshot now = withoutFiller(workspace::take());
        for (const auto& [name, bytes] : now) {
            QVERIFY2(!workspace::isTemporaryName(name), name.c_str());
            // `count` guards `at`, which throws for a missing name. Old and new files may stand
            // side by side after a refused save, but each one must match one of the two snapshots
            // byte for byte.
            const bool whole = (before.count(name) && bytes == before.at(name)) ||
                               (complete.count(name) && bytes == complete.at(name));
            QVERIFY2(whole, qPrintable(QStringLiteral("%1 cut short with %2 bytes free")
                                           .arg(QString::fromStdString(name))
                                           .arg(keep)));
        }
        if (person.errorCodes.empty()) {
            // Comparing the whole snapshots also catches a file that is missing or still old,
            // which the check of single files lets through.
            QVERIFY2(now == complete, "a save reported success without writing everything");
            ++succeeded;
        } else {
            QCOMPARE(person.errorCodes.size(), std::size_t(1));
            QCOMPARE(ioErrorMessage(person.errorCodes.front()), std::string("Disk full."));
            ++refused;
        }
    }
    // Each command must meet both outcomes, or the sweep of fill levels missed the point where
    // saves begin to fit.
    QVERIFY2(refused > 0, "the file system never filled up: the test proves nothing");
    QVERIFY2(succeeded > 0, "no save fitted: the test proves nothing");
    std::printf("%s on a full 256 KiB tmpfs: %d fill levels refused with \"Disk full.\", %d "
                "complete, 0 cut short\n",
                qPrintable(command), refused, succeeded);
}

QTEST_GUILESS_MAIN(FullDisk)
#include "tst_full_disk.moc"
