// The editor window end to end: start-up, the first activation, the class box, the keyboard and
// the commands, with real message boxes and dialogs answered by a scripted person.
#include "DialogControls.h"
#include "Fixtures.h"
#include "ModalDriver.h"
#include "TempWorkspace.h"
#include "core/FolderLock.h"
#include "dialogs/TextViewer.h"
#include "model/DialogParams.h"
#include "textbox/MemoBox.h"
#include "window/GuiUserInterface.h"
#include "window/MainWindow.h"
#include "window/ScriptProgress.h"
#include "window/TypingWatch.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace {

// The ten lines of a class's General file. The tests tell classes apart by the first line, shown
// in EClassNumber, and the seventh, shown in EOther1; the last, 2006, shows in ETriggerNumber.
Bytes generalFile(const Bytes& classNumber, const Bytes& other1)
{
    return fixture::crlf({classNumber, "4106", "8", "50", "80", "75", other1, "", "", "2006"});
}

// 50 records; row 3 has both boxes checked, 7 and 900.
Bytes skillsFile(std::int32_t row1Max)
{
    // row1Max lands in EMaxSkill1, so its value tells which class's sheet is loaded. A record is
    // 16 bytes, so the file comes to 50 * 16 = 800 bytes.
    Bytes bytes;
    for (int n = 1; n <= 50; ++n) {
        if (n == 1)
            bytes += fixture::skillRecord(0, 0, 0, row1Max);
        else if (n == 3)
            bytes += fixture::skillRecord(1, 7, 1, 900);
        else
            bytes += fixture::skillRecord(0, 0, 0, 300);
    }
    return bytes;
}

std::vector<Bytes> skillNames()
{
    std::vector<Bytes> names;
    for (int n = 1; n <= 50; ++n)
        names.push_back("Skill " + std::to_string(n));
    return names;
}

// Three template sets of three parts. Parts 2 and 3 are empty, so the script's output is one line
// per set and class: with mage, the first part of EditSkillClass becomes "[EditSkillClass mage]".
// finishScript compares the whole output with that.
void writeTemplates(const TempWorkspace& ws)
{
    const char* sets[] = {"EditSkillClass", "EditTrig", "EditPlotItem"};
    for (const char* set : sets) {
        ws.write(std::string(set) + "1.zek", std::string("[") + set + " $$zek&&classname$$]\r\n");
        ws.write(std::string(set) + "2.zek", "");
        ws.write(std::string(set) + "3.zek", "");
    }
}

} // namespace

// Qt Test runs init and cleanup around each test and each data row, so a row starts with a fresh
// folder and no window. A test writes its files first, then calls startWindow, then queues the
// answers on person_ before the click or key that brings up a box, because the box comes up while
// that event is being handled.
class TestMainWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void failedFirstLoadShowsTheErrorBoxAndKeepsTheSelection();
    void firstActivationHappensOnce();
    void enterPressesScript_data();
    void enterPressesScript();
    void enterOnAButtonPressesThatButton();
    void guardMessages_data();
    void guardMessages();
    void addAClass_data();
    void addAClass();
    void addAClassCancelledChangesNothing();
    void deleteAll_data();
    void deleteAll();
    void pickingAClassLoadsIt();
    void editingTheClassBoxReloadsTheSelectedClass();
    void typedValuesReachTheSavedFiles();
    void exitEndsWithoutAQuestion();
    void progressShowsOnlyForLongRuns_data();
    void progressShowsOnlyForLongRuns();
    void progressCannotBeClosed();

private:
    void writeClasses();
    void startWindow();
    // The three lookups go by object name and give null when no child has it, so a renamed widget
    // in the window must be renamed here too. They search anew at each call, since every test
    // builds its own window.
    QLineEdit* edit(const QString& name) const { return window_->findChild<QLineEdit*>(name); }
    QCheckBox* check(const QString& name) const { return window_->findChild<QCheckBox*>(name); }
    QPushButton* button(const QString& name) const
    {
        return window_->findChild<QPushButton*>(name);
    }
    QComboBox* classBox() const
    {
        return window_->findChild<QComboBox*>(QStringLiteral("CBoxClassi"));
    }
    QStringList classBoxEntries() const;
    void finishScript();

    // Declared in the order they are needed. Destruction runs backwards, the same order as in
    // cleanup: the window goes before the DialogParams it was given by reference, and the folder
    // goes last.
    std::unique_ptr<TempWorkspace> ws_;
    std::unique_ptr<ModalDriver> person_;
    std::unique_ptr<DialogParams> params_;
    std::unique_ptr<MainWindow> window_;
};

