// The editor window by keyboard alone: an underlined letter for every menu and command, none
// used twice, F10 into the menu bar, Ctrl+S and F1 where people expect them, and the focus on the
// class box after a class is deleted.
#include "Fixtures.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"
#include "model/DialogParams.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Gives the Alt letter of a caption, or a null QChar when it has none. QKeySequence::mnemonic
// yields a whole Alt+letter combination, so key() drops the Alt part, and toUpper makes "&save"
// and "&Save" both come out as S for the clash checks.
QChar mnemonicOf(const QString& caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? QChar() : QChar(key[0].key()).toUpper();
}

// Takes out the first ampersand, so "&Delete Class" compares as "Delete Class". The caption must
// hold one: indexOf gives -1 otherwise, and remove counts a negative position from the end.
QString withoutMnemonic(QString caption)
{
    return caption.remove(caption.indexOf(QLatin1Char('&')), 1);
}

} // namespace

// QtTest calls init and cleanup around each test function and each data row, so every row gets a
// new folder and may delete or save classes freely. The window is left to startWindow, which each
// test calls itself.
class TestMainWindowKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsKeepTheirTextAndLettersDoNotClash();
    void menuLettersDoNotClash();
    void altLetterRunsItsCommandFromAField_data();
    void altLetterRunsItsCommandFromAField();
    void menusOpenByLetterAndByF10_data();
    void menusOpenByLetterAndByF10();
    void ctrlSSavesTheClass();
    void f1OpensTheEnglishHelp();
    void noKeyEndsTheProgram();
    void deletingByKeyboardLeavesTheFocusOnTheClassBox();
    void sheetMovesByRowsLikeAGrid_data();
    void sheetMovesByRowsLikeAGrid();
    void gridKeysLeaveTheRestOfTheWindowAlone();
    void altOneGoesToTheSheet();

private:
    void startWindow();
    template <class T> T* control(const char* name)
    {
        return window_->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* focusedField();

    // The window holds on to the parameters by reference, so it must go before them. Members are
    // destroyed from the last to the first, which gives the same order as cleanup.
    std::unique_ptr<TempWorkspace> ws_;
    std::unique_ptr<DialogParams> params_;
    std::unique_ptr<MainWindow> window_;
};

// Lays out three classes, with Bard first in the list and so the one that opens. Each class file
// has its name as the first line and three empty lines from the seventh on, which the typing tests
// rely on.
void TestMainWindowKeys::init()
{
    ws_ = std::make_unique<TempWorkspace>();
    QVERIFY(ws_->isValid());
    ws_->write("Classi.zek", fixture::crlf({"Bard", "Mage", "Rogue"}));
    for (const char* name : {"Bard", "Mage", "Rogue"})
        ws_->write(std::string(name) + "General.zek",
                   fixture::crlf({name, "0", "0", "100", "100", "100", "", "", "", "0"}));
    ws_->write("enhelp.txt", fixture::crlf({"Keys first"}));
}

void TestMainWindowKeys::cleanup()
{
    window_.reset();
    params_.reset();
    ws_.reset();
}

