// Changes other programs make to the files the window shows, met while the person types: the
// question waits for a pause, a key of the typing never answers it, and a change held back by
// edits comes back when the window is next activated. Real key events, real files.
#include "Fixtures.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"
#include "model/DialogParams.h"
#include "window/DiskWatch.h"
#include "window/MainWindow.h"
#include "window/TypingWatch.h"

#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

namespace {

Bytes generalFile(const Bytes& other1)
{
    return fixture::crlf({"1", "0", "0", "50", "80", "75", other1, "", "", "7"});
}

// Another program's save: a new file renamed over the old one.
void replaceByRename(const TempWorkspace& ws, const std::string& name, const Bytes& bytes)
{
    ws.write(name + ".tmp~", bytes);
    QCOMPARE(std::rename(ws.filePath(name + ".tmp~").c_str(), ws.filePath(name).c_str()), 0);
}

void press(QWidget* widget, Qt::Key key, const QString& text, bool autoRepeat = false)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(widget, &up);
}

struct TypedKey
{
    Qt::Key key;
    const char* text;
    bool autoRepeat;
};

} // namespace

Q_DECLARE_METATYPE(QList<TypedKey>)

class TestMainWindowDiskWatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void questionWaitsForAPauseInTyping_data();
    void questionWaitsForAPauseInTyping();
    void keysOfARunOfTypingNeverAnswerTheQuestion_data();
    void keysOfARunOfTypingNeverAnswerTheQuestion();
    void changeHeldBackByEditsIsOfferedOnActivation();

private:
    void startWindow();
    QLineEdit* field(const char* name) const
    {
        return window_->findChild<QLineEdit*>(QLatin1String(name));
    }

    std::unique_ptr<TempWorkspace> ws_;
    std::unique_ptr<ModalDriver> person_;
    std::unique_ptr<DialogParams> params_;
    std::unique_ptr<MainWindow> window_;
};

void TestMainWindowDiskWatch::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // recent folders into the test's own settings
}

void TestMainWindowDiskWatch::init()
{
    ws_ = std::make_unique<TempWorkspace>();
    QVERIFY(ws_->isValid());
    ws_->write("Classi.zek", fixture::crlf({"Bard"}));
    ws_->write("BardGeneral.zek", generalFile("ours"));
    person_ = std::make_unique<ModalDriver>();
}

void TestMainWindowDiskWatch::cleanup()
{
    QCOMPARE(person_->unexpected(), 0);
    QCOMPARE(person_->stepsLeft(), 0);
    window_.reset();
    params_.reset();
    person_.reset();
    ws_.reset();
    QCOMPARE(visibleTopLevels(), QStringList());
}

void TestMainWindowDiskWatch::startWindow()
{
    params_ = std::make_unique<DialogParams>();
    window_ = std::make_unique<MainWindow>(*params_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(field("EOther1")->text(), QStringLiteral("ours"));
}

// Moving through a field, a key every 150 ms for two seconds, while a change lands: the question
// (due a quarter of a second after the change) comes only a second after the last key. An input
// method that keeps the keys to itself while it composes counts as typing too.
void TestMainWindowDiskWatch::questionWaitsForAPauseInTyping_data()
{
    QTest::addColumn<bool>("composing");
    QTest::newRow("arrow keys") << false;
    QTest::newRow("an input method composing") << true;
}

void TestMainWindowDiskWatch::questionWaitsForAPauseInTyping()
{
    QFETCH(bool, composing);
    startWindow();
    QLineEdit* other1 = field("EOther1");
    other1->setFocus();
    QElapsedTimer sinceLastKey;
    qint64 shownAfterLastKey = -1;
    QString text;
    person_->then([&](QWidget* box) {
        shownAfterLastKey = sinceLastKey.elapsed();
        step::answer(QMessageBox::AcceptRole, &text)(box);
    });
    replaceByRename(*ws_, "BardGeneral.zek", generalFile("theirs"));
    for (int i = 0; i < 14; ++i) {
        if (composing) {
            QInputMethodEvent preedit(i < 13 ? QStringLiteral("k") : QString(), {});
            QApplication::sendEvent(other1, &preedit);
        } else {
            QTest::keyClick(other1, i % 2 ? Qt::Key_Left : Qt::Key_Right);
        }
        sinceLastKey.start();
        QTest::qWait(150);
        QCOMPARE(person_->seen(), QStringList());
    }
    QTRY_COMPARE_WITH_TIMEOUT(person_->stepsLeft(), 0, 4000);
    QVERIFY2(shownAfterLastKey >= TypingWatch::QuietMs - 50,
             qPrintable(QString::number(shownAfterLastKey)));
    QCOMPARE(text, QStringLiteral("BardGeneral.zek changed on disk. Reload it?"));
    QTRY_COMPARE(other1->text(), QStringLiteral("theirs"));
}

// The question is up and the person, who has not seen it yet, types on: those keys go nowhere,
// the box stays; a key after a pause answers it. The overwrite question (Ctrl+S over a change
// held back by edits) is guarded the same way.
void TestMainWindowDiskWatch::keysOfARunOfTypingNeverAnswerTheQuestion_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QList<TypedKey>>("run");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("other1");
    QTest::addColumn<Bytes>("onDisk");
    const QList<TypedKey> spaceZ{{Qt::Key_Space, " ", false}, {Qt::Key_Z, "z", false}};
    QList<TypedKey> heldSpace;
    for (int i = 0; i < 12; ++i)
        heldSpace << TypedKey{Qt::Key_Space, " ", i > 0};
    const QList<TypedKey> enter{{Qt::Key_Return, "\r", false}};
    QTest::newRow("reload: space, Z; then Escape ignores")
        << false << spaceZ << int(Qt::Key_Escape) << "ours" << generalFile("theirs");
    QTest::newRow("reload: space held down; then Escape ignores")
        << false << heldSpace << int(Qt::Key_Escape) << "ours" << generalFile("theirs");
    QTest::newRow("reload: Enter; then Enter reloads")
        << false << enter << int(Qt::Key_Return) << "theirs" << generalFile("theirs");
    QTest::newRow("overwrite: space, Z; then Escape cancels")
        << true << spaceZ << int(Qt::Key_Escape) << "oursx" << generalFile("theirs");
    QTest::newRow("overwrite: Enter; then Enter cancels")
        << true << enter << int(Qt::Key_Return) << "oursx" << generalFile("theirs");
}

