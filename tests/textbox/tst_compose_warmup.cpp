// The compose table read once a window has drawn its first frame, not on the first key: on a
// virtual X display, with a compose file of the test's own (XCOMPOSEFILE) whose opening inotify
// reports, and real keys from xdotool. Each case runs in a process of its own (the table is read
// once per process).

#include "textbox/ComposeWarmUp.h"
#include "textbox/MemoBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A sequence no real compose table has, so that the composed character can only come from ours.
constexpr char ComposeFile[] = "<grave> <e> : \"\xC3\xA8\" egrave\n";

// Counts the openings of one file.
class OpenWatch
{
public:
    explicit OpenWatch(const QString& path)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(fd_ >= 0 ? inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN)
                          : -1)
    {
    }
    ~OpenWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool valid() const { return watch_ >= 0; }

    int opens()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens_ += (event->mask & IN_OPEN) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens_;
    }

private:
    int fd_;
    int watch_;
    int opens_ = 0;
};

bool typeKeys(const QStringList& keys)
{
    QProcess xdotool;
    xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
    xdotool.start(
        QStringLiteral("xdotool"),
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + keys);
    return xdotool.waitForFinished(30000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

} // namespace

class TestComposeWarmUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theTableIsReadAfterTheFirstFrameAndStillComposes();
    void aWindowWithoutATextFieldReadsItOnceOneHasTheFocus();

private:
    QTemporaryDir dir_;
    QString composePath_;
    std::unique_ptr<OpenWatch> watch_;
};

void TestComposeWarmUp::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run with -platform xcb on a virtual display)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing (package xdotool)");
    QVERIFY(dir_.isValid());
    composePath_ = dir_.filePath(QStringLiteral("Compose"));
    QFile file(composePath_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(ComposeFile) == qint64(sizeof ComposeFile - 1));
    file.close();
    // Read when the table is made, which no key has asked for yet.
    qputenv("XCOMPOSEFILE", QFile::encodeName(composePath_));
    watch_ = std::make_unique<OpenWatch>(composePath_);
    QVERIFY(watch_->valid());
}

void TestComposeWarmUp::theTableIsReadAfterTheFirstFrameAndStillComposes()
{
    QWidget window;
    auto* box = new MemoBox(QStringLiteral("Memo1"), &window);
    box->setGeometry(10, 10, 300, 120);
    window.resize(320, 140);
    QCOMPARE(watch_->opens(), 0);
    window.show();
    window.activateWindow();
    box->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(watch_->opens(), 1); // with no key pressed

    // The key handed over composed nothing: a sequence typed now still composes.
    QVERIFY(typeKeys({QStringLiteral("grave"), QStringLiteral("e"), QStringLiteral("x")}));
    QTRY_COMPARE(box->toPlainText(), QStringLiteral("\u00E8x"));
    QCOMPARE(watch_->opens(), 1);
}

void TestComposeWarmUp::aWindowWithoutATextFieldReadsItOnceOneHasTheFocus()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(button);
    layout->addWidget(field);
    warmUpComposeAfterFirstFrame(window);
    window.show();
    window.activateWindow();
    button->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::qWait(200);            // the first frame and the turns of the event loop after it
    QCOMPARE(watch_->opens(), 0); // a button takes no composed text

    field->setFocus();
    QTRY_COMPARE(watch_->opens(), 1);
    QVERIFY(typeKeys({QStringLiteral("grave"), QStringLiteral("e")}));
    QTRY_COMPARE(field->text(), QStringLiteral("\u00E8"));
    QCOMPARE(watch_->opens(), 1);
}

QTEST_MAIN(TestComposeWarmUp)
#include "tst_compose_warmup.moc"
