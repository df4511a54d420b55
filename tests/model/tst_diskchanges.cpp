// Files changed by another program while an editor has them loaded: the reload question, the
// question before a write, what each answer leaves on disk and on screen, and two editors on one
// folder. Both editors run in this process on one temporary folder, as two windows would.
#include "EditorSession.h"
#include "Fixtures.h"
#include "ScriptExample.h"
#include "TempWorkspace.h"
#include "TestTypes.h"
#include "model/HelpFiles.h"
#include "script/TemplateSets.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Lines = std::vector<Bytes>;

const Lines BardFields{"1", "10", "0", "50", "70", "80", "lute", "", "", "21"};
const Lines MageFields{"2", "20", "1", "40", "120", "60", "staff", "robe", "", "22"};

const char* const ReloadBard = "reload? BardGeneral.zek changed on disk. Reload it?";
const char* const OverwriteBard = "overwrite? BardGeneral.zek was changed by another program "
                                  "since it was loaded. Overwrite it?";

void writeBardAndMage(const TempWorkspace& ws)
{
    ws.write("Classi.zek", "Bard\r\nMage\r\n");
    Lines names(SkillCount);
    names[0] = "Archery";
    ws.write("SkillsName.zek", fixture::crlf(names));
    writeClassFiles(ws, "Bard", BardFields, resetSkills());
    writeClassFiles(ws, "Mage", MageFields, resetSkills());
}

// An editor as the window runs it: watching its files, started, Bard shown.
struct Watching : EditorSession
{
    Watching()
    {
        editor.trackDiskChanges();
        start();
    }
    Bytes field(GeneralField f) const { return editor.fields()[f]; }
};

// Another program's save: the new bytes in a temporary file, renamed over the old one, as text
// editors and version control do.
void replaceByRename(const TempWorkspace& ws, const std::string& name, const Bytes& bytes)
{
    ws.write(name + ".new", bytes);
    if (ws.exists(name))
        QVERIFY(QFile::remove(QString::fromStdString(ws.filePath(name))));
    QVERIFY(QFile::rename(QString::fromStdString(ws.filePath(name + ".new")),
                          QString::fromStdString(ws.filePath(name))));
}

// Moves the file's time a few seconds on without touching its bytes.
void touchLater(const TempWorkspace& ws, const std::string& name)
{
    struct stat status;
    QCOMPARE(::stat(ws.filePath(name).c_str(), &status), 0);
    struct timespec times[2] = {status.st_atim, status.st_mtim};
    times[1].tv_sec += 5;
    QCOMPARE(::utimensat(AT_FDCWD, ws.filePath(name).c_str(), times, 0), 0);
}

// Writes `bytes` over the file, in place or by rename, and gives it back its old modification
// time, as an edit followed by `touch -r` does. The wait lets the change time move on even where
// the system's clock for it is coarse.
void rewriteKeepingTime(const TempWorkspace& ws, const std::string& name, const Bytes& bytes,
                        bool byRename)
{
    struct stat before;
    QCOMPARE(::stat(ws.filePath(name).c_str(), &before), 0);
    QTest::qWait(30);
    if (byRename)
        replaceByRename(ws, name, bytes);
    else
        ws.write(name, bytes);
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, ws.filePath(name).c_str(), times, 0), 0);
    struct stat after;
    QCOMPARE(::stat(ws.filePath(name).c_str(), &after), 0);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// Every file's name and bytes; `skipped` (a FIFO) is not read.
QStringList workspaceBytes(const TempWorkspace& ws, const QString& skipped = {})
{
    QStringList files;
    for (const QString& name : ws.entries()) {
        if (name != skipped)
            files << name + QLatin1Char('=') +
                         QString::fromLatin1(
                             QByteArray::fromStdString(ws.read(name.toStdString())).toHex());
    }
    return files;
}

Bytes bardGeneralWith(GeneralField field, const Bytes& value)
{
    Lines lines = BardFields;
    lines[static_cast<size_t>(field)] = value;
    return fixture::crlf(lines);
}

// The window's whole state as one text: the list with its selection, the fields, every sheet row.
QString shownState(const ClassEditor& editor)
{
    QStringList parts;
    for (const Bytes& name : editor.classList().names())
        parts << QString::fromStdString(name);
    parts << QString::number(editor.classList().selectedIndex());
    for (const Bytes& field : editor.fields())
        parts << QString::fromStdString(field);
    for (const SheetRow& row : editor.sheet())
        parts << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(row.iniChecked)
                     .arg(QString::fromStdString(row.iniText))
                     .arg(row.maxChecked)
                     .arg(QString::fromStdString(row.maxText), QString::fromStdString(row.name));
    return parts.join(QLatin1Char('|'));
}

// Bard with eleven max boxes ticked, so a sheet reset shows in its skills file.
SkillTableType bardSkills()
{
    SkillTableType table = resetSkills();
    for (int n = 1; n <= 11; ++n) {
        table[n].MaxSelected = true;
        table[n].MaxSkill = 500 + n;
    }
    return table;
}

QStringList names(const ClassEditor& editor)
{
    QStringList list;
    for (const Bytes& name : editor.classList().names())
        list << QString::fromStdString(name);
    return list;
}

const char* const CtrlZNote = " holds text after a Ctrl-Z byte. That text is not read, and saving "
                              "the file keeps it after the file's own lines.";

} // namespace

