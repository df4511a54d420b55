// The editor window for a person without a mouse or without sight: a name for every control, a
// tab order that reaches the commands before the sheet, the default button, the wheel over the
// class box, and text a Windows-1252 file cannot hold refused where it is typed or pasted.
#include "Fixtures.h"
#include "TempWorkspace.h"
#include "model/DialogParams.h"
#include "window/ClassNamePrompt.h"
#include "window/MainWindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace {

// Types text as a keyboard would, also characters no key of QTest's tables makes.
void typeText(QWidget* widget, const QString& text)
{
    // Each character goes as its own press and release, carrying the character only as the event's
    // text under Key_unknown. sendEvent delivers at once, so the widget has handled the whole text
    // when this returns.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Asks Qt's accessibility layer for the name a screen reader would get. An object without an
// interface yields a placeholder instead of a null dereference, so a comparison fails with a
// readable value.
QString spokenName(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The focus chain from `start`, as Tab walks it, up to and including `start` again.
QStringList tabWalk(QWidget* start, int limit)
{
    // `start` itself is not listed until the walk comes back to it, so a closed chain ends with
    // its name. Each Tab goes to whatever holds the focus after the one before. `limit` ends a
    // chain that never returns to `start`, and losing the focus leaves the list short; either way
    // the caller's comparison shows how far it got.
    QStringList names;
    QWidget* focus = start;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        if (!focus)
            break;
        names << focus->objectName();
        if (focus == start)
            break;
    }
    return names;
}

// The five boxes of one sheet row in the order Tab must visit them: row 7 gives CBIniSkill7,
// EIniSkill7, CBMaxSkill7, EMaxSkill7, ESkillName7. The order of the prefixes is the expectation,
// so changing it changes the test.
QStringList sheetRowOrder(int row)
{
    QStringList names;
    for (const char* kind : {"CBIniSkill", "EIniSkill", "CBMaxSkill", "EMaxSkill", "ESkillName"})
        names << QLatin1String(kind) + QString::number(row);
    return names;
}

// Where a control's typed text lands in the model.
using ModelText = const Bytes& (*)(const ClassEditor&);

} // namespace

// Lets a test data column carry the function pointer through QVariant. The macro has to stand at
// global scope, which is why it follows the unnamed namespace instead of sitting beside the alias.
Q_DECLARE_METATYPE(ModelText)

class TestMainWindowAccess : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this pair around each test function and around each row of a data-driven one,
    // so every row starts from freshly written files.
    void init();
    void cleanup();

    void namesAsReadBesideTheControl_data();
    void namesAsReadBesideTheControl();
    void everyControlHasAName();
    void sheetNamesFollowTheSkillNames();
    void promptBoxHasAName();
    void tabReachesTheCommandsBeforeTheSheet();
    void scriptIsTheDefaultButton();
    void wheelSwitchesClassOnlyWithTheFocus();
    void refusesWhatWindows1252CannotHold_data();
    void refusesWhatWindows1252CannotHold();

private:
    void startWindow();
    // Finds a control by object name and type; the right name with the wrong T finds nothing too.
    // A miss ends the whole run through qFatal, so callers use the result without a null check.
    template <typename T> T* control(const char* name) const
    {
        T* widget = window_->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    // The window is given *params_ by reference, so it is declared last: members are destroyed in
    // reverse order, window first, and cleanup() keeps to the same order.
    std::unique_ptr<TempWorkspace> ws_;
    std::unique_ptr<DialogParams> params_;
    std::unique_ptr<MainWindow> window_;
};