void TestMainWindowDiskWatch::keysOfARunOfTypingNeverAnswerTheQuestion()
{
    QFETCH(bool, overwrite);
    QFETCH(QList<TypedKey>, run);
    QFETCH(int, answer);
    QFETCH(QString, other1);
    QFETCH(Bytes, onDisk);
    startWindow();
    QLineEdit* edit = field("EOther1");
    edit->setFocus();
    if (overwrite) {
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_X); // an edit: the change waits, unasked
    }
    bool stayedUp = false;
    QString text;
    person_->then([&](QWidget* box) {
        text = qobject_cast<QMessageBox*>(box)->text();
        for (const TypedKey& key : run) {
            press(box->focusWidget(), key.key, QString::fromLatin1(key.text), key.autoRepeat);
            QTest::qWait(key.autoRepeat ? 30 : 120);
        }
        stayedUp = box->isVisible();
        QTest::qWait(TypingWatch::PauseMs + 100);
        QTest::keyClick(box->focusWidget(), Qt::Key(answer));
    });
    replaceByRename(*ws_, "BardGeneral.zek", generalFile("theirs"));
    if (overwrite) {
        QTest::qWait(DiskWatch::GatherMs + TypingWatch::QuietMs + 200);
        QCOMPARE(person_->seen(), QStringList());
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    }
    QTRY_COMPARE_WITH_TIMEOUT(person_->stepsLeft(), 0, 4000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(stayedUp);
    QCOMPARE(text, overwrite
                       ? QStringLiteral("BardGeneral.zek was changed by another program since "
                                        "it was loaded. Overwrite it?")
                       : QStringLiteral("BardGeneral.zek changed on disk. Reload it?"));
    QCOMPARE(edit->text(), other1);
    QCOMPARE(ws_->read("BardGeneral.zek"), onDisk);
}

// A change that lands while the class has edits is not asked about; once the edit is taken back,
// the next activation of the window offers it.
void TestMainWindowDiskWatch::changeHeldBackByEditsIsOfferedOnActivation()
{
    startWindow();
    QLineEdit* other1 = field("EOther1");
    other1->setFocus();
    QTest::keyClick(other1, Qt::Key_End);
    QTest::keyClick(other1, Qt::Key_X);
    replaceByRename(*ws_, "BardGeneral.zek", generalFile("theirs"));
    QTest::qWait(DiskWatch::GatherMs + TypingWatch::QuietMs + 300);
    QCOMPARE(person_->seen(), QStringList());
    QTest::keyClick(other1, Qt::Key_Backspace);
    QCOMPARE(other1->text(), QStringLiteral("ours"));

    QString text;
    person_->then(step::answer(QMessageBox::AcceptRole, &text));
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_COMPARE_WITH_TIMEOUT(person_->stepsLeft(), 0, 4000);
    QCOMPARE(text, QStringLiteral("BardGeneral.zek changed on disk. Reload it?"));
    QTRY_COMPARE(other1->text(), QStringLiteral("theirs"));
}

QTEST_MAIN(TestMainWindowDiskWatch)
#include "tst_mainwindow_diskwatch.moc"