class TestDiskChanges : public QObject
{
    Q_OBJECT

private slots:
    void twoEditorsOnOneFolder_data();
    void twoEditorsOnOneFolder();
    void reloadQuestionAnswers_data();
    void reloadQuestionAnswers();
    void touchWithoutChangeAsksNothing();
    void rewriteKeepingSizeAndTimeIsAChange_data();
    void rewriteKeepingSizeAndTimeIsAChange();
    void aScriptRunLoadsNoClassForThePerson();
    void aClassFileNeverReadIsJudgedByItsTime();
    void editsOnScreenHoldTheReloadQuestionBack();
    void valuesNotTextsTellAnEdit();
    void classListChangedKeepsOrMovesTheSelection_data();
    void classListChangedKeepsOrMovesTheSelection();
    void skillNamesChangedReloadNames();
    void everyWritingCommandAsksFirst_data();
    void everyWritingCommandAsksFirst();
    void templateFilesCheckedLikeClassFiles();
    void withoutWatchingNothingIsAsked();
    void fifoInPlaceOfAClassFileIsNotRead();
    void aSaveMergesTheListAndAsksAboutTheClassOnly();
    void aFifoInPlaceOfTheListStopsTheMerge();
    void mergedListsKeepEachWindowsAddsAndDeletes();
    void templateOkNamesEveryChangedFile();
    void addClassCancelLeavesTheWindowAsItWas();
    void editedSkillNamesAreNotReloadedOver();
    void namesReloadKeepsTheClassEdits();
    void aHeldChangeIsOfferedOnceTheWindowIsClean_data();
    void aHeldChangeIsOfferedOnceTheWindowIsClean();
    void aCancelledOverwriteIsNotAskedAgain();
    void deleteAllAsksAboutAClassListedElsewhere_data();
    void deleteAllAsksAboutAClassListedElsewhere();
    void deletedFilesAreCalledDeleted();
    void savingOverDeletedFilesNamesEach_data();
    void savingOverDeletedFilesNamesEach();
    void textAfterCtrlZInTheListIsKept_data();
    void textAfterCtrlZInTheListIsKept();
    void aMergedListKeepsTheFilesTextAfterCtrlZ();
    void textAfterCtrlZInTheSkillNamesIsKept();
    void helpFallsBackToTheInstalledGuide();
};

// Window A saves maxSTR 111; B, which loaded Bard before, saves its Other1. A's value must not
// vanish unseen: B is asked, and Cancel leaves A's file byte for byte.
void TestDiskChanges::twoEditorsOnOneFolder_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("Cancel keeps A's save") << false;
    QTest::newRow("Overwrite writes B's values") << true;
}

void TestDiskChanges::twoEditorsOnOneFolder()
{
    QFETCH(bool, overwrite);
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching a;
    Watching b;
    a.editor.fields()[FieldMaxStr] = "111";
    QVERIFY(a.editor.run(&ClassEditor::saveClass));
    QCOMPARE(a.person.log(), QStringList());
    const QStringList afterA = workspaceBytes(ws);

    b.editor.fields()[FieldOther1] = "from B";
    b.editor.run(&ClassEditor::checkDiskChanges); // B has edits: no reload offered
    QCOMPARE(b.person.log(), QStringList());
    b.person.answerOverwrite(overwrite);
    QVERIFY(b.editor.run(&ClassEditor::saveClass));
    QCOMPARE(b.person.log(), QStringList{QString::fromLatin1(OverwriteBard) +
                                         (overwrite ? ": overwrite" : ": cancel")});
    if (overwrite) {
        Lines expected = BardFields;
        expected[FieldOther1] = "from B";
        QCOMPARE(ws.read("BardGeneral.zek"), fixture::crlf(expected));
    } else {
        QCOMPARE(workspaceBytes(ws), afterA);
        QCOMPARE(ws.read("BardGeneral.zek"), bardGeneralWith(FieldMaxStr, "111"));
    }
    // Either way B's own values stay on screen, and A, whose file B may have overwritten, is
    // offered B's version only if B wrote.
    QCOMPARE(b.field(FieldOther1), Bytes("from B"));
    if (overwrite)
        a.person.answerReload(false);
    a.editor.run(&ClassEditor::checkDiskChanges);
    QCOMPARE(a.person.log(),
             overwrite ? QStringList{QString::fromLatin1(ReloadBard) + ": ignore"} : QStringList());
}

void TestDiskChanges::reloadQuestionAnswers_data()
{
    QTest::addColumn<bool>("reload");
    QTest::newRow("Reload") << true;
    QTest::newRow("Ignore") << false;
}

// A class file replaced by rename while the shown class is unchanged: one question; Reload shows
// the new values, Ignore keeps the old ones and asks no more, but a save still asks first.
void TestDiskChanges::reloadQuestionAnswers()
{
    QFETCH(bool, reload);
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    replaceByRename(ws, "BardGeneral.zek", bardGeneralWith(FieldMaxStr, "99"));
    s.person.answerReload(reload);
    QVERIFY(s.editor.run(&ClassEditor::checkDiskChanges));
    QCOMPARE(s.person.log(),
             QStringList{QString::fromLatin1(ReloadBard) + (reload ? ": reload" : ": ignore")});
    QCOMPARE(s.field(FieldMaxStr), Bytes(reload ? "99" : "50"));
    QCOMPARE(s.editor.classList().selectedName(), Bytes("Bard"));

    s.person.clear();
    s.editor.run(&ClassEditor::checkDiskChanges);
    QCOMPARE(s.person.log(), QStringList()); // asked once about one change

    if (!reload)
        s.person.answerOverwrite(false);
    s.editor.run(&ClassEditor::saveClass);
    QCOMPARE(s.person.log(),
             reload ? QStringList() : QStringList{QString::fromLatin1(OverwriteBard) + ": cancel"});
    QCOMPARE(ws.read("BardGeneral.zek"), bardGeneralWith(FieldMaxStr, "99"));
    QVERIFY(s.person.allAnswersUsed());
}

