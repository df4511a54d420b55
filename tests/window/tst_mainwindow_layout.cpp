// The editor window as drawn: frame, menu, and every control at its place with its caption.
#include "TempWorkspace.h"
#include "model/DialogParams.h"
#include "window/ClassNamePrompt.h"
#include "window/MainWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// A caption as drawn: the mnemonic's marker only underlines the letter after it.
QString drawn(QString caption)
{
    // A caption without a marker gives -1 and comes back unchanged. Just the first marker is
    // removed.
    if (const qsizetype marker = caption.indexOf(u'&'); marker >= 0)
        caption.remove(marker, 1);
    return caption;
}

// Each test gets a new window over an empty folder. Only frame() shows it; the others read places,
// fonts and texts from the unshown window, so these must already be set when the constructor
// returns and can't be left to a layout pass at show time.
class TestMainWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void frame();
    void controlPlaces_data();
    void controlPlaces();
    void labels_data();
    void labels();
    void sheetRowsFollowTheBlockFormulas();
    void designedTextsWithoutFiles();
    void menu();
    void classNamePrompt();

private:
    // The window is built on *params_ and over the workspace, so it comes last here and is
    // destroyed first.
    std::unique_ptr<TempWorkspace> workspace_;
    std::unique_ptr<DialogParams> params_;
    std::unique_ptr<MainWindow> window_;

    // Searches the client area by object name, at any depth. Null means that there is no such
    // control, which sheetRowsFollowTheBlockFormulas() uses to prove that no row lies outside 1 to
    // 50.
    QWidget* control(const QString& name) const
    {
        return window_->centralWidget()->findChild<QWidget*>(name);
    }
    QLabel* labelWithText(const QString& text, const QPoint& at) const;
};

// The window is created but not shown, so that frame() can still read its position before a window
// manager has a say in it.
void TestMainWindowLayout::init()
{
    workspace_ = std::make_unique<TempWorkspace>(); // empty: nothing to load
    params_ = std::make_unique<DialogParams>();
    window_ = std::make_unique<MainWindow>(*params_);
}

// Reverse of init(): the window goes before the parameters and the folder it was built on.
void TestMainWindowLayout::cleanup()
{
    window_.reset();
    params_.reset();
    workspace_.reset();
}

void TestMainWindowLayout::frame()
{
    QCOMPARE(window_->windowTitle(), QStringLiteral("Skillwright 1.1"));
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window_->pos(), QPoint(51, 44)); // the designed place, until the first activation
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // The client area below the menu bar, and a size the user cannot change.
    QWidget* client = window_->centralWidget();
    // The menu bar's height comes on top of these 463 pixels. The client starts right below the
    // bar, so control coordinates don't depend on how tall the style draws the menu.
    QCOMPARE(client->size(), QSize(737, 463));
    QCOMPARE(client->y(), window_->menuBar()->height());
    // Equal minimum and maximum sizes are what make the window fixed.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QCOMPARE(client->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    // pixelSize() is -1 for a font set in points, so this also requires the size to be set in
    // pixels, independent of the screen's resolution.
    QCOMPARE(window_->font().pixelSize(), 11);
}