void TestMainWindowCommands::init()
{
    // The tests also remove files by bare name, such as Classi.zek, so they depend on the
    // workspace being the current folder while it exists.
    ws_ = std::make_unique<TempWorkspace>();
    QVERIFY(ws_->isValid());
    person_ = std::make_unique<ModalDriver>();
}

void TestMainWindowCommands::cleanup()
{
    // The progress tests drop person_ before they begin, so it can be null here.
    if (person_) {
        // A box that no step was queued for, or a queued step that no box used up, fails the test
        // even when its own checks passed.
        QCOMPARE(person_->unexpected(), 0);
        QCOMPARE(person_->stepsLeft(), 0);
    }
    // The window still holds its lock file in the workspace folder and refers to params_, so it is
    // closed before either goes.
    window_.reset();
    params_.reset();
    person_.reset();
    ws_.reset();
    // With everything owned by the test gone, a top-level window still showing was left behind,
    // and it could take the focus from the next test.
    QCOMPARE(visibleTopLevels(), QStringList());
}

void TestMainWindowCommands::writeClasses()
{
    // Sorted with case ignored: mage before Warrior.
    ws_->write("Classi.zek", fixture::crlf({"Warrior", "mage"}));
    ws_->write("SkillsName.zek", fixture::crlf(skillNames()));
    // The two classes differ in three places a test can see: number 3, Staff and 111 for mage;
    // number 1, Sword and 222 for Warrior.
    ws_->write("mageGeneral.zek", generalFile("3", "Staff"));
    ws_->write("mageSkills.zek", skillsFile(111));
    ws_->write("WarriorGeneral.zek", generalFile("1", "Sword"));
    ws_->write("WarriorSkills.zek", skillsFile(222));
}