// A new time on the same bytes (touch, or a save of identical text) is no change.
void TestDiskChanges::touchWithoutChangeAsksNothing()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    touchLater(ws, "BardGeneral.zek");
    touchLater(ws, "Classi.zek");
    replaceByRename(ws, "SkillsName.zek", ws.read("SkillsName.zek"));
    s.editor.run(&ClassEditor::checkDiskChanges);
    s.editor.fields()[FieldOther2] = "edited";
    s.editor.run(&ClassEditor::saveClass);
    s.editor.run(&ClassEditor::saveSkillNames);
    QCOMPARE(s.person.log(), QStringList());
    QCOMPARE(ws.read("BardGeneral.zek"), bardGeneralWith(FieldOther2, "edited"));
}

void TestDiskChanges::rewriteKeepingSizeAndTimeIsAChange_data()
{
    QTest::addColumn<bool>("byRename");
    QTest::newRow("in place") << false;
    QTest::newRow("by rename") << true;
}

// The same size and modification time do not make the same bytes: the reload is offered, and a
// save (after Ignore) asks before it writes over the other program's values.
void TestDiskChanges::rewriteKeepingSizeAndTimeIsAChange()
{
    QFETCH(bool, byRename);
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    const Bytes theirs = bardGeneralWith(FieldMaxStr, "99");
    rewriteKeepingTime(ws, "BardGeneral.zek", theirs, byRename);
    s.person.answerReload(false);
    s.editor.run(&ClassEditor::checkDiskChanges);
    s.editor.fields()[FieldOther2] = "edited";
    s.person.answerOverwrite(false);
    s.editor.run(&ClassEditor::saveClass);
    QCOMPARE(s.person.log(), (QStringList{QString::fromLatin1(ReloadBard) + ": ignore",
                                          QString::fromLatin1(OverwriteBard) + ": cancel"}));
    QCOMPARE(ws.read("BardGeneral.zek"), theirs);
    QCOMPARE(s.field(FieldOther2), Bytes("edited"));
}

// The script reads every class, but the person has seen only the class it leaves shown: a class
// changed elsewhere and only read by the run is still asked about before it is written over.
void TestDiskChanges::aScriptRunLoadsNoClassForThePerson()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    writeTemplates(ws, {{"EditSkillClass1.zek", "$$zek&&other1$$\r\n"}});
    Watching s;
    replaceByRename(ws, "BardGeneral.zek", bardGeneralWith(FieldOther1, "harp"));
    Bytes mageSkills;
    for (int n = 1; n <= SkillCount; ++n)
        mageSkills += fixture::skillRecord(2, 6, 0, 10);
    replaceByRename(ws, "MageSkills.zek", mageSkills);
    QVERIFY(s.editor.run(&ClassEditor::scriptAllClasses));
    QCOMPARE(s.editor.classList().selectedName(), Bytes("Mage")); // the run ends on the last class
    QVERIFY(ws.read("roravad_tmp.txt").find("harp") != Bytes::npos);

    s.editor.run(&ClassEditor::saveClass); // Mage, as the run left it shown: nothing to ask
    QCOMPARE(s.person.log().filter(QStringLiteral("overwrite?")), QStringList());
    s.person.answerConfirm(true);
    s.person.answerOverwrite(false);
    QVERIFY(s.editor.run(&ClassEditor::deleteAllClasses));
    QCOMPARE(s.person.log().filter(QStringLiteral("overwrite?")),
             QStringList(QString::fromLatin1(OverwriteBard) + QStringLiteral(": cancel")));
}

// Class files the program has not read are known at start-up by their size and time only, so
// that a start in a folder of thousands of classes reads none of them: a change to one is asked
// about, and so is a touch, which cannot be told from a change without the bytes.
void TestDiskChanges::aClassFileNeverReadIsJudgedByItsTime()
{
    for (const bool contentChanged : {false, true}) {
        TempWorkspace ws;
        writeBardAndMage(ws);
        Watching s;
        if (contentChanged)
            replaceByRename(ws, "MageGeneral.zek", "written elsewhere\r\n");
        else
            touchLater(ws, "MageGeneral.zek");
        s.person.answerConfirm(true);
        s.person.answerOverwrite(false);
        QVERIFY(s.editor.run(&ClassEditor::deleteAllClasses));
        QCOMPARE(s.person.log().filter(QStringLiteral("overwrite?")).size(), 1);
        QVERIFY(ws.exists("MageGeneral.zek"));
    }
}

// Unsaved edits would be lost by a reload, so no reload is offered; once they are undone by hand
// the change is offered.
void TestDiskChanges::editsOnScreenHoldTheReloadQuestionBack()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    s.editor.sheet()[4].maxChecked = true;
    replaceByRename(ws, "BardGeneral.zek", bardGeneralWith(FieldMaxStr, "99"));
    s.editor.run(&ClassEditor::checkDiskChanges);
    QCOMPARE(s.person.log(), QStringList());
    QCOMPARE(s.field(FieldMaxStr), Bytes("50"));

    s.editor.sheet()[4].maxChecked = false;
    s.person.answerReload(true);
    s.editor.run(&ClassEditor::checkDiskChanges);
    QCOMPARE(s.person.log(), QStringList{QString::fromLatin1(ReloadBard) + ": reload"});
    QCOMPARE(s.field(FieldMaxStr), Bytes("99"));
}