void TestMainWindowAccess::init()
{
    ws_ = std::make_unique<TempWorkspace>();
    QVERIFY(ws_->isValid());
    // The order of the classes matters: startWindow() waits for index 0, Bard, and the wheel test
    // expects one notch to lead to index 1, Mage.
    ws_->write("Classi.zek", fixture::crlf({"Bard", "Mage", "Rogue"}));
    for (const char* name : {"Bard", "Mage", "Rogue"})
        ws_->write(std::string(name) + "General.zek",
                   fixture::crlf({name, "0", "0", "100", "100", "100", "", "", "", "0"}));
    // The list counts from 0 and the sheet's rows from 1: skills[1] names row 2, skills[2] gives
    // row 3 nothing but blanks, and skills[48] gives row 49 a name with blanks around it. The
    // other 47 rows have no name, so they must be announced by number.
    std::vector<std::string> skills(50);
    skills[1] = "Swordplay";
    skills[2] = "   ";
    skills[48] = " Lute song ";
    ws_->write("SkillsName.zek", fixture::crlf(skills));
}

void TestMainWindowAccess::cleanup()
{
    window_.reset();
    params_.reset();
    ws_.reset();
}

// Called by the tests rather than by init(), so that a test can do without the main window, as the
// prompt's does. The files from init() must already be written.
void TestMainWindowAccess::startWindow()
{
    params_ = std::make_unique<DialogParams>();
    window_ = std::make_unique<MainWindow>(*params_);
    window_->show();
    // The focus tests need an active window, since QApplication::focusWidget() is null while none
    // is. The wait for the selection then makes sure the first class is in place before a test
    // types or compares.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_COMPARE(window_->model().classList().selectedIndex(), 0);
}

void TestMainWindowAccess::namesAsReadBesideTheControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("class field") << "EClassNumber"
                                 << "ClassNumber";
    QTest::newRow("13-pixel class field") << "EmaxSTR"
                                          << "maxSTR";
    QTest::newRow("last class field") << "ETriggerNumber"
                                      << "TriggerNumber";
    QTest::newRow("free field") << "EOther3"
                                << "Other3";
    // Row 7 has no skill name, so its boxes go by the row number first; a value box adds "value",
    // which tells it from the check box of the same column.
    QTest::newRow("IniSkill check box") << "CBIniSkill7"
                                        << "Row 7, IniSkill";
    QTest::newRow("IniSkill value") << "EIniSkill7"
                                    << "Row 7, IniSkill value";
    QTest::newRow("MaxSkill check box") << "CBMaxSkill7"
                                        << "Row 7, MaxSkill";
    QTest::newRow("MaxSkill value") << "EMaxSkill7"
                                    << "Row 7, MaxSkill value";
    QTest::newRow("skill name") << "ESkillName7"
                                << "Row 7, skill name";
    QTest::newRow("right block") << "ESkillName26"
                                 << "Row 26, skill name";
    QTest::newRow("last row") << "CBMaxSkill50"
                              << "Row 50, MaxSkill";
    // In a row with a skill name that name comes first and the row number moves to the end.
    QTest::newRow("named skill, check box") << "CBIniSkill2"
                                            << "Swordplay, IniSkill, row 2";
    QTest::newRow("named skill, value") << "EMaxSkill2"
                                        << "Swordplay, MaxSkill value, row 2";
    QTest::newRow("named skill, its name box") << "ESkillName2"
                                               << "Swordplay, skill name, row 2";
    // A name of nothing but blanks counts as no name, so the numbered form is used.
    QTest::newRow("name of blanks") << "EIniSkill3"
                                    << "Row 3, IniSkill value";
    // The file holds " Lute song "; the blanks around it must not reach the spoken name.
    QTest::newRow("named skill, right block") << "CBMaxSkill49"
                                              << "Lute song, MaxSkill, row 49";
    QTest::newRow("button") << "BBSaveThisClass"
                            << "Save this class";
    QTest::newRow("button with the picture above") << "BBScriptAllClasses"
                                                   << "Script for all classes";
}

void TestMainWindowAccess::namesAsReadBesideTheControl()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    startWindow();
    // Looked up as a plain QWidget because the rows mix line edits, check boxes and buttons. A
    // missing control fails its own row here, where control() would end the run.
    QWidget* widget = window_->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(spokenName(widget), name);
}