// Queue answers to boxes of the first activation before calling this, and answers to later boxes
// after it: the wait below runs until no step is left, so a step meant for a later click would
// make it time out.
void TestMainWindowCommands::startWindow()
{
    params_ = std::make_unique<DialogParams>();
    window_ = std::make_unique<MainWindow>(*params_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Boxes of the first activation are answered first; then the window has the focus back, as
    // a window manager gives it back when a box closes.
    QTRY_COMPARE(person_->stepsLeft(), 0);
    window_->activateWindow();
    // Key and focus checks need a window that is really active; an exposed one is merely drawn.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

QStringList TestMainWindowCommands::classBoxEntries() const
{
    QStringList entries;
    for (int i = 0; i < classBox()->count(); ++i)
        entries << classBox()->itemText(i);
    return entries;
}

void TestMainWindowCommands::startUp_data()
{
    QTest::addColumn<bool>("classList");
    QTest::addColumn<bool>("names");
    QTest::newRow("class list and skill names") << true << true;
    QTest::newRow("no class list") << false << true;
    QTest::newRow("no skill names") << true << false;
    QTest::newRow("neither file") << false << false;
}

void TestMainWindowCommands::startUp()
{
    QFETCH(bool, classList);
    QFETCH(bool, names);
    // The full set is written and then trimmed, so in the rows without a class list the files of
    // mage and Warrior are still in the folder. The window must not pick them up without a list.
    writeClasses();
    if (!classList)
        QVERIFY(QFile::remove(QStringLiteral("Classi.zek")));
    if (!names)
        QVERIFY(QFile::remove(QStringLiteral("SkillsName.zek")));
    startWindow();

    // Start-up is silent: no box of any kind.
    QCOMPARE(person_->seenWithText(), QStringList());
    QCOMPARE(edit("ESkillName2")->text(), names ? QStringLiteral("Skill 2") : QString());
    QCOMPARE(edit("ESkillName50")->text(), names ? QStringLiteral("Skill 50") : QString());
    if (classList) {
        // The first entry after sorting is selected and loaded at once, so the fields below hold
        // mage's values although Warrior comes first in the file.
        QCOMPARE(classBoxEntries(), (QStringList{"mage", "Warrior"}));
        QCOMPARE(classBox()->currentIndex(), 0);
        QCOMPARE(classBox()->currentText(), QStringLiteral("mage"));
        QCOMPARE(edit("EClassNumber")->text(), QStringLiteral("3"));
        QCOMPARE(edit("EOther1")->text(), QStringLiteral("Staff"));
        QCOMPARE(edit("EOther1")->cursorPosition(), 0); // a long text shows its beginning
        QCOMPARE(edit("ETriggerNumber")->text(), QStringLiteral("2006"));
        QCOMPARE(edit("EMaxSkill1")->text(), QStringLiteral("111"));
        QVERIFY(check("CBIniSkill3")->isChecked());
        QVERIFY(check("CBMaxSkill3")->isChecked());
        QCOMPARE(edit("EIniSkill3")->text(), QStringLiteral("7"));
    } else {
        QCOMPARE(classBox()->count(), 0);
        QCOMPARE(classBox()->currentIndex(), -1);
        // With no class to load, the window shows its own starting values instead of blanks.
        QCOMPARE(edit("EClassNumber")->text(), QStringLiteral("0"));
        QCOMPARE(edit("EmaxSTR")->text(), QStringLiteral("100"));
        QCOMPARE(edit("EMaxSkill1")->text(), QStringLiteral("1000"));
        QCOMPARE(edit("EMaxSkill26")->text(), QStringLiteral("1000"));
        QVERIFY(!check("CBIniSkill3")->isChecked());
    }
}

void TestMainWindowCommands::failedFirstLoadShowsTheErrorBoxAndKeepsTheSelection()
{
    writeClasses();
    QVERIFY(QFile::remove(QStringLiteral("mageGeneral.zek")));
    // Queued before startWindow, because the box comes up during the first activation, inside that
    // call.
    person_->then(step::ok);
    startWindow();
    QCOMPARE(person_->seenWithText(), QStringList{"QMessageBox: File not found."});
    QCOMPARE(classBox()->currentIndex(), 0);
    // The fields stay at the starting 0 instead of mage's 3, while mage remains selected in the
    // class box.
    QCOMPARE(edit("EClassNumber")->text(), QStringLiteral("0"));
}

void TestMainWindowCommands::firstActivationHappensOnce()
{
    writeClasses();
    startWindow();
    // Unsaved edits, then a file change that a second load would show.
    edit("EClassNumber")->setFocus();
    // Typing would otherwise go in beside the old 3; with the text selected, 77 replaces it.
    edit("EClassNumber")->selectAll();
    QTest::keyClicks(edit("EClassNumber"), "77");
    // The file now says 5 and Wand, while the window shows 77 and Staff. A load on any later
    // activation would replace both, so the two checks at the end tell whether one happened.
    ws_->write("mageGeneral.zek", generalFile("5", "Wand"));

    // A message box takes the focus and gives it back.
    person_->then(step::button(QStringLiteral("&No"))).then(step::ok);
    QTest::mouseClick(button("BBDeleteAll"), Qt::LeftButton);
    QCOMPARE(person_->seenWithText(),
             (QStringList{"QMessageBox: Are you sure you want to delete permanently ALL classes?",
                          "QMessageBox: No"}));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));

    // Another window takes the focus, then the editor gets it back.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.close();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));

    QCOMPARE(edit("EClassNumber")->text(), QStringLiteral("77"));
    QCOMPARE(edit("EOther1")->text(), QStringLiteral("Staff"));
    // A typed value reaches the model without a save, so the model must hold 77 as well as the
    // edit box.
    QCOMPARE(window_->model().fields()[FieldClassNumber], Bytes("77"));
}