void TestMainWindowKeys::startWindow()
{
    params_ = std::make_unique<DialogParams>();
    window_ = std::make_unique<MainWindow>(*params_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Showing the window is not enough: the first class is selected some time after activation.
    // Index 0 means Bard is current, and a key sent before that would meet a window without its
    // class.
    QTRY_COMPARE(window_->model().classList().selectedIndex(), 0);
}

// Puts the focus in a field that is empty for all three classes, so a test can tell from its text
// whether a keystroke was typed or taken as a command. Most callers wait for hasFocus before they
// send a key.
QLineEdit* TestMainWindowKeys::focusedField()
{
    auto* field = control<QLineEdit>("EOther1");
    field->setFocus();
    return field;
}

void TestMainWindowKeys::captionsKeepTheirTextAndLettersDoNotClash()
{
    startWindow();
    const QList<std::pair<const char*, const char*>> captions{
        {"BBAddAClass", "Add a Class"},
        {"BBDeleteClass", "Delete Class"},
        {"BBCaricaNomiSkills", "Load skill names"},
        {"BBSalvaNomiSkills", "Save skill names"},
        {"BBReloadThisClass", "Reload this class"},
        {"BBSaveThisClass", "Save this class"},
        {"BBEditSkillClass", "[SkillClass]"},
        {"BBEditTrig", "[TRIG]"},
        {"BBEditPlotItem", "[POTITEM]"},
        {"BBDeleteAll", "Delete All"},
        {"BBScriptAllClasses", "Script for all classes"},
    };
    // Buttons, menu titles and the class label go into one list because they compete for the same
    // Alt letters in one window. A letter shared by a button and a menu would be ambiguous in Qt
    // and run neither directly.
    QStringList texts;
    for (const auto& [name, caption] : captions) {
        auto* button = control<QPushButton>(name);
        QVERIFY2(button, name);
        QCOMPARE(withoutMnemonic(button->text()), QLatin1String(caption));
        texts << button->text();
    }
    for (QAction* menu : window_->menuBar()->actions())
        texts << menu->text();
    // The label is found through its buddy, since that link is what makes its Alt letter move the
    // focus to the class box. A label with the right text but no buddy would fail here.
    QLabel* caption = nullptr;
    for (QLabel* label : window_->findChildren<QLabel*>())
        if (label->buddy() == control<QComboBox>("CBoxClassi"))
            caption = label;
    QVERIFY(caption);
    QCOMPARE(withoutMnemonic(caption->text()), QStringLiteral("ClassName"));
    texts << caption->text();

    QString letters;
    for (const QString& text : texts) {
        const QChar letter = mnemonicOf(text);
        QVERIFY2(!letter.isNull(), qPrintable(text + " has no underlined letter"));
        QVERIFY2(!letters.contains(letter), qPrintable(text + " repeats a letter of " + letters));
        letters += letter;
    }
}

void TestMainWindowKeys::menuLettersDoNotClash()
{
    startWindow();
    const QList<QAction*> top = window_->menuBar()->actions();
    QCOMPARE(withoutMnemonic(top.at(0)->text()), QStringLiteral("File"));
    QCOMPARE(withoutMnemonic(top.at(1)->text()), QStringLiteral("Help"));
    for (QAction* menu : top) {
        // Starts afresh for each menu, because an item's letter counts while its own menu is open.
        // File and Help may therefore use the same letter.
        QString letters;
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator())
                continue;
            const QChar letter = mnemonicOf(item->text());
            QVERIFY2(!letter.isNull(), qPrintable(item->text()));
            QVERIFY2(!letters.contains(letter), qPrintable(item->text()));
            letters += letter;
        }
        // Comparing the joined letters also fixes the order and number of the items, so an added
        // or moved File item has to be entered here.
        if (menu == top.at(0))
            QCOMPARE(letters, QStringLiteral("ORE")); // Open Folder, Open Recent, Exit
    }
    QStringList help;
    for (QAction* item : top.at(1)->menu()->actions())
        help << withoutMnemonic(item->text());
    QCOMPARE(help, (QStringList{"General Help (English)", "General Help (Italiano)", "About"}));
}

void TestMainWindowKeys::altLetterRunsItsCommandFromAField_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("reload") << int(Qt::Key_R) << "BBReloadThisClass";
    QTest::newRow("save") << int(Qt::Key_S) << "BBSaveThisClass";
    QTest::newRow("save skill names") << int(Qt::Key_V) << "BBSalvaNomiSkills";
    QTest::newRow("delete") << int(Qt::Key_D) << "BBDeleteClass";
}