// The geometry is relative to the control's parent. The caption is compared for buttons and check
// boxes alone; for the class box and the line edits the empty string is just a filler.
void TestMainWindowLayout::controlPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("class box") << "CBoxClassi" << QRect(8, 48, 201, 21) << QString();
    QTest::newRow("EClassNumber") << "EClassNumber" << QRect(72, 72, 41, 21) << QString();
    QTest::newRow("EPlotFlags") << "EPlotFlags" << QRect(168, 96, 41, 21) << QString();
    QTest::newRow("EmaxSTR") << "EmaxSTR" << QRect(104, 120, 105, 21) << QString();
    QTest::newRow("EmaxDEX") << "EmaxDEX" << QRect(104, 152, 105, 21) << QString();
    QTest::newRow("EOther3") << "EOther3" << QRect(40, 224, 169, 21) << QString();
    QTest::newRow("ETriggerNumber") << "ETriggerNumber" << QRect(72, 96, 41, 21) << QString();
    QTest::newRow("Add a Class") << "BBAddAClass" << QRect(72, 16, 67, 25) << "Add a Class";
    QTest::newRow("Delete Class") << "BBDeleteClass" << QRect(144, 16, 75, 25) << "Delete Class";
    QTest::newRow("Load skill names")
        << "BBCaricaNomiSkills" << QRect(16, 264, 89, 25) << "Load skill names";
    QTest::newRow("Save skill names")
        << "BBSalvaNomiSkills" << QRect(104, 264, 91, 25) << "Save skill names";
    QTest::newRow("Reload this class")
        << "BBReloadThisClass" << QRect(16, 296, 89, 25) << "Reload this class";
    QTest::newRow("Save this class")
        << "BBSaveThisClass" << QRect(104, 296, 89, 25) << "Save this class";
    QTest::newRow("[SkillClass]") << "BBEditSkillClass" << QRect(0, 344, 67, 25) << "[SkillClass]";
    QTest::newRow("[TRIG]") << "BBEditTrig" << QRect(72, 344, 67, 25) << "[TRIG]";
    QTest::newRow("[POTITEM]") << "BBEditPlotItem" << QRect(144, 344, 67, 25) << "[POTITEM]";
    QTest::newRow("Delete All") << "BBDeleteAll" << QRect(8, 400, 81, 49) << "Delete All";
    QTest::newRow("Script for all classes")
        << "BBScriptAllClasses" << QRect(104, 376, 105, 73) << "Script for all classes";
    // These four rows are the ends of the two blocks of the sheet: 1 and 25 on the left, 26 and 50
    // on the right. Their places are written out as plain numbers, as a check on the formulas used
    // further down.
    QTest::newRow("row 1 first check box") << "CBIniSkill1" << QRect(216, 48, 17, 17) << QString();
    QTest::newRow("row 25 name") << "ESkillName25" << QRect(344, 432, 100, 21) << QString();
    QTest::newRow("row 26 max check box") << "CBMaxSkill26" << QRect(544, 48, 17, 17) << QString();
    QTest::newRow("row 50 max") << "EMaxSkill50" << QRect(560, 432, 41, 21) << QString();
}

void TestMainWindowLayout::controlPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QWidget* widget = control(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->geometry(), geometry);
    // The cast accepts push buttons and check boxes. For a check box the expected caption is
    // empty, so it must have no text of its own beside the field.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // The caption as drawn: the mnemonic's marker only underlines its letter.
        QCOMPARE(drawn(button->text()), caption);
        QCOMPARE(button->font().pixelSize(), 11);
    }
}

// Labels are told apart by text and position together, since texts such as "IniSkill" occur twice.
// A label with the right text at the wrong place gives null, just like a missing one.
QLabel* TestMainWindowLayout::labelWithText(const QString& text, const QPoint& at) const
{
    for (QLabel* label : window_->centralWidget()->findChildren<QLabel*>()) {
        if (drawn(label->text()) == text && label->pos() == at)
            return label;
    }
    return nullptr;
}

void TestMainWindowLayout::labels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("bold");

    QTest::newRow("ClassName") << "ClassName" << QPoint(8, 32) << 11 << false << false;
    QTest::newRow("ClassNumber") << "ClassNumber" << QPoint(0, 80) << 11 << true << false;
    QTest::newRow("PlotItem") << "PlotItem" << QPoint(120, 80) << 11 << true << false;
    QTest::newRow("TriggerNumber") << "TriggerNumber" << QPoint(0, 104) << 11 << true << false;
    QTest::newRow("maxSTR") << "maxSTR" << QPoint(48, 120) << 13 << true << false;
    QTest::newRow("maxDEX") << "maxDEX" << QPoint(48, 152) << 13 << true << false;
    QTest::newRow("Other2") << "Other2" << QPoint(0, 208) << 11 << true << false;
    // The sheet's headings come in pairs, one for each block. The distance between the two
    // differs: 256 for IniSkill (488 - 232), 264 for MaxSkill and 272 for SkillName. The controls
    // below shift by 264 throughout, so the headings can't be derived from them and are listed one
    // by one.
    QTest::newRow("left IniSkill") << "IniSkill" << QPoint(232, 32) << 13 << true << false;
    QTest::newRow("right IniSkill") << "IniSkill" << QPoint(488, 32) << 13 << true << false;
    QTest::newRow("left MaxSkill") << "MaxSkill" << QPoint(288, 32) << 13 << true << false;
    QTest::newRow("right MaxSkill") << "MaxSkill" << QPoint(552, 32) << 13 << true << false;
    QTest::newRow("left SkillName") << "SkillName" << QPoint(344, 32) << 13 << true << false;
    QTest::newRow("right SkillName") << "SkillName" << QPoint(616, 32) << 13 << true << false;
    QTest::newRow("Edit :") << "Edit :" << QPoint(88, 328) << 13 << false << true;
}

