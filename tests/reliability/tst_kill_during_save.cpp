// Kills a process in the middle of its saves, again and again: every data file must be whole,
// either its old content or one of the new ones, never a mix or a cut-short file.
#include "Workspace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <set>

namespace {

int rounds(int shortCount, int longCount)
{
    return qEnvironmentVariableIntValue("SKILLWRIGHT_RELIABILITY_LONG") != 0 ? longCount
                                                                             : shortCount;
}

workspace::Snapshot runIn(const QString& folder, const QString& program, const QStringList& args)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, args);
    process.waitForFinished(60000);
    return workspace::take(folder.toStdString());
}

// How long a complete run takes, in microseconds: kills are spread over that time.
int runTime(const QString& folder, const QString& program, const QStringList& args)
{
    QElapsedTimer timer;
    timer.start();
    runIn(folder, program, args);
    return static_cast<int>(timer.nsecsElapsed() / 1000);
}

void writeSampleIn(const QString& folder)
{
    QDir().mkpath(folder);
    const QString back = QDir::currentPath();
    QDir::setCurrent(folder);
    workspace::writeSample();
    QDir::setCurrent(back);
}

// Removes the temporary files a killed save leaves and returns how many there were.
int sweepTemporaries(const QString& folder)
{
    int count = 0;
    for (const auto& [name, bytes] : workspace::take(folder.toStdString())) {
        if (workspace::isTemporaryName(name)) {
            QFile::remove(folder + "/" + QString::fromStdString(name));
            ++count;
        }
    }
    return count;
}

} // namespace

class KillDuringSave : public QObject
{
    Q_OBJECT

private slots:
    void editorSavesKilled();
    void scriptToolKilled();
};

void KillDuringSave::editorSavesKilled()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString driver = QStringLiteral(RELIABILITY_DRIVER);
    const QString work = root.path() + "/work";
    writeSampleIn(work);
    writeSampleIn(root.path() + "/a");
    writeSampleIn(root.path() + "/b");
    // The three states each file may be in: as written by the sample, or saved as A or B.
    const workspace::Snapshot old = workspace::take(work.toStdString());
    const workspace::Snapshot a = runIn(root.path() + "/a", driver, {"save-once", "A"});
    const workspace::Snapshot b = runIn(root.path() + "/b", driver, {"save-once", "B"});
    QVERIFY(a != old && b != old && a != b);
    QCOMPARE(a.size(), old.size());

    const int span = runTime(root.path() + "/a", driver, {"save-loop", "4"});
    const int kills = rounds(300, 3000);
    int changed = 0;
    int leftovers = 0;
    workspace::Snapshot previous = old;
    for (int round = 0; round < kills; ++round) {
        QProcess saver;
        saver.setWorkingDirectory(work);
        saver.start(driver, {"save-loop"});
        QVERIFY(saver.waitForStarted());
        // Kills land after start-up, however slow a busy machine makes it.
        QVERIFY(saver.waitForReadyRead(60000));
        QThread::usleep(QRandomGenerator::global()->bounded(span));
        saver.kill();
        QVERIFY(saver.waitForFinished());
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        leftovers += sweepTemporaries(work);
        const workspace::Snapshot now = workspace::take(work.toStdString());
        QCOMPARE(now.size(), old.size());
        for (const auto& [name, bytes] : now) {
            const bool whole = bytes == old.at(name) || bytes == a.at(name) || bytes == b.at(name);
            QVERIFY2(whole, qPrintable(QStringLiteral("round %1: %2 is torn (%3 bytes)")
                                           .arg(round)
                                           .arg(QString::fromStdString(name))
                                           .arg(bytes.size())));
        }
        if (now != previous)
            ++changed;
        previous = now;
    }
    // Most kills must land after saves began, or the test proves nothing.
    QVERIFY2(changed > kills / 4,
             qPrintable(QStringLiteral("only %1 kills changed files").arg(changed)));
    std::printf("%d kills during saves of the editor, 0 torn files; %d kills found the files "
                "changed since the last one; %d temporary files left by killed saves (removed)\n",
                kills, changed, leftovers);
}

void KillDuringSave::scriptToolKilled()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString tool = QStringLiteral(SKILLWRIGHT_SCRIPT);
    const QString work = root.path() + "/work";
    writeSampleIn(work);
    // A large class field makes the script long enough to be killed while it is written.
    const QString back = QDir::currentPath();
    QDir::setCurrent(work);
    workspace::put("ArcherGeneral.zek",
                   workspace::textFile({"11", "301", "0x10", "90", "60", "120",
                                        std::string(200000, 'w').c_str(), "", "", "21"}));
    QDir::setCurrent(back);
    const std::string older = workspace::take(work.toStdString()).at("roravad_tmp.txt");
    const std::string newer = runIn(work, tool, {}).at("roravad_tmp.txt");
    QVERIFY(newer.size() > 100000);

    const int span = runTime(work, tool, {}) * 6 / 5;
    const int kills = rounds(100, 1000);
    int replaced = 0;
    int leftovers = 0;
    for (int round = 0; round < kills; ++round) {
        QDir::setCurrent(work);
        workspace::put("roravad_tmp.txt", older);
        QDir::setCurrent(back);
        QProcess generator;
        generator.setWorkingDirectory(work);
        generator.start(tool, {});
        QVERIFY(generator.waitForStarted());
        QThread::usleep(QRandomGenerator::global()->bounded(span));
        generator.kill();
        QVERIFY(generator.waitForFinished());
        leftovers += sweepTemporaries(work);
        const std::string now = workspace::take(work.toStdString()).at("roravad_tmp.txt");
        QVERIFY2(
            now == older || now == newer,
            qPrintable(
                QStringLiteral("round %1: script torn at %2 bytes").arg(round).arg(now.size())));
        replaced += now == newer ? 1 : 0;
    }
    std::printf("%d kills of skillwright-script, 0 torn scripts (%d found the new script); %d "
                "temporary files left by killed runs (removed)\n",
                kills, replaced, leftovers);
}

QTEST_GUILESS_MAIN(KillDuringSave)
#include "tst_kill_during_save.moc"
