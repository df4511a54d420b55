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
#include <vector>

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

// The waits before the kills: random, but from a seed that is printed, so that a failure can be
// run again with the same waits (SKILLWRIGHT_KILL_SEED=...).
class KillDelays
{
public:
    KillDelays(const char* test, int span) : span_(span)
    {
        const QByteArray given = qgetenv("SKILLWRIGHT_KILL_SEED");
        seed_ = given.isEmpty() ? QRandomGenerator::global()->generate() : given.toUInt();
        random_.seed(seed_);
        std::printf("%s: kills after random waits up to %d us, SKILLWRIGHT_KILL_SEED=%u\n", test,
                    span, seed_);
        std::fflush(stdout);
    }
    unsigned long next() { return random_.bounded(span_); }

private:
    int span_;
    quint32 seed_ = 0;
    QRandomGenerator random_;
};

// The last round a save loop reported finished, from what it printed ("saved N"); -1 for none.
long lastFinishedRound(const QByteArray& output)
{
    long last = -1;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("saved "))
            last = line.mid(6).toLong();
    }
    return last;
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
    // The states each file may be in: as written by the sample, or saved by a round of the loop,
    // whose rounds save A, B, C, A, ...: three, so that a file left a round behind is told from one
    // a round ahead.
    const workspace::Snapshot old = workspace::take(work.toStdString());
    std::vector<workspace::Snapshot> variants;
    for (const char* variant : {"A", "B", "C"}) {
        const QString folder = root.path() + "/" + variant;
        writeSampleIn(folder);
        variants.push_back(runIn(folder, driver, {"save-once", variant}));
        QVERIFY(variants.back() != old);
        QCOMPARE(variants.back().size(), old.size());
    }
    QVERIFY(variants[0] != variants[1] && variants[1] != variants[2] && variants[0] != variants[2]);
    const auto savedBy = [&](long round) -> const workspace::Snapshot& {
        return variants[static_cast<std::size_t>(round % 3)];
    };

    KillDelays delays("editorSavesKilled", runTime(root.path() + "/A", driver, {"save-loop", "4"}));
    const int kills = rounds(300, 3000);
    int changed = 0;
    int afterASave = 0;
    int leftovers = 0;
    workspace::Snapshot previous = old;
    for (int round = 0; round < kills; ++round) {
        QProcess saver;
        saver.setWorkingDirectory(work);
        saver.start(driver, {"save-loop"});
        QVERIFY(saver.waitForStarted());
        // Kills land after start-up, however slow a busy machine makes it.
        QVERIFY(saver.waitForReadyRead(60000));
        QThread::usleep(delays.next());
        saver.kill();
        QVERIFY(saver.waitForFinished());
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
        // Files the loop said were saved stay saved: each holds that round's content or the next
        // one's, however early or late the kill came (before the first finished round, what the
        // last kill left or the first round's).
        const long finished = lastFinishedRound(saver.readAllStandardOutput());
        const workspace::Snapshot& done = finished < 0 ? previous : savedBy(finished);
        const workspace::Snapshot& next = savedBy(finished + 1);
        afterASave += finished >= 0 ? 1 : 0;

        leftovers += sweepTemporaries(work);
        const workspace::Snapshot now = workspace::take(work.toStdString());
        QCOMPARE(now.size(), old.size());
        for (const auto& [name, bytes] : now) {
            const bool whole = bytes == done.at(name) || bytes == next.at(name);
            QVERIFY2(whole, qPrintable(QStringLiteral("round %1: %2 is torn or older than the "
                                                      "saves reported (%3 bytes, after save %4)")
                                           .arg(round)
                                           .arg(QString::fromStdString(name))
                                           .arg(bytes.size())
                                           .arg(finished)));
        }
        if (now != previous)
            ++changed;
        previous = now;
    }
    std::printf("%d kills during saves of the editor, 0 torn files; %d came after a finished save "
                "and found it kept; %d found the files changed since the last kill; %d temporary "
                "files left by killed saves (removed)\n",
                kills, afterASave, changed, leftovers);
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

    KillDelays delays("scriptToolKilled", runTime(work, tool, {}) * 6 / 5);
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
        QThread::usleep(delays.next());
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