// "007" in a box that was loaded as 7 stores the same value: not an edit. 300 stores 44, which is
// one, in an initial-skill box loaded as 0.
void TestDiskChanges::valuesNotTextsTellAnEdit()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    QVERIFY(s.editor.shownClassUnchanged());
    s.editor.sheet()[0].maxText = "01000";
    s.editor.sheet()[1].iniText = " 0";
    QVERIFY(s.editor.shownClassUnchanged());
    s.editor.sheet()[1].iniText = "300";
    QVERIFY(!s.editor.shownClassUnchanged());
    s.editor.sheet()[1].iniText = "256"; // stored as 0, as loaded
    QVERIFY(s.editor.shownClassUnchanged());
    s.editor.fields()[FieldOther3] = " ";
    QVERIFY(!s.editor.shownClassUnchanged());
}

void TestDiskChanges::classListChangedKeepsOrMovesTheSelection_data()
{
    QTest::addColumn<Bytes>("newList");
    QTest::addColumn<Bytes>("selected");
    QTest::addColumn<Bytes>("maxStr");
    QTest::newRow("shown class still listed stays selected")
        << Bytes("Mage\r\nAnt\r\nBard\r\n") << Bytes("Bard") << Bytes("50");
    QTest::newRow("shown class gone: the first is selected and loaded")
        << Bytes("Mage\r\n") << Bytes("Mage") << Bytes("40");
}

void TestDiskChanges::classListChangedKeepsOrMovesTheSelection()
{
    QFETCH(Bytes, newList);
    QFETCH(Bytes, selected);
    QFETCH(Bytes, maxStr);
    TempWorkspace ws;
    writeBardAndMage(ws);
    writeClassFiles(ws, "Ant", BardFields, resetSkills());
    Watching s;
    replaceByRename(ws, "Classi.zek", newList);
    s.person.answerReload(true);
    s.editor.run(&ClassEditor::checkDiskChanges);
    QCOMPARE(s.person.log(),
             QStringList{QStringLiteral("reload? Classi.zek changed on disk. Reload it?: reload")});
    QCOMPARE(s.editor.classList().selectedName(), selected);
    QCOMPARE(s.field(FieldMaxStr), maxStr);
    QCOMPARE(s.editor.classList().count(),
             static_cast<int>(std::count(newList.begin(), newList.end(), '\n')));
}

void TestDiskChanges::skillNamesChangedReloadNames()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    Lines names(SkillCount);
    names[0] = "Archery";
    names[1] = "Bowmaking";
    replaceByRename(ws, "SkillsName.zek", fixture::crlf(names));
    // Several changes at once make one question.
    replaceByRename(ws, "BardGeneral.zek", bardGeneralWith(FieldMaxStr, "99"));
    s.person.answerReload(true);
    s.editor.run(&ClassEditor::checkDiskChanges);
    QCOMPARE(s.person.log(),
             QStringList{QStringLiteral("reload? SkillsName.zek, BardGeneral.zek changed on disk. "
                                        "Reload it?: reload")});
    QCOMPARE(s.editor.sheet()[1].name, Bytes("Bowmaking"));
    QCOMPARE(s.field(FieldMaxStr), Bytes("99"));
    QVERIFY(s.editor.shownClassUnchanged());
}

// Each writing command checks the files it will write, asks once, and Cancel writes nothing;
// Overwrite lets it run as always.
void TestDiskChanges::everyWritingCommandAsksFirst_data()
{
    QTest::addColumn<int>("commandIndex");
    QTest::addColumn<std::string>("changedFile");
    QTest::addColumn<bool>("overwrite");
    const struct
    {
        const char* name;
        int command;
        const char* file;
    } commands[] = {
        {"Save this class", 0, "BardSkills.zek"},
        {"Save skill names", 1, "SkillsName.zek"},
        {"Add a Class over files that appeared", 2, "NewGeneral.zek"},
        {"Delete Class", 3, "BardGeneral.zek"},
        {"Delete All, a class not shown", 4, "MageSkills.zek"},
    };
    for (const auto& c : commands) {
        for (bool overwrite : {false, true}) {
            QTest::addRow("%s, %s", c.name, overwrite ? "Overwrite" : "Cancel")
                << c.command << std::string(c.file) << overwrite;
        }
    }
}

void TestDiskChanges::everyWritingCommandAsksFirst()
{
    QFETCH(int, commandIndex);
    const ClassEditor::Command commands[] = {&ClassEditor::saveClass, &ClassEditor::saveSkillNames,
                                             &ClassEditor::addClass, &ClassEditor::deleteClass,
                                             &ClassEditor::deleteAllClasses};
    const ClassEditor::Command command = commands[commandIndex];
    QFETCH(std::string, changedFile);
    QFETCH(bool, overwrite);
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    // What another program wrote: text, or a skills file that still loads.
    Bytes otherBytes = "written elsewhere\r\n";
    if (changedFile.find("Skills.zek") != std::string::npos) {
        otherBytes.clear();
        for (int n = 1; n <= SkillCount; ++n)
            otherBytes += fixture::skillRecord(1, 5, 0, 10);
    }
    replaceByRename(ws, changedFile, otherBytes);
    const QStringList before = workspaceBytes(ws);
    if (command == &ClassEditor::addClass)
        s.person.answerPrompt("New");
    if (command == &ClassEditor::deleteAllClasses)
        s.person.answerConfirm(true);
    s.person.answerOverwrite(overwrite);
    QVERIFY(s.editor.run(command));
    const QString question = QString::fromStdString(changedFile) +
                             " was changed by another program since it was loaded. Overwrite it?";
    QVERIFY2(s.person.log().contains(QStringLiteral("overwrite? ") + question +
                                     (overwrite ? ": overwrite" : ": cancel")),
             qPrintable(s.person.log().join(QLatin1Char('\n'))));
    QCOMPARE(s.person.log().filter(QStringLiteral("overwrite?")).size(), 1);
    QVERIFY(s.person.allAnswersUsed());
    if (overwrite)
        QVERIFY(workspaceBytes(ws) != before);
    else
        QCOMPARE(workspaceBytes(ws), before);
}

