// The window's "Script for all classes" and skillwright-script write the same bytes from the
// same folder, and the viewer shows exactly what was written.
#include "ModalDriver.h"
#include "TempWorkspace.h"
#include "core/Cp1252.h"
#include "dialogs/TextViewer.h"
#include "model/DialogParams.h"
#include "textbox/MemoBox.h"
#include "window/MainWindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

// The committed sample workspace: six classes, all three sections, every key used.
void copySampleInto(const QString& folder)
{
    QDirIterator files(QStringLiteral(SKILLWRIGHT_SAMPLE_DIR), QDir::Files);
    while (files.hasNext()) {
        const QString from = files.next();
        QFile::copy(from, folder + QLatin1Char('/') + files.fileName());
    }
}

QString asShownInAMemo(const Bytes& fileBytes)
{
    QString text = cp1252::toUnicode(fileBytes);
    // Every line keeps its line break in the box, the last one too; a lone LF is a mark inside
    // its line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', QChar(u'\u240A'));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

class TestWindowMatchesTool : public QObject
{
    Q_OBJECT

private slots:
    void windowAndToolWriteTheSameScript();
};

void TestWindowMatchesTool::windowAndToolWriteTheSameScript()
{
    TempWorkspace folder;
    copySampleInto(QDir::currentPath());
    QVERIFY(folder.exists("Classi.zek"));

    DialogParams params;
    MainWindow window(params);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QString shown;
    ModalDriver person;
    person.then([&shown](QWidget* viewer) {
        if (auto* memo = viewer->findChild<MemoBox*>(QStringLiteral("Memo1")))
            shown = memo->toPlainText();
        viewer->close();
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BBScriptAllClasses")),
                      Qt::LeftButton);
    QTRY_COMPARE(person.stepsLeft(), 0);
    QCOMPARE(person.unexpected(), 0);
    const Bytes fromWindow = folder.read("roravad_tmp.txt");
    QVERIFY(fromWindow.size() > 1000);
    QCOMPARE(shown, asShownInAMemo(fromWindow));

    QProcess tool;
    tool.start(QStringLiteral(SKILLWRIGHT_SCRIPT),
               {QStringLiteral("-o"), QStringLiteral("tool.txt")});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(folder.read("tool.txt"), fromWindow);
}

QTEST_MAIN(TestWindowMatchesTool)
#include "tst_window_matches_tool.moc"
