// A file that fails to read half-way into the text box's document: the lines that arrived whole
// are in, and the failure is raised. A child process loads the file under strace, which makes one
// read of that file fail for real.

#include "FaultRun.h"

#include "core/IoError.h"
#include "textdoc/MemoDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <fstream>

namespace {

// The child: loads "in.txt" into a box that already holds a row, and tells what came of it.
int childMain()
{
    MemoDocument document;
    document.setText(QStringLiteral("before"));
    QString outcome = QStringLiteral("loaded");
    try {
        document.appendFile("in.txt");
    } catch (const EInOutError& error) {
        outcome = QStringLiteral("error %1").arg(error.ErrorCode);
    }
    const qsizetype rows = document.rowCount();
    QStringList last;
    for (qsizetype row = std::max<qsizetype>(0, rows - 3); row < rows; ++row)
        last << document.rowText(row);
    std::printf("%s, %lld rows, last: %s\n", qPrintable(outcome), static_cast<long long>(rows),
                qPrintable(last.join(u'|')));
    return 0;
}

QByteArray repeatedLines(int count)
{
    QByteArray content;
    for (int i = 0; i < count; ++i)
        content += QByteArray(99, 'x') + "\r\n";
    return content;
}

} // namespace

class TestMemoDocumentFaults : public QObject
{
    Q_OBJECT

private slots:
    void readFailureKeepsTheLinesThatArrived_data();
    void readFailureKeepsTheLinesThatArrived();
};

void TestMemoDocumentFaults::readFailureKeepsTheLinesThatArrived_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("failingRead");
    QTest::addColumn<QString>("outcome");

    const QString lines = QString(99, u'x');
    QTest::newRow("no failure") << QByteArray("a\r\nb\r\nc") << 0
                                << QStringLiteral("loaded, 5 rows, last: b|c|");
    QTest::newRow("the first read fails: nothing arrived")
        << QByteArray("a\r\nb\r\nc") << 1 << QStringLiteral("error 1117, 1 rows, last: before");
    QTest::newRow("the read at the end fails: the line cut short is left out")
        << QByteArray("a\r\nb\r\nc") << 2 << QStringLiteral("error 1117, 4 rows, last: a|b|");
    QTest::newRow("a line whose CR arrived is in")
        << QByteArray("a\r\nb\r") << 2 << QStringLiteral("error 1117, 4 rows, last: a|b|");
    // 16 MiB arrive in the first read: 166111 lines of 101 bytes and the start of one more.
    QTest::newRow("a large file fails after its first part")
        << repeatedLines(170000) << 2
        << QStringLiteral("error 1117, 166113 rows, last: %1|%1|").arg(lines);
}

void TestMemoDocumentFaults::readFailureKeepsTheLinesThatArrived()
{
    QFETCH(QByteArray, content);
    QFETCH(int, failingRead);
    QFETCH(QString, outcome);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("in.txt"));
    {
        std::ofstream out(file.toStdString(), std::ios::binary);
        out.write(content.constData(), content.size());
        QVERIFY(out.good());
    }
    QStringList wrapper;
    if (failingRead > 0) {
        // LeakSanitizer's exit check attaches with ptrace, which strace already holds.
        const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0";
        wrapper << "env"
                << "ASAN_OPTIONS=" + sanitizer << "strace"
                << "-qq"
                << "-o" << folder.filePath(QStringLiteral("trace")) << "-P" << file << "-e"
                << "trace=read"
                << "-e" << QStringLiteral("inject=read:error=EIO:when=%1").arg(failingRead) << "--";
    } else {
        wrapper << "env";
    }
    const ChildResult child = runSelfThrough(wrapper, QStringLiteral("load"), folder.path());
    QVERIFY(child.started);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(QString::fromUtf8(child.out).trimmed(), outcome);
}

int main(int argc, char** argv)
{
    if (childOperation())
        return childMain();
    QCoreApplication app(argc, argv);
    TestMemoDocumentFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memodocument_faults.moc"