void TestMainWindowAccess::sheetNamesFollowTheSkillNames()
{
    startWindow();
    auto* name = control<QLineEdit>("ESkillName5");
    name->setFocus(Qt::TabFocusReason);
    // Row 5 starts without a name, so the keys alone make up "Archery". The row's other boxes must
    // take it on while the focus is still in the name box.
    QTest::keyClicks(name, "Archery");
    QCOMPARE(spokenName(control<QCheckBox>("CBIniSkill5")),
             QStringLiteral("Archery, IniSkill, row 5"));
    QCOMPARE(spokenName(control<QLineEdit>("EMaxSkill5")),
             QStringLiteral("Archery, MaxSkill value, row 5"));
    // The box being typed in keeps its name until the person leaves it.
    QCOMPARE(spokenName(name), QStringLiteral("Row 5, skill name"));
    // Moving the focus to another row ends the edit, and only then does the name box itself take
    // the new name.
    control<QLineEdit>("EIniSkill6")->setFocus(Qt::TabFocusReason);
    QCOMPARE(spokenName(name), QStringLiteral("Archery, skill name, row 5"));

    // Names loaded from the file rename the rows they change.
    std::vector<std::string> skills(50);
    // Index 4 is row 5. The other entries are empty, so this file also takes "Swordplay" away from
    // row 2, which has to fall back to its numbered form. It must be written before the click that
    // loads it.
    skills[4] = "Alchemy";
    ws_->write("SkillsName.zek", fixture::crlf(skills));
    QTest::mouseClick(control<QPushButton>("BBCaricaNomiSkills"), Qt::LeftButton);
    QCOMPARE(spokenName(control<QCheckBox>("CBMaxSkill5")),
             QStringLiteral("Alchemy, MaxSkill, row 5"));
    QCOMPARE(spokenName(name), QStringLiteral("Alchemy, skill name, row 5"));
    QCOMPARE(spokenName(control<QCheckBox>("CBIniSkill2")), QStringLiteral("Row 2, IniSkill"));
}

void TestMainWindowAccess::everyControlHasAName()
{
    startWindow();
    int controls = 0;
    for (QWidget* widget : window_->centralWidget()->findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue; // labels, and the class box's list while it is closed
        // Counted so that a control that vanishes or stops taking the focus shows up as a wrong
        // total, instead of merely being skipped by the loop. The sheet's 250 are fifty rows of
        // five boxes.
        ++controls;
        QVERIFY2(!spokenName(widget).isEmpty(),
                 qPrintable(QLatin1String(widget->metaObject()->className()) + QLatin1Char(' ') +
                            widget->objectName()));
    }
    // 250 in the sheet, ten fields, eleven buttons, the class box with its edit field and list.
    QCOMPARE(controls, 250 + 10 + 11 + 3);

    // Qt on Linux names a combo box by its text, so the class box's caption reaches a screen
    // reader as its label, also while no class is picked; its edit field and list carry it too.
    QComboBox* box = control<QComboBox>("CBoxClassi");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QStringList labels;
    // Each relation pairs the labelling object's interface with the kind of relation. Comparing
    // the whole list also demands that the box has exactly one label.
    for (const auto& relation : accessible->relations(QAccessible::Label))
        labels << relation.first->text(QAccessible::Name);
    QCOMPARE(labels, QStringList{"ClassName"});
    QCOMPARE(spokenName(box->lineEdit()), QStringLiteral("ClassName"));
    QCOMPARE(spokenName(box->view()), QStringLiteral("ClassName"));
    QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
    // The class fields are labelled by their captions as well.
    accessible = QAccessible::queryAccessibleInterface(control<QLineEdit>("EmaxDEX"));
    QCOMPARE(accessible->relations(QAccessible::Label).value(0).first->text(QAccessible::Name),
             QStringLiteral("maxDEX"));
}

