// Two windows on one folder: the second is warned once at start-up, after the resolution warning
// and before the first class loads, and goes on. The lock lives as long as the window (or the
// process holding it) and needs no file in the folder.
#include "FaultRun.h"
#include "Fixtures.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"
#include "core/FolderLock.h"
#include "model/DialogParams.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <unistd.h>

namespace {

const QString Warning = QStringLiteral("QMessageBox: This folder is already open in another "
                                       "Skillwright window. Saving here can undo changes made "
                                       "there.");
const QString ResolutionWarning =
    QStringLiteral("QMessageBox: Attenction: you resolution is 640x480. It is raccomended unless "
                   "800x600");

// Another process holding the folder's lock, as another window does.
class OtherHolder
{
public:
    explicit OtherHolder(const QString& folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SKILLWRIGHT_TEST_CHILD"), QStringLiteral("hold-lock"));
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(folder);
        process_.start(QCoreApplication::applicationFilePath(), {});
        for (int i = 0; i < 500 && !FolderLock(folder.toStdString()).heldElsewhere(); ++i)
            QTest::qWait(10);
    }
    ~OtherHolder() { end(); }
    void end()
    {
        process_.kill(); // SIGKILL: no chance to unlock, the system drops the lock
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

void writeOneClass(const TempWorkspace& ws)
{
    ws.write("Classi.zek", fixture::crlf({"Monk"}));
    ws.write("MonkGeneral.zek",
             fixture::crlf({"12", "0", "0", "100", "100", "100", "", "", "", "0"}));
}

// Opens a window on the current folder and returns the boxes it showed before its first class
// loaded, with what the class number field held when each showed.
QStringList openWindow(int expectedBoxes, QStringList* fieldWhenShown)
{
    DialogParams params;
    MainWindow window(params);
    ModalDriver person;
    for (int i = 0; i < expectedBoxes; ++i)
        person.then([&](QWidget* box) {
            fieldWhenShown->append(
                window.findChild<QLineEdit*>(QStringLiteral("EClassNumber"))->text());
            step::ok(box);
        });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {"<not shown>"};
    if (!QTest::qWaitFor([&] { return window.model().classList.selectedIndex() == 0; }))
        return {"<no class loaded>"};
    if (person.unexpected() != 0)
        return {"<unexpected box>"};
    return person.seenWithText();
}

} // namespace

class TestSecondWindow : public QObject
{
    Q_OBJECT

private slots:
    void warningOnceBeforeTheFirstClass_data();
    void warningOnceBeforeTheFirstClass();
    void lockEndsWithItsHolder();
};

void TestSecondWindow::warningOnceBeforeTheFirstClass_data()
{
    QTest::addColumn<bool>("otherWindow");
    QTest::newRow("alone") << false;
    QTest::newRow("another window on the folder") << true;
}

void TestSecondWindow::warningOnceBeforeTheFirstClass()
{
    QFETCH(bool, otherWindow);
    TempWorkspace ws;
    writeOneClass(ws);
    std::unique_ptr<OtherHolder> other;
    if (otherWindow)
        other = std::make_unique<OtherHolder>(ws.path());
    const QStringList before = ws.entries();

    QStringList fieldWhenShown;
    const QStringList seen = openWindow(otherWindow ? 2 : 1, &fieldWhenShown);

    if (otherWindow) {
        QCOMPARE(seen, (QStringList{ResolutionWarning, Warning}));
        QCOMPARE(fieldWhenShown, (QStringList{"0", "0"})); // the class not loaded yet
    } else {
        QCOMPARE(seen, QStringList{ResolutionWarning});
    }
    QCOMPARE(ws.entries(), before); // the lock adds no file
}

void TestSecondWindow::lockEndsWithItsHolder()
{
    TempWorkspace ws;
    writeOneClass(ws);
    const std::string folder = ws.path().toStdString();
    {
        DialogParams params;
        MainWindow window(params);
        QVERIFY(FolderLock(folder).heldElsewhere());
    }
    QVERIFY(!FolderLock(folder).heldElsewhere());

    OtherHolder other(ws.path());
    QVERIFY(FolderLock(folder).heldElsewhere());
    other.end();
    QVERIFY(!FolderLock(folder).heldElsewhere());
}

int main(int argc, char** argv)
{
    if (childOperation() != nullptr) {
        // Another window's process: holds the lock on its working folder until it is killed.
        const FolderLock lock(".");
        ::pause();
        return 0;
    }
    QApplication app(argc, argv);
    TestSecondWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_second_window.moc"