// The key is sent to the field and not to the button, to show that the shortcut works while
// someone is typing. The spy must exist before the key is sent, or the click would go uncounted.
void TestMainWindowKeys::altLetterRunsItsCommandFromAField()
{
    QFETCH(int, key);
    QFETCH(QString, button);
    startWindow();
    QLineEdit* field = focusedField();
    QTRY_VERIFY(field->hasFocus());
    QSignalSpy pressed(window_->findChild<QPushButton*>(button), &QPushButton::clicked);
    QTest::keyClick(field, Qt::Key(key), Qt::AltModifier);
    QTRY_COMPARE(pressed.count(), 1);
    QCOMPARE(field->text(), QString()); // the letter was not typed
}

// The last column is the object name of the menu that pops up, not a caption. The File menu is
// named "Exit", which is why Alt+F and F10 both expect it: F10 opens the first menu.
void TestMainWindowKeys::menusOpenByLetterAndByF10_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "Exit";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << int(Qt::AltModifier) << "Help";
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << "Exit";
}

void TestMainWindowKeys::menusOpenByLetterAndByF10()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);
    startWindow();
    QLineEdit* field = focusedField();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
    QCOMPARE(field->text(), QString());
    // Escape has to close the menu before the row ends, since an open popup takes the keyboard.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
}

// The field is still being edited when Ctrl+S arrives, so the save must take its text without
// waiting for the focus to leave. "Lute" lands in the seventh line and the other nine stay as init
// wrote them. The file is read at once, so it must be written before keyClick returns.
void TestMainWindowKeys::ctrlSSavesTheClass()
{
    startWindow();
    QLineEdit* field = focusedField();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, "Lute");
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ws_->read("BardGeneral.zek"),
             fixture::crlf({"Bard", "0", "0", "100", "100", "100", "Lute", "", "", "0"}));
}

void TestMainWindowKeys::f1OpensTheEnglishHelp()
{
    startWindow();
    QLineEdit* field = focusedField();
    QTRY_VERIFY(field->hasFocus());
    ModalDriver driver;
    // The step is queued before F1 is pressed, because a modal viewer can hold up keyClick until
    // something closes it.
    driver.then([](QWidget* viewer) { step::clickButton(viewer, "BBOk"); });
    QTest::keyClick(field, Qt::Key_F1);
    QTRY_COMPARE(driver.stepsLeft(), 0);
    QCOMPARE(driver.seen(), QStringList{"TextViewer"});
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(params_->ViewerFile, Bytes("enhelp.txt"));
}