// Call this once the viewer has been closed. It checks what a whole run leaves behind for the two
// classes of writeClasses and the templates of writeTemplates.
void TestMainWindowCommands::finishScript()
{
    // The script ends in the text viewer showing roravad_tmp.txt.
    QCOMPARE(person_->seenWithText().value(0), QStringLiteral("TextViewer"));
    QCOMPARE(params_->ViewerFile, Bytes("roravad_tmp.txt"));
    // The template set is the outer loop and the class the inner one: both classes for
    // EditSkillClass, then both for EditTrig, then both for EditPlotItem, six lines in all.
    QCOMPARE(
        ws_->read("roravad_tmp.txt"),
        fixture::crlf({"[EditSkillClass mage]", "[EditSkillClass Warrior]", "[EditTrig mage]",
                       "[EditTrig Warrior]", "[EditPlotItem mage]", "[EditPlotItem Warrior]"}));
    // The last class stays selected, and the window shows it.
    QCOMPARE(classBox()->currentText(), QStringLiteral("Warrior"));
    QCOMPARE(edit("EClassNumber")->text(), QStringLiteral("1"));
}

void TestMainWindowCommands::enterPressesScript_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("sheet edit box") << "EMaxSkill7";
    QTest::newRow("skill name") << "ESkillName40";
    QTest::newRow("class field") << "EOther2";
    QTest::newRow("check box") << "CBIniSkill12";
    QTest::newRow("class box with its list closed") << "CBoxClassi";
}

void TestMainWindowCommands::enterPressesScript()
{
    QFETCH(QString, focus);
    writeClasses();
    writeTemplates(*ws_);
    startWindow();
    QWidget* target = window_->findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    // The editable class box has a line edit inside it, so the focus may be in a child instead of
    // the named widget. The key below goes to whichever widget really has it.
    QTRY_VERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));

    QString viewerName;
    // The name is read before the viewer is closed, as the widget need not outlive that. The step
    // runs while the key click is still being handled, so viewerName is filled in by the time it
    // is compared.
    person_->then([&](QWidget* viewer) {
        viewerName = viewer->accessibleName(); // its title says only "Form5"
        viewer->close();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    finishScript();
    QCOMPARE(viewerName, QStringLiteral("Script viewer"));
}

void TestMainWindowCommands::enterOnAButtonPressesThatButton()
{
    startWindow(); // no classes: nothing selected
    button("BBSaveThisClass")->setFocus();
    person_->then(step::ok);
    QTest::keyClick(button("BBSaveThisClass"), Qt::Key_Return);
    QCOMPARE(person_->seenWithText(), QStringList{"QMessageBox: No class Selected"});
    // The script would have written this file; without it, Enter went to the focused button and
    // not to the Script button.
    QVERIFY(!ws_->exists("roravad_tmp.txt"));
    // Escape answers nothing on the editor window.
    QTest::keyClick(edit("EIniSkill1"), Qt::Key_Escape);
    QCOMPARE(person_->seenWithText().size(), 1);
    QVERIFY(window_->isVisible());
}

void TestMainWindowCommands::guardMessages_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("message");
    QTest::newRow("reload") << "BBReloadThisClass"
                            << "Class not Selected";
    QTest::newRow("save") << "BBSaveThisClass"
                          << "No class Selected";
    QTest::newRow("delete") << "BBDeleteClass"
                            << "You must select a Class first";
}

void TestMainWindowCommands::guardMessages()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, message);
    // No class files are written, so the class box is empty and the command has nothing to work
    // on.
    startWindow();
    QTest::keyClicks(edit("EClassNumber"), "9");
    person_->then(step::ok);
    QTest::mouseClick(button(buttonName), Qt::LeftButton);
    QCOMPARE(person_->seenWithText(), QStringList{"QMessageBox: " + message});
    QCOMPARE(ws_->entries(), QStringList{FolderLockFileName}); // only the window's lock
    // The 9 was typed in front of the starting 0, which gives 90. The refused command must leave
    // that unsaved text alone.
    QCOMPARE(edit("EClassNumber")->text(), QStringLiteral("90"));
}

void TestMainWindowCommands::addAClass_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain name") << "Paladin" << QString();
    // Both accented letters exist in Windows-1252, so the name is allowed and also has to work as
    // a file name.
    QTest::newRow("accented name") << QString::fromUtf8("Év\xC3\xA9que") << QString();
    QTest::newRow("empty name") << ""
                                << "Invalid Class name";
    QTest::newRow("slash") << "a/b"
                           << "Invalid Class name";
    // The name begins with a Greek capital omega, which has no Windows-1252 byte, so it cannot be
    // stored in the class list.
    QTest::newRow("outside Windows-1252")
        << QString::fromUtf8("\xCE\xA9mega") << "Invalid Class name";
}

