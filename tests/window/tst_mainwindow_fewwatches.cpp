// The window on a system that has no inotify watch left for some of its files (run in a user
// namespace with a limit of two watches: the folder and the class list get one, the class's
// general file none): changes written in place are still offered, found by the clock, and the
// person is told once.
#include "Fixtures.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"
#include "model/DialogParams.h"
#include "window/DiskWatch.h"
#include "window/MainWindow.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

Bytes generalFile(const Bytes& other1)
{
    return fixture::crlf({"1", "0", "0", "50", "80", "75", other1, "", "", "7"});
}

// As `sed -i` would not and a text editor writing in place does: the same file, new bytes.
void writeInPlace(const std::string& path, const Bytes& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    QCOMPARE(::close(fd), 0);
}

const char* const Told = "The system gave no file watch for some of the files shown (its limit, "
                         "fs.inotify.max_user_watches, may be reached): changes other programs "
                         "make to them are looked for every 2 seconds instead.";

} // namespace

class TestMainWindowFewWatches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void inPlaceWritesAreFoundByTheClockAndThatIsSaidOnce();
};

void TestMainWindowFewWatches::inPlaceWritesAreFoundByTheClockAndThatIsSaidOnce()
{
    TempWorkspace ws;
    QVERIFY(ws.isValid());
    ws.write("Classi.zek", fixture::crlf({"Bard"}));
    ws.write("BardGeneral.zek", generalFile("ours"));
    ModalDriver person;
    QString told;
    person.then(step::answer(QMessageBox::AcceptRole, &told));
    DialogParams params;
    MainWindow window(params);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE_WITH_TIMEOUT(person.stepsLeft(), 0, 3000);
    QCOMPARE(told, QString::fromLatin1(Told));
    auto* other1 = window.findChild<QLineEdit*>(QStringLiteral("EOther1"));
    QCOMPARE(other1->text(), QStringLiteral("ours"));

    // Twice: the second change is found as the first was, and nothing is told again.
    for (const char* theirs : {"theirs", "theirs again"}) {
        QTRY_VERIFY(!QApplication::activeModalWidget());
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The look that every activation brings is over before the change lands.
        QTest::qWait(DiskWatch::GatherMs + 500);
        QString question;
        person.then(step::answer(QMessageBox::AcceptRole, &question));
        writeInPlace(ws.filePath("BardGeneral.zek"), generalFile(theirs));
        QTRY_COMPARE_WITH_TIMEOUT(person.stepsLeft(), 0, DiskWatch::PollMs + 3000);
        QCOMPARE(question, QStringLiteral("BardGeneral.zek changed on disk. Reload it?"));
        QTRY_COMPARE(other1->text(), QString::fromLatin1(theirs));
    }
    QCOMPARE(person.seen().count(QStringLiteral("QMessageBox")), 3);
    QCOMPARE(person.unexpected(), 0);
}

QTEST_MAIN(TestMainWindowFewWatches)
#include "tst_mainwindow_fewwatches.moc"