void TestDiskChanges::templateFilesCheckedLikeClassFiles()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    ws.write("EditTrig1.zek", "trig one\r\n");
    Watching s;
    const std::vector<WorkspaceFile> trig = templateSetFiles(TrigSet);
    QCOMPARE(trig.size(), size_t(3));
    QCOMPARE(trig[0].path, std::string("EditTrig1.zek"));
    s.editor.recordFiles(trig); // as the template editor opens
    QVERIFY(s.editor.mayWrite(trig));
    ws.write("EditTrig3.zek", "appeared\r\n");
    s.person.answerOverwrite(false);
    QVERIFY(!s.editor.mayWrite(trig));
    QCOMPARE(s.person.log(), QStringList{QStringLiteral(
                                 "overwrite? EditTrig3.zek was changed by another program since "
                                 "it was loaded. Overwrite it?: cancel")});
}

// The command-line tool reads once and writes once: its editor asks nothing.
void TestDiskChanges::withoutWatchingNothingIsAsked()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    EditorSession s;
    s.start();
    replaceByRename(ws, "BardGeneral.zek", bardGeneralWith(FieldMaxStr, "99"));
    s.editor.run(&ClassEditor::checkDiskChanges);
    s.editor.run(&ClassEditor::saveClass);
    QCOMPARE(s.person.log(), QStringList());
    QCOMPARE(ws.read("BardGeneral.zek"), fixture::crlf(BardFields));
}

// A FIFO put in place of a class file would block a reader forever: it is noticed as a change and
// the save asks first, but nothing opens it.
void TestDiskChanges::fifoInPlaceOfAClassFileIsNotRead()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    QVERIFY(QFile::remove(QString::fromStdString(ws.filePath("BardSkills.zek"))));
    QCOMPARE(::mkfifo(ws.filePath("BardSkills.zek").c_str(), 0600), 0);
    s.person.answerOverwrite(false);
    QVERIFY(s.editor.run(&ClassEditor::saveClass));
    QCOMPARE(s.person.log(),
             QStringList{QStringLiteral("overwrite? BardSkills.zek was changed by another program "
                                        "since it was loaded. Overwrite it?: cancel")});
}

// A adds Zed and saves Bard; B, with an unsaved edit to Bard, saves over A's Bard. B is asked about
// BardGeneral.zek alone: the class list is merged, so Zed stays listed, on disk and in B's box.
void TestDiskChanges::aSaveMergesTheListAndAsksAboutTheClassOnly()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching a;
    Watching b;
    a.person.answerPrompt("Zed");
    QVERIFY(a.editor.run(&ClassEditor::addClass));
    QVERIFY(a.pick(0));
    a.editor.fields()[FieldMaxStr] = "111";
    QVERIFY(a.editor.run(&ClassEditor::saveClass));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\nMage\r\nZed\r\n"));

    b.editor.fields()[FieldOther1] = "from B";
    b.person.answerOverwrite(true);
    QVERIFY(b.editor.run(&ClassEditor::saveClass));
    QCOMPARE(b.person.log(), QStringList{QString::fromLatin1(OverwriteBard) + ": overwrite"});
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\nMage\r\nZed\r\n"));
    QCOMPARE(names(b.editor), (QStringList{"Bard", "Mage", "Zed"}));
    QCOMPARE(b.editor.classList().selectedName(), Bytes("Bard"));
    QCOMPARE(ws.read("BardGeneral.zek"), bardGeneralWith(FieldOther1, "from B"));
    QVERIFY(ws.exists("ZedGeneral.zek"));

    // B's list now is the file's: a class B deletes goes, and A's Zed stays.
    QVERIFY(b.pick(1));
    QVERIFY(b.editor.run(&ClassEditor::deleteClass));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\nZed\r\n"));
}

// The merge reads the list again: a FIFO put in its place is refused, not waited on, and the
// save writes nothing.
void TestDiskChanges::aFifoInPlaceOfTheListStopsTheMerge()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    QVERIFY(QFile::remove(QString::fromStdString(ws.filePath("Classi.zek"))));
    QCOMPARE(::mkfifo(ws.filePath("Classi.zek").c_str(), 0600), 0);
    const QStringList before = workspaceBytes(ws, QStringLiteral("Classi.zek"));
    s.editor.fields()[FieldOther1] = "edited";
    QVERIFY(!s.editor.run(&ClassEditor::saveClass));
    QCOMPARE(s.person.log(), QStringList{"error: File access denied."});
    QCOMPARE(workspaceBytes(ws, QStringLiteral("Classi.zek")), before);
}

// Each window's own additions and deletions survive the other's writes, duplicates counted.
void TestDiskChanges::mergedListsKeepEachWindowsAddsAndDeletes()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching a;
    Watching b;
    QVERIFY(a.pick(1));
    QVERIFY(a.editor.run(&ClassEditor::deleteClass)); // Mage
    b.person.answerPrompt("Bard");                    // a second Bard
    QVERIFY(b.editor.run(&ClassEditor::addClass));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\nBard\r\n"));
    QCOMPARE(names(b.editor), (QStringList{"Bard", "Bard"}));
    QCOMPARE(b.editor.classList().selectedIndex(), 1); // the entry B added
    a.person.answerPrompt("Yew");
    QVERIFY(a.editor.run(&ClassEditor::addClass));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\nBard\r\nYew\r\n"));
    QCOMPARE(a.person.log().filter(QStringLiteral("overwrite?")), QStringList());
    QCOMPARE(b.person.log().filter(QStringLiteral("overwrite?")), QStringList());
}