void TestMainWindowLayout::labels()
{
    QFETCH(QString, text);
    QFETCH(QPoint, place);
    QFETCH(int, pixelSize);
    QFETCH(bool, red);
    QFETCH(bool, bold);
    QLabel* label = labelWithText(text, place);
    QVERIFY2(label, qPrintable(text));
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().bold(), bold);
    const QColor colour = label->palette().color(QPalette::WindowText);
    // The comparison is with pure red. A row with false accepts any other colour, so the test
    // doesn't depend on the palette's normal text colour.
    QCOMPARE(colour == QColor(Qt::red), red);
}

// Rows 1 to 25 form the left block and 26 to 50 the right one, both starting at y = 48 with a step
// of 16. Row 27 is the second on the right: top = 48 + 16 * (27 - 26) = 64, so CBIniSkill27
// belongs at (480, 64). The fields are 21 high, so neighbouring rows overlap by 5 pixels; a layout
// that spaced them out would fail here.
void TestMainWindowLayout::sheetRowsFollowTheBlockFormulas()
{
    const char* kinds[] = {"CBIniSkill", "EIniSkill", "CBMaxSkill", "EMaxSkill", "ESkillName"};
    const int widths[] = {17, 41, 17, 41, 100};
    const int heights[] = {17, 21, 17, 21, 21};
    for (int n = 1; n <= 50; ++n) {
        const bool left = n <= 25;
        const int top = 48 + 16 * (left ? n - 1 : n - 26);
        const int lefts[] = {left ? 216 : 480, left ? 232 : 496, left ? 280 : 544, left ? 296 : 560,
                             left ? 344 : 608};
        // k runs through the parallel arrays, so kinds, widths, heights and lefts must keep the
        // same order. For k = 4 that is ESkillName, 100 wide and 21 high, at x = 344 or 608.
        for (int k = 0; k < 5; ++k) {
            const QString name = QLatin1String(kinds[k]) + QString::number(n);
            QWidget* widget = control(name);
            QVERIFY2(widget, qPrintable(name));
            QCOMPARE(widget->geometry(), QRect(lefts[k], top, widths[k], heights[k]));
        }
    }
    // Exactly 50 rows: nothing beyond them.
    QVERIFY(!control(QStringLiteral("EIniSkill51")));
    QVERIFY(!control(QStringLiteral("EIniSkill0")));
}