void TestMainWindowKeys::noKeyEndsTheProgram()
{
    startWindow();
    QMenu* file = window_->menuBar()->actions().at(0)->menu();
    for (QAction* item : file->actions())
        if (item->objectName() == QLatin1String("Exit1"))
            QVERIFY(item->shortcut().isEmpty());
    QTest::keyClick(focusedField(), Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(focusedField(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(window_->isVisible());
}

// Space presses the focused button and removes Bard, taking the list from three classes to two.
// The focus must then leave the button, or a repeated Space would delete Mage as well.
void TestMainWindowKeys::deletingByKeyboardLeavesTheFocusOnTheClassBox()
{
    startWindow();
    auto* remove = control<QPushButton>("BBDeleteClass");
    remove->setFocus();
    QTRY_VERIFY(remove->hasFocus());
    QTest::keyClick(remove, Qt::Key_Space);
    QTRY_COMPARE(window_->model().classList().count(), 2);
    auto* box = control<QComboBox>("CBoxClassi");
    QTRY_VERIFY(box->hasFocus());
    // A second Space lands in the class box, not on the command.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(window_->model().classList().count(), 2);
    QVERIFY(!ws_->exists("BardGeneral.zek"));
    QVERIFY(ws_->exists("MageGeneral.zek"));
}

// The number at the end of a name is the row, from 1 to 50, with 25 rows in each block. A move
// keeps its column and changes the row. Page keys step by ten and stop at the ends: 4 - 10 gives
// row 1, and 45 + 10 gives row 50.
void TestMainWindowKeys::sheetMovesByRowsLikeAGrid_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("Down in a value box") << "EIniSkill3" << int(Qt::Key_Down) << "EIniSkill4";
    QTest::newRow("Up on a check box") << "CBMaxSkill3" << int(Qt::Key_Up) << "CBMaxSkill2";
    // Left to itself, a Qt check box treats Down as a step along the tab order, which would land
    // on another column instead of the same one a row below.
    QTest::newRow("Down on a check box, not Tab")
        << "CBIniSkill3" << int(Qt::Key_Down) << "CBIniSkill4";
    QTest::newRow("Down from 25 into the right block")
        << "ESkillName25" << int(Qt::Key_Down) << "ESkillName26";
    QTest::newRow("Up from 26 into the left block")
        << "EMaxSkill26" << int(Qt::Key_Up) << "EMaxSkill25";
    QTest::newRow("Page Down by ten rows")
        << "EIniSkill20" << int(Qt::Key_PageDown) << "EIniSkill30";
    QTest::newRow("Page Up by ten rows") << "CBIniSkill30" << int(Qt::Key_PageUp) << "CBIniSkill20";
    QTest::newRow("Page Up stops at row 1") << "EMaxSkill4" << int(Qt::Key_PageUp) << "EMaxSkill1";
    QTest::newRow("Page Down stops at row 50")
        << "ESkillName45" << int(Qt::Key_PageDown) << "ESkillName50";
    QTest::newRow("Up at row 1 stays") << "CBIniSkill1" << int(Qt::Key_Up) << "CBIniSkill1";
    QTest::newRow("Down at row 50 stays") << "CBMaxSkill50" << int(Qt::Key_Down) << "CBMaxSkill50";
}

void TestMainWindowKeys::sheetMovesByRowsLikeAGrid()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    startWindow();
    auto* start = window_->findChild<QWidget*>(from);
    start->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(start->hasFocus());
    // The focus is compared straight after this call with no waiting, so the move must happen
    // while the key is being handled.
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
}

// Guards the limits of the grid keys. They may take plain arrows and page keys inside the sheet,
// but not Tab, Space or an arrow with Shift, and nothing in the fields outside it.
void TestMainWindowKeys::gridKeysLeaveTheRestOfTheWindowAlone()
{
    startWindow();
    // Tab keeps its order through the row and on to the next one.
    auto* name = control<QLineEdit>("ESkillName7");
    name->setFocus(Qt::TabFocusReason);
    // The skill name is the last stop in its row, so Tab goes from row 7 to the first stop of row
    // 8.
    QTest::keyClick(name, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CBIniSkill8"));
    // Space still ticks a check box, and a shifted arrow stays with the value box.
    auto* box = control<QCheckBox>("CBIniSkill8");
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(box->isChecked());
    auto* value = control<QLineEdit>("EMaxSkill8");
    value->setFocus(Qt::TabFocusReason);
    QTest::keyClick(value, Qt::Key_Up, Qt::ShiftModifier);
    QVERIFY(value->hasFocus());
    // Down in a class field and in the class box does what it did before.
    auto* field = control<QLineEdit>("EClassNumber");
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Down);
    QVERIFY(field->hasFocus());
    auto* classes = control<QComboBox>("CBoxClassi");
    classes->setFocus(Qt::TabFocusReason);
    // In the class box Down must still choose the next class, so the index goes from 0 to 1 and
    // the focus stays in the box.
    QTest::keyClick(classes, Qt::Key_Down);
    QTRY_COMPARE(window_->model().classList().selectedIndex(), 1);
    QVERIFY(classes->hasFocus());
}

// Alt+1 is sent from a field outside the sheet and must reach the first stop of row 1.
void TestMainWindowKeys::altOneGoesToTheSheet()
{
    startWindow();
    QTest::keyClick(focusedField(), Qt::Key_1, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CBIniSkill1"));
}

QTEST_MAIN(TestMainWindowKeys)
#include "tst_mainwindow_keys.moc"