// Both windows in the [TRIG] editor: A's OK wrote PARTE 1 and 3, so B's OK names both files.
void TestDiskChanges::templateOkNamesEveryChangedFile()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    writeTemplates(ws, {{"EditTrig1.zek", "one\r\n"},
                        {"EditTrig2.zek", "two\r\n"},
                        {"EditTrig3.zek", "three\r\n"}});
    Watching a;
    Watching b;
    const std::vector<WorkspaceFile> trig = templateSetFiles(TrigSet);
    a.editor.recordFiles(trig);
    b.editor.recordFiles(trig);
    QVERIFY(a.editor.mayWrite(trig));
    ws.write("EditTrig1.zek", "one from A\r\n");
    ws.write("EditTrig2.zek", "two\r\n");
    ws.write("EditTrig3.zek", "three from A\r\n");
    a.editor.recordFiles(trig);
    b.person.answerOverwrite(false);
    QVERIFY(!b.editor.mayWrite(trig));
    QCOMPARE(b.person.log(),
             QStringList{QStringLiteral(
                 "overwrite? These files were changed by another program since they were loaded:\n"
                 "EditTrig1.zek changed: the template editor's text shown here would replace it\n"
                 "EditTrig3.zek changed: the template editor's text shown here would replace it\n"
                 "Overwrite them?: cancel")});
}

// Another program adds Zed and makes YewGeneral.zek while the prompt is open; the person types
// Yew and cancels at the question. Nothing of the window moved; a later save loses nothing.
void TestDiskChanges::addClassCancelLeavesTheWindowAsItWas()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    writeClassFiles(ws, "Bard", BardFields, bardSkills());
    Watching s;
    const QString before = shownState(s.editor);
    const Bytes bardSkillsBytes = ws.read("BardSkills.zek");
    replaceByRename(ws, "Classi.zek", "Bard\r\nMage\r\nZed\r\n");
    writeClassFiles(ws, "Zed", MageFields, resetSkills());
    ws.write("YewGeneral.zek", "written elsewhere\r\n");
    const QStringList files = workspaceBytes(ws);

    s.person.answerPrompt("Yew");
    s.person.answerOverwrite(false);
    QVERIFY(s.editor.run(&ClassEditor::addClass));
    QCOMPARE(s.person.log(),
             (QStringList{"prompt: Yew",
                          "overwrite? YewGeneral.zek was changed by another program since it was "
                          "loaded. Overwrite it?: cancel"}));
    QCOMPARE(shownState(s.editor), before);
    QCOMPARE(workspaceBytes(ws), files);
    QVERIFY(s.editor.shownClassUnchanged());

    s.person.clear();
    QVERIFY(s.editor.run(&ClassEditor::saveClass));
    QCOMPARE(s.person.log(), QStringList());
    QCOMPARE(ws.read("BardSkills.zek"), bardSkillsBytes);
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\nMage\r\nZed\r\n"));
}

// B edits a skill name; A saves the names. B's class save and its reload question leave B's
// name in its box: the names file is not offered while the name boxes hold an edit, and B's save
// of the names asks first.
void TestDiskChanges::editedSkillNamesAreNotReloadedOver()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching a;
    Watching b;
    b.editor.sheet()[0].name = "Archery of B";
    a.editor.sheet()[1].name = "Bowmaking";
    QVERIFY(a.editor.run(&ClassEditor::saveSkillNames));
    const Bytes fromA = ws.read("SkillsName.zek");

    QVERIFY(b.editor.run(&ClassEditor::saveClass));
    QVERIFY(b.editor.run(&ClassEditor::checkDiskChanges));
    QCOMPARE(b.person.log(), QStringList());
    QCOMPARE(b.editor.sheet()[0].name, Bytes("Archery of B"));
    QVERIFY(!b.editor.skillNamesUnchanged());

    b.person.answerOverwrite(false);
    QVERIFY(b.editor.run(&ClassEditor::saveSkillNames));
    QCOMPARE(b.person.log(), QStringList{QStringLiteral(
                                 "overwrite? SkillsName.zek was changed by another program since "
                                 "it was loaded. Overwrite it?: cancel")});
    QCOMPARE(ws.read("SkillsName.zek"), fromA);
    QCOMPARE(b.editor.sheet()[0].name, Bytes("Archery of B"));
}

// Edits to the class do not hold the names back, and reloading the names leaves them alone.
void TestDiskChanges::namesReloadKeepsTheClassEdits()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching a;
    Watching b;
    b.editor.fields()[FieldOther1] = "edited";
    b.editor.sheet()[3].maxChecked = true;
    b.editor.sheet()[3].maxText = "777";
    a.editor.sheet()[1].name = "Bowmaking";
    QVERIFY(a.editor.run(&ClassEditor::saveSkillNames));
    b.person.answerReload(true);
    QVERIFY(b.editor.run(&ClassEditor::checkDiskChanges));
    QCOMPARE(b.person.log(), QStringList{QStringLiteral(
                                 "reload? SkillsName.zek changed on disk. Reload it?: reload")});
    QCOMPARE(b.editor.sheet()[1].name, Bytes("Bowmaking"));
    QCOMPARE(b.editor.fields()[FieldOther1], Bytes("edited"));
    QVERIFY(b.editor.sheet()[3].maxChecked);
    QCOMPARE(b.editor.sheet()[3].maxText, Bytes("777"));
    QVERIFY(!b.editor.shownClassUnchanged());
    QVERIFY(b.editor.skillNamesUnchanged());
}

void TestDiskChanges::aHeldChangeIsOfferedOnceTheWindowIsClean_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("another class picked") << 0;
    QTest::newRow("Reload this class") << 1;
    QTest::newRow("edit undone, then a command") << 2;
}