void TestMainWindowCommands::addAClass()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    writeClasses();
    startWindow();
    // Typed values on the sheet are replaced by the reset table with the shared names.
    QTest::keyClicks(edit("EMaxSkill1"), "5");

    // The prompt takes the first step. A refused name brings up a message box after it, which
    // needs a second one.
    person_->then(step::className(name));
    if (!message.isEmpty())
        person_->then(step::ok);
    QTest::mouseClick(button("BBAddAClass"), Qt::LeftButton);
    QCOMPARE(person_->stepsLeft(), 0);
    // These three checks hold for refused names too: confirming the prompt resets the sheet before
    // the name is judged. Cancelling the prompt does not, as the next test shows.
    QCOMPARE(edit("EMaxSkill1")->text(), QStringLiteral("1000"));
    QVERIFY(!check("CBMaxSkill3")->isChecked());
    QCOMPARE(edit("ESkillName3")->text(), QStringLiteral("Skill 3"));

    if (!message.isEmpty()) {
        // Entry 0 is the name prompt, so the message is entry 1.
        QCOMPARE(person_->seenWithText().value(1), "QMessageBox: " + message);
        QCOMPARE(classBoxEntries(), (QStringList{"mage", "Warrior"}));
        QCOMPARE(classBox()->currentText(), QStringLiteral("mage"));
        QVERIFY(window_->focusWidget() != classBox()); // nothing changed there
        return;
    }
    // The class box takes the focus, so a screen reader says the class it now shows.
    QCOMPARE(window_->focusWidget(), classBox());
    QCOMPARE(person_->seenWithText(), QStringList{"ClassNamePrompt"});
    QCOMPARE(classBoxEntries().size(), 3);
    QCOMPARE(classBox()->currentText(), name);
    QCOMPARE(classBoxEntries().indexOf(name), classBox()->currentIndex());
    // The new class takes the fields shown before: mage's.
    const std::string file = name.toStdString();
    // Only the sheet was reset, not the class fields, so the new General file equals mage's. The
    // Skills file is a full one of 50 records of 16 bytes, 800 in all.
    QCOMPARE(ws_->read(file + "General.zek"), generalFile("3", "Staff"));
    QCOMPARE(ws_->read(file + "Skills.zek").size(), size_t(800));
}

void TestMainWindowCommands::addAClassCancelledChangesNothing()
{
    writeClasses();
    startWindow();
    QTest::keyClicks(edit("EMaxSkill1"), "5");
    person_->then(step::escape);
    QTest::mouseClick(button("BBAddAClass"), Qt::LeftButton);
    QCOMPARE(person_->seenWithText(), QStringList{"ClassNamePrompt"});
    // The 5 went in front of mage's 111 and is still there: a cancelled prompt resets nothing.
    QCOMPARE(edit("EMaxSkill1")->text(), QStringLiteral("5111"));
    QCOMPARE(classBoxEntries(), (QStringList{"mage", "Warrior"}));
    QCOMPARE(params_->NewClassName, Bytes());
    QVERIFY(window_->focusWidget() != classBox());
}

void TestMainWindowCommands::deleteAll_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestMainWindowCommands::deleteAll()
{
    QFETCH(bool, yes);
    writeClasses();
    startWindow();
    person_->then(step::button(yes ? QStringLiteral("&Yes") : QStringLiteral("&No")));
    // Answering No brings up a second box that says "No", which has to be closed as well.
    if (!yes)
        person_->then(step::ok);
    QTest::mouseClick(button("BBDeleteAll"), Qt::LeftButton);
    if (!yes) {
        QCOMPARE(person_->seenWithText().value(1), QStringLiteral("QMessageBox: No"));
        QCOMPARE(classBoxEntries(), (QStringList{"mage", "Warrior"}));
        QVERIFY(ws_->exists("WarriorSkills.zek"));
        return;
    }
    QCOMPARE(classBox()->count(), 0);
    QCOMPARE(classBox()->currentIndex(), -1);
    QCOMPARE(classBox()->currentText(), QString());
    QCOMPARE(ws_->read("Classi.zek"), Bytes());
    QVERIFY(!ws_->exists("WarriorGeneral.zek"));
    // The last class loaded stays on screen.
    QCOMPARE(edit("EClassNumber")->text(), QStringLiteral("1"));
}