// With nothing to load, what the controls show comes from the window itself. A row starts with the
// range 0 to 1000, an empty name and both boxes unchecked.
void TestMainWindowLayout::designedTextsWithoutFiles()
{
    // No skill names file and no class list: the creation step still resets every row.
    for (int n = 1; n <= 50; ++n) {
        const QString row = QString::number(n);
        QCOMPARE(window_->findChild<QLineEdit*>(QStringLiteral("EIniSkill") + row)->text(), "0");
        QCOMPARE(window_->findChild<QLineEdit*>(QStringLiteral("EMaxSkill") + row)->text(), "1000");
        QCOMPARE(window_->findChild<QLineEdit*>(QStringLiteral("ESkillName") + row)->text(),
                 QString());
        QVERIFY(!window_->findChild<QCheckBox*>(QStringLiteral("CBIniSkill") + row)->isChecked());
        QVERIFY(!window_->findChild<QCheckBox*>(QStringLiteral("CBMaxSkill") + row)->isChecked());
    }
    // The two lists are matched by index, so a field added to one needs its value at the same
    // position in the other. For example, index 3 pairs EmaxSTR with "100".
    const QStringList fields{"EClassNumber", "EPlotItem",     "EPlotFlags", "EmaxSTR",
                             "EmaxINT",      "EmaxDEX",       "EOther1",    "EOther2",
                             "EOther3",      "ETriggerNumber"};
    const QStringList initial{"0", "0", "0", "100", "100", "100", "", "", "", "0"};
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(window_->findChild<QLineEdit*>(fields[i])->text(), initial[i]);
    auto* box = window_->findChild<QComboBox*>(QStringLiteral("CBoxClassi"));
    QCOMPARE(box->count(), 0);
    QVERIFY(box->isEditable());
    // The box is editable, but with NoInsert, text typed and confirmed with Enter isn't added to
    // its list by Qt.
    QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
}

// Items are compared as "objectName=caption", which pins names, captions and order in one step. A
// separator has neither and shows up as a bare "=". Open Recent is a submenu whose action has no
// name; the name OpenRecent1 is on its QMenu.
void TestMainWindowLayout::menu()
{
    QMenuBar* bar = window_->menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
    const QList<QAction*> menus = bar->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(drawn(menus[0]->text()), QStringLiteral("File"));
    // The File menu's object name is "Exit", unlike its caption. The keyboard tests identify the
    // opened popup by this name, so renaming it breaks them too.
    QCOMPARE(menus[0]->menu()->objectName(), QStringLiteral("Exit"));
    QCOMPARE(drawn(menus[1]->text()), QStringLiteral("Help"));
    QCOMPARE(menus[1]->menu()->objectName(), QStringLiteral("Help"));

    QStringList file;
    for (QAction* a : menus[0]->menu()->actions())
        file << a->objectName() + "=" + drawn(a->text());
    // The folder items come before Exit, which stays the last entry.
    QCOMPARE(file, (QStringList{QStringLiteral("OpenFolder1=Open Folder\u2026"), "=Open Recent",
                                "=", "Exit1=Exit"}));
    QStringList help;
    for (QAction* a : menus[1]->menu()->actions())
        help << a->objectName() + "=" + drawn(a->text());
    QCOMPARE(help, (QStringList{"GeneralHelpEnglish1=General Help (English)",
                                "HelpGeneral1=General Help (Italiano)", "About=About"}));
}

// The prompt is built on its own parameters and is neither shown nor executed, so its controls
// must have their final places after construction. The main window from init() plays no part here.
void TestMainWindowLayout::classNamePrompt()
{
    DialogParams params;
    ClassNamePrompt prompt(params);
    QCOMPARE(prompt.windowTitle(), QStringLiteral("Form4"));
    QCOMPARE(prompt.size(), QSize(308, 96));
    QCOMPARE(prompt.minimumSize(), prompt.maximumSize());
    QVERIFY(!(prompt.windowFlags() & Qt::WindowContextHelpButtonHint));

    auto* label = prompt.findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("NomeClasse"));
    QCOMPARE(label->pos(), QPoint(8, 16));
    QCOMPARE(label->font().pixelSize(), 13);
    auto* edit = prompt.findChild<QLineEdit*>(QStringLiteral("ENomeClasse"));
    QCOMPARE(edit->geometry(), QRect(96, 8, 193, 24));
    QCOMPARE(edit->font().pixelSize(), 13);
    QCOMPARE(edit->text(), QString());
    auto* ok = prompt.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    QCOMPARE(ok->geometry(), QRect(48, 48, 75, 25));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // As the default button, OK is what Enter presses in the name field.
    QVERIFY(ok->isDefault());
    // The test asks for some icon and doesn't compare the picture.
    QVERIFY(!ok->icon().isNull());
    auto* cancel = prompt.findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    QCOMPARE(cancel->geometry(), QRect(176, 48, 75, 25));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
}

QTEST_MAIN(TestMainWindowLayout)
#include "tst_mainwindow_layout.moc"
