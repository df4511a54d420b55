// The command buttons and the menu of the editor window, and what each of them runs.
#include "ClassBoxView.h"
#include "GlyphAboveButton.h"
#include "MainWindow.h"
#include "WidgetFactory.h"
#include "dialogs/ButtonGlyphs.h"
#include "dialogs/Dialogs.h"
#include "editor/OpenTemplateEditor.h"
#include "model/HelpFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>

#include <utility>

namespace {

// Where the focus goes after a command that changes the class list.
enum class FocusAfter
{
    Stays,
    // The button that deleted a class must not keep the focus: one more Space would delete the
    // next class, unasked.
    ClassBox,
    // In the class box the class now shown is heard, as after any class change.
    ClassBoxIfItChanged,
};

struct ButtonPlace
{
    const char* name;
    const char* caption;
    int left, top, width, height;
    ClassEditor::Command command;
    FocusAfter focus = FocusAfter::Stays;
};

// Each caption's underlined letter is unique in the window, the menu bar's F and H included, and
// leaves N to the class box's label; the captions read as they always did.
constexpr ButtonPlace ModelButtons[] = {
    {"BBAddAClass", "&Add a Class", 72, 16, 67, 25, &ClassEditor::addClass,
     FocusAfter::ClassBoxIfItChanged},
    {"BBDeleteClass", "&Delete Class", 144, 16, 75, 25, &ClassEditor::deleteClass,
     FocusAfter::ClassBox},
    {"BBCaricaNomiSkills", "&Load skill names", 16, 264, 89, 25, &ClassEditor::loadSkillNames},
    {"BBSalvaNomiSkills", "Sa&ve skill names", 104, 264, 91, 25, &ClassEditor::saveSkillNames},
    {"BBReloadThisClass", "&Reload this class", 16, 296, 89, 25, &ClassEditor::reloadClass},
    {"BBSaveThisClass", "&Save this class", 104, 296, 89, 25, &ClassEditor::saveClass},
    // The focus stays: Orca 43 stops speaking when the focus is moved into the emptied box just
    // as the question hands it back (reached by Tab, the empty box is read as any other).
    {"BBDeleteAll", "D&elete All", 8, 400, 81, 49, &ClassEditor::deleteAllClasses},
};

struct TemplateButton
{
    const char* name;
    const char* caption;
    int left;
    TemplateSetIndex set;
};

constexpr TemplateButton TemplateButtons[] = {
    {"BBEditSkillClass", "[S&killClass]", 0, SkillClassSet},
    {"BBEditTrig", "[&TRIG]", 72, TrigSet},
    {"BBEditPlotItem", "[&POTITEM]", 144, PlotItemSet},
};

} // namespace

void MainWindow::buildCommandButtons(QWidget* client)
{
    for (const ButtonPlace& b : ModelButtons) {
        QPushButton* button = place::button(client, QLatin1String(b.name), QLatin1String(b.caption),
                                            b.left, b.top, b.width, b.height);
        const ClassEditor::Command command = b.command;
        const FocusAfter focus = b.focus;
        connect(button, &QPushButton::clicked, this, [this, command, focus] {
            const ClassList& classes = editor_.classList();
            const auto before = std::make_pair(classes.count(), classes.selectedIndex());
            runCommand(command);
            const bool changed = std::make_pair(classes.count(), classes.selectedIndex()) != before;
            if (focus == FocusAfter::ClassBox ||
                (focus == FocusAfter::ClassBoxIfItChanged && changed))
                classBox_->comboBox()->setFocus(Qt::OtherFocusReason);
        });
    }
    auto* deleteAll = client->findChild<QPushButton*>(QStringLiteral("BBDeleteAll"));
    deleteAll->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));

    QLabel* editHeading = place::label(client, QStringLiteral("Edit :"), 88, 328);
    place::setPixelSize(editHeading, 13, true);
    editHeading->adjustSize();
    for (const TemplateButton& t : TemplateButtons) {
        QPushButton* button = place::button(client, QLatin1String(t.name), QLatin1String(t.caption),
                                            t.left, 344, 67, 25);
        const TemplateSetIndex set = t.set;
        connect(button, &QPushButton::clicked, this, [this, set] { editTemplates(set); });
    }

    scriptButton_ = new GlyphAboveButton(QStringLiteral("S&cript for all classes"), client);
    scriptButton_->setObjectName(QStringLiteral("BBScriptAllClasses"));
    scriptButton_->setGeometry(104, 376, 105, 73);
    // The window's default button, drawn and reported as one. Not auto-default: that would hand
    // the default look to whichever button last had the focus, and take it back on leaving.
    scriptButton_->setAutoDefault(false);
    scriptButton_->setDefault(true);
    scriptButton_->setIcon(buttonGlyph(ButtonGlyph::Ok, palette())); // the OK kind's check mark
    scriptButton_->setIconSize(QSize(24, 24));
    connect(scriptButton_, &QPushButton::clicked, this,
            [this] { runCommand(&ClassEditor::scriptAllClasses); });
}

void MainWindow::editTemplates(TemplateSetIndex set)
{
    const std::vector<WorkspaceFile> files = templateSetFiles(set);
    editor_.recordFiles(files); // as the editor is about to read them
    // OK asks before writing over a change made elsewhere; Cancel there keeps the editor open.
    const ClassList& classes = editor_.classList();
    const Bytes shownClass = classes.hasSelection() ? classes.selectedName() : Bytes();
    if (openTemplateEditor(set, params_, this, shownClass,
                           [this, &files] { return editor_.mayWrite(files); }))
        editor_.recordFiles(files);
}

void MainWindow::showHelp(const char* guide)
{
    const Bytes file = helpfiles::fileToShow(guide);
    showHelpViewer(params_, file.c_str(), this);
}

void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("Exit"));
    buildFolderItems(file);
    QAction* exit = file->addAction(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    // Nothing is saved and nothing asked: closing the window ends the program.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    QAction* english = help->addAction(QStringLiteral("General Help (&English)"));
    english->setObjectName(QStringLiteral("GeneralHelpEnglish1"));
    english->setShortcut(Qt::Key_F1);
    connect(english, &QAction::triggered, this, [this] { showHelp("enhelp.txt"); });
    QAction* italian = help->addAction(QStringLiteral("General Help (&Italiano)"));
    italian->setObjectName(QStringLiteral("HelpGeneral1"));
    connect(italian, &QAction::triggered, this, [this] { showHelp("ithelp.txt"); });
    QAction* about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("About"));
    connect(about, &QAction::triggered, this, [this] { openAboutBox(params_, this); });
}