// The class list changed while B had edits: held back, then offered as soon as B's class is
// clean again, and asked once.
void TestDiskChanges::aHeldChangeIsOfferedOnceTheWindowIsClean()
{
    QFETCH(int, way);
    TempWorkspace ws;
    writeBardAndMage(ws);
    writeClassFiles(ws, "Zed", MageFields, resetSkills());
    Watching b;
    b.editor.fields()[FieldOther1] = "edited";
    replaceByRename(ws, "Classi.zek", "Bard\r\nMage\r\nZed\r\n");
    QVERIFY(b.editor.run(&ClassEditor::checkDiskChanges));
    QCOMPARE(b.person.log(), QStringList());
    QCOMPARE(b.person.heldChangesReadyCalls, 0);

    if (way == 0) {
        QVERIFY(b.pick(1));
    } else if (way == 1) {
        QVERIFY(b.editor.run(&ClassEditor::reloadClass));
    } else {
        b.editor.fields()[FieldOther1] = "";
        QVERIFY(b.editor.run(&ClassEditor::loadSelectedClass));
    }
    QCOMPARE(b.person.heldChangesReadyCalls, 1);
    b.person.answerReload(true);
    QVERIFY(b.editor.run(&ClassEditor::checkDiskChanges));
    QCOMPARE(b.person.log(),
             QStringList{QStringLiteral("reload? Classi.zek changed on disk. Reload it?: reload")});
    QCOMPARE(names(b.editor), (QStringList{"Bard", "Mage", "Zed"}));
    QVERIFY(b.editor.run(&ClassEditor::checkDiskChanges));
    QCOMPARE(b.person.log().size(), 1);
    QCOMPARE(b.person.heldChangesReadyCalls, 1);
}

// Delete All, Cancel at the question: the change it named is not asked about again.
void TestDiskChanges::aCancelledOverwriteIsNotAskedAgain()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    replaceByRename(ws, "BardGeneral.zek", bardGeneralWith(FieldMaxStr, "99"));
    s.person.answerConfirm(true);
    s.person.answerOverwrite(false);
    QVERIFY(s.editor.run(&ClassEditor::deleteAllClasses));
    QVERIFY(s.editor.run(&ClassEditor::checkDiskChanges));
    QCOMPARE(s.person.log(), (QStringList{"confirm: yes", QString::fromLatin1(OverwriteBard) +
                                                              QStringLiteral(": cancel")}));
}

void TestDiskChanges::deleteAllAsksAboutAClassListedElsewhere_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Overwrite") << true;
}

// Another program lists Zed: Delete All would delete a class this window never loaded, so it
// names Zed's files first; Cancel leaves files and list as they were, Overwrite deletes all three.
void TestDiskChanges::deleteAllAsksAboutAClassListedElsewhere()
{
    QFETCH(bool, overwrite);
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    replaceByRename(ws, "Classi.zek", "Bard\r\nMage\r\nZed\r\n");
    writeClassFiles(ws, "Zed", MageFields, resetSkills());
    const QStringList before = workspaceBytes(ws);
    s.person.answerConfirm(true);
    s.person.answerOverwrite(overwrite);
    QVERIFY(s.editor.run(&ClassEditor::deleteAllClasses));
    QCOMPARE(s.person.log(),
             (QStringList{"confirm: yes",
                          QStringLiteral("overwrite? These files were changed by another program "
                                         "since they were loaded:\n"
                                         "ZedGeneral.zek changed: it would be deleted\n"
                                         "ZedSkills.zek changed: it would be deleted\n"
                                         "Overwrite them?") +
                              (overwrite ? ": overwrite" : ": cancel")}));
    if (!overwrite) {
        QCOMPARE(workspaceBytes(ws), before);
        QCOMPARE(names(s.editor), (QStringList{"Bard", "Mage"}));
        return;
    }
    QCOMPARE(ws.read("Classi.zek"), Bytes());
    QVERIFY(!ws.exists("ZedGeneral.zek") && !ws.exists("BardSkills.zek"));
    QCOMPARE(s.editor.classList().count(), 0);
}

// A deletes Bard: B, with nothing edited, is asked once, with the files named as deleted.
void TestDiskChanges::deletedFilesAreCalledDeleted()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching a;
    Watching b;
    QVERIFY(a.editor.run(&ClassEditor::deleteClass));
    b.person.answerReload(true);
    QVERIFY(b.editor.run(&ClassEditor::checkDiskChanges));
    QCOMPARE(b.person.log(),
             QStringList{QStringLiteral("reload? Classi.zek changed on disk; BardGeneral.zek, "
                                        "BardSkills.zek deleted on disk. Reload it?: reload")});
    QCOMPARE(names(b.editor), QStringList{"Mage"});
    QCOMPARE(b.editor.fields()[FieldMaxStr], Bytes("40"));
}

void TestDiskChanges::savingOverDeletedFilesNamesEach_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Overwrite") << true;
}

// A deletes Bard while B edits it; B's save names both files as deleted in one question.
// Overwrite writes them again and lists Bard again; Cancel writes nothing.
void TestDiskChanges::savingOverDeletedFilesNamesEach()
{
    QFETCH(bool, overwrite);
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching a;
    Watching b;
    QVERIFY(a.editor.run(&ClassEditor::deleteClass));
    const QStringList afterA = workspaceBytes(ws);
    b.editor.fields()[FieldOther1] = "from B";
    b.person.answerOverwrite(overwrite);
    QVERIFY(b.editor.run(&ClassEditor::saveClass));
    QCOMPARE(
        b.person.log(),
        QStringList{
            QStringLiteral("overwrite? These files were changed by another program since they were "
                           "loaded:\n"
                           "BardGeneral.zek deleted: the class fields shown here would be "
                           "written in its place\n"
                           "BardSkills.zek deleted: the skill sheet shown here would be "
                           "written in its place\n"
                           "Overwrite them?") +
            (overwrite ? ": overwrite" : ": cancel")});
    if (!overwrite) {
        QCOMPARE(workspaceBytes(ws), afterA);
        return;
    }
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\nMage\r\n"));
    QCOMPARE(ws.read("BardGeneral.zek"), bardGeneralWith(FieldOther1, "from B"));
    QCOMPARE(b.editor.classList().selectedName(), Bytes("Bard"));
}