void TestMainWindowAccess::promptBoxHasAName()
{
    // The prompt is built but not shown, so its box must have its name as soon as the constructor
    // is done.
    DialogParams params;
    ClassNamePrompt prompt(params);
    QCOMPARE(spokenName(prompt.findChild<QLineEdit*>(QStringLiteral("ENomeClasse"))),
             QStringLiteral("NomeClasse"));
}

void TestMainWindowAccess::tabReachesTheCommandsBeforeTheSheet()
{
    startWindow();
    QComboBox* box = control<QComboBox>("CBoxClassi");
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());

    QStringList expected{"EClassNumber",
                         "EPlotItem",
                         "ETriggerNumber",
                         "EPlotFlags",
                         "EmaxSTR",
                         "EmaxINT",
                         "EmaxDEX",
                         "EOther1",
                         "EOther2",
                         "EOther3",
                         "BBAddAClass",
                         "BBDeleteClass",
                         "BBCaricaNomiSkills",
                         "BBSalvaNomiSkills",
                         "BBReloadThisClass",
                         "BBSaveThisClass",
                         "BBEditSkillClass",
                         "BBEditTrig",
                         "BBEditPlotItem",
                         "BBDeleteAll",
                         "BBScriptAllClasses"};
    for (int row = 1; row <= 50; ++row)
        expected << sheetRowOrder(row);
    expected << "CBoxClassi"; // and round again
    // The full round is 272 steps: 10 fields, 11 commands, 250 sheet boxes and the class box
    // again. The limit of 400 leaves room for unexpected stops to appear in the comparison.
    const QStringList walked = tabWalk(box, 400);
    QCOMPARE(walked, expected);
    // States the rule by itself, so it still holds the order if the expected list above is
    // rearranged. Both names are known to be present once the lists have compared equal.
    QVERIFY(walked.indexOf("BBSaveThisClass") < walked.indexOf("CBIniSkill1"));

    // Shift+Tab walks the same chain backwards: from the first row to the last command.
    QCheckBox* first = control<QCheckBox>("CBIniSkill1");
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("BBScriptAllClasses"));
}

void TestMainWindowAccess::scriptIsTheDefaultButton()
{
    startWindow();
    auto* script = control<QPushButton>("BBScriptAllClasses");
    auto* save = control<QPushButton>("BBSaveThisClass");
    QVERIFY(script->isDefault());
    QVERIFY(QAccessible::queryAccessibleInterface(script)->state().defaultButton);
    QVERIFY(!QAccessible::queryAccessibleInterface(save)->state().defaultButton);

    // The focus passing over it and on to another button leaves it the default, drawn as one.
    script->setFocus();
    QTRY_VERIFY(script->hasFocus());
    save->setFocus();
    QTRY_VERIFY(save->hasFocus());
    QVERIFY(script->isDefault());
    QVERIFY(QAccessible::queryAccessibleInterface(script)->state().defaultButton);

    // Drawn with the default frame: the same button without it looks different.
    const QImage asDefault = script->grab().toImage();
    // Both pictures are taken while the focus is on the save button, so a focus frame cannot
    // account for the difference. Setting the flag back must bring the first picture back exactly,
    // which ties the change to the flag alone.
    script->setDefault(false);
    const QImage plain = script->grab().toImage();
    script->setDefault(true);
    QVERIFY(asDefault != plain);
    QCOMPARE(script->grab().toImage(), asDefault);
}