void TestMainWindowCommands::pickingAClassLoadsIt()
{
    writeClasses();
    startWindow();
    QTest::keyClicks(edit("EOther1"), "!"); // discarded without a question
    classBox()->setFocus();
    QTest::keyClick(classBox(), Qt::Key_Down);
    QCOMPARE(classBox()->currentIndex(), 1);
    // The model keeps its own selected index, which the commands work from, so it has to follow
    // the box.
    QCOMPARE(window_->model().classList().selectedIndex(), 1);
    QCOMPARE(edit("EClassNumber")->text(), QStringLiteral("1"));
    QCOMPARE(edit("EOther1")->text(), QStringLiteral("Sword"));
    QCOMPARE(edit("EMaxSkill1")->text(), QStringLiteral("222"));
}

void TestMainWindowCommands::editingTheClassBoxReloadsTheSelectedClass()
{
    writeClasses();
    startWindow();
    QTest::keyClicks(edit("EMaxSkill1"), "9");
    QCOMPARE(edit("EMaxSkill1")->text(), QStringLiteral("9111"));
    // Typing a name that matches no entry: the program still reads only the selected entry.
    QLineEdit* typed = classBox()->lineEdit();
    typed->setFocus();
    typed->selectAll();
    // No entry starts with these letters, so the box's completion adds nothing to them and the
    // text stays "zz".
    QTest::keyClicks(typed, "zz");
    QCOMPARE(typed->text(), QStringLiteral("zz"));
    QCOMPARE(window_->model().classList().selectedIndex(), 0);
    // The edit in the class box loaded mage again, which dropped the unsaved 9 in front of 111.
    QCOMPARE(edit("EMaxSkill1")->text(), QStringLiteral("111"));
    QCOMPARE(classBoxEntries(), (QStringList{"mage", "Warrior"}));
}

void TestMainWindowCommands::typedValuesReachTheSavedFiles()
{
    writeClasses();
    startWindow();
    edit("EOther3")->setFocus();
    QTest::keyClicks(edit("EOther3"), "Ring");
    QTest::mouseClick(check("CBIniSkill2"), Qt::LeftButton);
    // Selected so that the typed number replaces the old one instead of joining it.
    edit("EIniSkill2")->selectAll();
    QTest::keyClicks(edit("EIniSkill2"), "300"); // keeps its low 8 bits: 44
    QTest::mouseClick(button("BBSaveThisClass"), Qt::LeftButton);
    QCOMPARE(person_->seenWithText(), QStringList());

    QCOMPARE(ws_->read("mageGeneral.zek"),
             fixture::crlf({"3", "4106", "8", "50", "80", "75", "Staff", "", "Ring", "2006"}));
    const Bytes skills = ws_->read("mageSkills.zek");
    // Row 2 begins at byte (2 - 1) * 16 = 16. The 1 is the box just checked and 44 is 300 - 256.
    // The 300 at the end is the row's untouched maximum from skillsFile, not the number typed
    // above.
    QCOMPARE(skills.substr(16, 16), fixture::skillRecord(1, 44, 0, 300));
    // The sheet keeps the texts as typed until the class is loaded again.
    QCOMPARE(edit("EIniSkill2")->text(), QStringLiteral("300"));
    // Loading again reads the file, so the box now shows the stored 44 in place of the typed 300.
    QTest::mouseClick(button("BBReloadThisClass"), Qt::LeftButton);
    QCOMPARE(edit("EIniSkill2")->text(), QStringLiteral("44"));
}

void TestMainWindowCommands::exitEndsWithoutAQuestion()
{
    writeClasses();
    startWindow();
    QTest::keyClicks(edit("EOther1"), "unsaved");
    window_->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
    QVERIFY(!window_->isVisible());
    QCOMPARE(person_->seenWithText(), QStringList());
    // The file still has its first contents: leaving drops the unsaved text and does not write it.
    QCOMPARE(ws_->read("mageGeneral.zek"), generalFile("3", "Staff"));
}