void TestDiskChanges::textAfterCtrlZInTheListIsKept_data()
{
    QTest::addColumn<Bytes>("list");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<Bytes>("saved");
    QTest::newRow("after a line end, as copy a+b leaves it") << Bytes("Class00\r\n\x1A"
                                                                      "Class01\r\nClass02\r\n")
                                                             << QStringList{"Class00"}
                                                             << Bytes("Class00\r\n\x1A"
                                                                      "Class01\r\nClass02\r\n");
    QTest::newRow("inside a name")
        << Bytes("Class00\r\nCla\x1Ass01\r\n") << QStringList{"Cla", "Class00"}
        << Bytes("Cla\r\nClass00\r\n\x1Ass01\r\n");
    QTest::newRow("a Ctrl-Z alone at the end")
        << Bytes("Class00\r\n\x1A") << QStringList{"Class00"} << Bytes("Class00\r\n\x1A");
}

// The names after the Ctrl-Z are not listed, the window says so once, and a save of the list
// writes its own entries and then the file's bytes from the Ctrl-Z on.
void TestDiskChanges::textAfterCtrlZInTheListIsKept()
{
    QFETCH(Bytes, list);
    QFETCH(QStringList, listed);
    QFETCH(Bytes, saved);
    TempWorkspace ws;
    writeBardAndMage(ws);
    ws.write("Classi.zek", list);
    writeClassFiles(ws, "Class00", BardFields, resetSkills());
    writeClassFiles(ws, "Cla", BardFields, resetSkills());
    Watching s;
    QCOMPARE(names(s.editor), listed);
    QCOMPARE(s.person.log(), QStringList{QStringLiteral("message: Classi.zek") + CtrlZNote});
    QVERIFY(s.editor.run(&ClassEditor::saveClass));
    QCOMPARE(ws.read("Classi.zek"), saved);
    // Read again with the same text after its Ctrl-Z: not said twice.
    replaceByRename(ws, "Classi.zek", "Zed\r\n" + list);
    s.person.answerReload(true);
    QVERIFY(s.editor.run(&ClassEditor::checkDiskChanges));
    QCOMPARE(names(s.editor), listed + QStringList{"Zed"});
    QCOMPARE(s.person.log().filter(QStringLiteral("message:")).size(), 1);
}

// Another program rewrites the list with its own text after a Ctrl-Z: the merge keeps the file's
// text as it is now.
void TestDiskChanges::aMergedListKeepsTheFilesTextAfterCtrlZ()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    Watching s;
    replaceByRename(ws, "Classi.zek",
                    "Bard\r\nMage\r\nZed\r\n\x1A"
                    "Old\r\n");
    s.person.answerPrompt("Yew");
    QVERIFY(s.editor.run(&ClassEditor::addClass));
    QCOMPARE(ws.read("Classi.zek"), Bytes("Bard\r\nMage\r\nYew\r\nZed\r\n\x1A"
                                          "Old\r\n"));
    QCOMPARE(s.person.log(),
             (QStringList{"prompt: Yew", QStringLiteral("message: Classi.zek") + CtrlZNote}));
}

void TestDiskChanges::textAfterCtrlZInTheSkillNamesIsKept()
{
    TempWorkspace ws;
    writeBardAndMage(ws);
    const Bytes tail = "\x1A"
                       "making\r\nOld notes\r\n";
    ws.write("SkillsName.zek", "Archery\r\nBow" + tail);
    Watching s;
    QCOMPARE(s.person.log(), QStringList{QStringLiteral("message: SkillsName.zek") + CtrlZNote});
    QCOMPARE(s.editor.sheet()[1].name, Bytes("Bow"));
    QCOMPARE(s.editor.sheet()[2].name, Bytes());
    s.editor.sheet()[2].name = "Cooking";
    QVERIFY(s.editor.run(&ClassEditor::saveSkillNames));
    Lines names(SkillCount);
    names[0] = "Archery";
    names[1] = "Bow";
    names[2] = "Cooking";
    QCOMPARE(ws.read("SkillsName.zek"), fixture::crlf(names) + tail);
    QCOMPARE(s.person.log().size(), 1);
}

void TestDiskChanges::helpFallsBackToTheInstalledGuide()
{
    TempWorkspace ws;
    QTemporaryDir first;
    QTemporaryDir second;
    const std::vector<std::string> installed{first.path().toStdString(),
                                             second.path().toStdString()};
    QCOMPARE(helpfiles::fileToShow("enhelp.txt", installed), Bytes("enhelp.txt")); // none at all
    QFile guide(second.filePath(QStringLiteral("enhelp.txt")));
    QVERIFY(guide.open(QIODevice::WriteOnly));
    guide.close();
    QCOMPARE(helpfiles::fileToShow("enhelp.txt", installed),
             second.filePath(QStringLiteral("enhelp.txt")).toStdString());
    QCOMPARE(helpfiles::fileToShow("ithelp.txt", installed), Bytes("ithelp.txt"));
    ws.write("enhelp.txt", "");
    QCOMPARE(helpfiles::fileToShow("enhelp.txt", installed), Bytes("enhelp.txt"));
}

QTEST_GUILESS_MAIN(TestDiskChanges)
#include "tst_diskchanges.moc"