void TestMainWindowAccess::wheelSwitchesClassOnlyWithTheFocus()
{
    startWindow();
    QComboBox* box = control<QComboBox>("CBoxClassi");
    QLineEdit* field = control<QLineEdit>("EOther1");
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // Typed text that has not been saved: a notch that wrongly switched the class could cost the
    // person this edit, so it is checked along with the index.
    QTest::keyClicks(field, "unsaved");

    // One wheel step towards the user: 120 units of angle, negative for down, which moves a combo
    // box to the next entry. The event is sent straight to the box whoever has the focus, so
    // ignoring it is up to the box.
    const auto notch = [box] {
        const QPointF inside(box->width() / 2.0, box->height() / 2.0);
        QWheelEvent wheel(inside, box->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    };
    notch();
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(window_->model().classList().selectedIndex(), 0);
    QCOMPARE(field->text(), QStringLiteral("unsaved"));
    QVERIFY(field->hasFocus()); // the wheel does not take the focus either

    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // The same notch now moves from 0 to 1. The box, the model and the class field are checked
    // separately, because the box could change its entry without the class being loaded.
    notch();
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(window_->model().classList().selectedIndex(), 1);
    QCOMPARE(control<QLineEdit>("EClassNumber")->text(), QStringLiteral("Mage"));
}

void TestMainWindowAccess::refusesWhatWindows1252CannotHold_data()
{
    QTest::addColumn<QString>("control");
    // A function and not a value, because the model exists only once startWindow() has run. The
    // lambdas capture nothing, so they convert to the plain pointer type registered above.
    QTest::addColumn<ModelText>("model");
    QTest::newRow("class field") << "EClassNumber"
                                 << ModelText([](const ClassEditor& e) -> const Bytes& {
                                        return e.fields()[FieldClassNumber];
                                    });
    QTest::newRow("free field") << "EOther2" << ModelText([](const ClassEditor& e) -> const Bytes& {
        return e.fields()[FieldOther2];
    });
    QTest::newRow("skill name") << "ESkillName7"
                                << ModelText([](const ClassEditor& e) -> const Bytes& {
                                       // Sheet entries count from 0: ESkillName7 is entry 6, and
                                       // likewise ESkillName50 is entry 49 and EMaxSkill3 entry 2.
                                       return e.sheet()[6].name;
                                   });
    QTest::newRow("skill name, right block")
        << "ESkillName50"
        << ModelText([](const ClassEditor& e) -> const Bytes& { return e.sheet()[49].name; });
    QTest::newRow("MaxSkill value")
        << "EMaxSkill3"
        << ModelText([](const ClassEditor& e) -> const Bytes& { return e.sheet()[2].maxText; });
}

void TestMainWindowAccess::refusesWhatWindows1252CannotHold()
{
    QFETCH(QString, control);
    QFETCH(ModelText, model);
    startWindow();
    auto* edit = window_->findChild<QLineEdit*>(control);
    QVERIFY(edit);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // The box may already hold text from the loaded class, such as "Bard" in the class field; the
    // comparisons below need it empty.
    edit->clear();

    // Typed: "é" and "€" are Windows-1252 characters, the Greek Omega and the CJK one are not.
    typeText(edit, QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"));
    // Sent one at a time, so each character has to be refused by itself while the two accepted
    // before it stay.
    typeText(edit, QString::fromUtf8("\xCE\xA9"));
    typeText(edit, QString::fromUtf8("\xE5\x90\x8D"));
    QCOMPARE(edit->text(), QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"));

    // Pasted: a text with one such character is refused whole, a clean one goes in.
    QApplication::clipboard()->setText(QString::fromUtf8("ab\xCE\xA9"));
    edit->paste();
    QCOMPARE(edit->text(), QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"));
    // Pasting inserts at the cursor, which stands after the two typed characters, so "x" must end
    // up third. It also shows that the refused paste did not block later ones.
    QApplication::clipboard()->setText(QStringLiteral("x"));
    edit->paste();
    QCOMPARE(edit->text(), QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"
                                             "x"));

    // What reaches the model is the Windows-1252 bytes, never a '?'.
    QCOMPARE(model(window_->model()), Bytes("\xE9\x80x"));
}

QTEST_MAIN(TestMainWindowAccess)
#include "tst_mainwindow_access.moc"