void TestMainWindowCommands::progressShowsOnlyForLongRuns_data()
{
    // Steps as "ms:pass:class" on the run's own clock (from its first step at 0), and what the
    // box shows after the last: its value, or -1 for no box. 40 classes, three passes.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("label");
    const int show = ScriptProgress::ShowAfterMs;
    const int every = ScriptProgress::UpdateEveryMs;
    const auto at = [](int ms, int pass, int index) {
        return QStringLiteral("%1:%2:%3").arg(ms).arg(pass).arg(index);
    };
    // The last step is one millisecond short of the limit, so even the last class of the last pass
    // brings up no box.
    QTest::newRow("a short run shows nothing")
        << QStringList{at(0, 0, 0), at(10, 0, 1), at(show - 1, 2, 39)} << -1 << QString();
    // Value = pass * 40 + class, both counted from 0: 1 * 40 + 4 = 44. The label counts from 1,
    // hence pass 2 and class 5.
    QTest::newRow("a long run shows where it is")
        << QStringList{at(0, 0, 0), at(show, 1, 4)} << 44 << "Pass 2 of 3, class 5 of 40";
    // One millisecond before the next update is due, the step to value 80 is passed over and the
    // box keeps 44.
    QTest::newRow("no update within the interval")
        << QStringList{at(0, 0, 0), at(show, 1, 4), at(show + every - 1, 2, 0)} << 44
        << "Pass 2 of 3, class 5 of 40";
    // Exactly at the interval the update goes through: 2 * 40 + 1 = 81.
    QTest::newRow("an update once the interval is over")
        << QStringList{at(0, 0, 0), at(show, 1, 4), at(show + every, 2, 1)} << 81
        << "Pass 3 of 3, class 2 of 40";
    // A step back to pass 0, class 0 begins a new run. The old box goes, and the last step comes 1
    // ms into the new run, far from the limit.
    QTest::newRow("a new run starts the wait again")
        << QStringList{at(0, 0, 0), at(show, 1, 4), at(show + 1, 0, 0), at(show + 2, 0, 9)} << -1
        << QString();
}

void TestMainWindowCommands::progressShowsOnlyForLongRuns()
{
    QFETCH(QStringList, steps);
    QFETCH(int, shown);
    QFETCH(QString, label);
    person_.reset(); // nobody answers: the box is driven by the run alone
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // The clock starts at 1000 instead of 0, so the result must come from time differences and not
    // from the bare reading. It is declared before progress, which reads it through a reference.
    qint64 now = 1000;
    ScriptProgress progress(&parent, [&now] { return now; });
    auto box = [&parent] { return parent.findChild<QProgressDialog*>(); };

    for (const QString& step : steps) {
        const QStringList parts = step.split(QLatin1Char(':'));
        // Set before the step, which reads the clock to decide whether to show or update the box.
        now = 1000 + parts[0].toInt();
        progress.step(parts[1].toInt(), parts[2].toInt(), 40);
    }
    if (shown < 0) {
        QVERIFY(!box());
        return;
    }
    QVERIFY(box());
    QVERIFY(box()->isVisible());
    QVERIFY(box()->isModal());
    QCOMPARE(box()->labelText(), label);
    QCOMPARE(box()->value(), shown);
    // Three passes over 40 classes: 3 * 40 = 120.
    QCOMPARE(box()->maximum(), 120);
}

// The person can neither cancel nor close the box; it goes when the run ends.
void TestMainWindowCommands::progressCannotBeClosed()
{
    person_.reset();
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    qint64 now = 0;
    ScriptProgress progress(&parent, [&now] { return now; });
    progress.step(0, 0, 40);
    now = ScriptProgress::ShowAfterMs;
    // The first step merely starts the wait; this one, at the limit, brings the box up.
    progress.step(0, 5, 40);
    auto* box = parent.findChild<QProgressDialog*>();
    QVERIFY(box);
    QTest::keyClick(box, Qt::Key_Escape);
    box->close();
    QVERIFY(box->isVisible());
    progress.finish();
    // Looked up anew because finish deletes the box at once, without waiting for the event loop;
    // the pointer above must not be used after it.
    QVERIFY(!parent.findChild<QProgressDialog*>());
}

QTEST_MAIN(TestMainWindowCommands)
#include "tst_mainwindow_commands.moc"
