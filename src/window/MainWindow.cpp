#include "MainWindow.h"

#include "ClassBoxView.h"
#include "ClassFieldsView.h"
#include "DiskWatch.h"
#include "EnterPressesDefault.h"
#include "QuietAccessibility.h"
#include "SkillSheetView.h"
#include "WidgetFactory.h"
#include "dialogs/CaptionFit.h"
#include "dialogs/FormFont.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/WindowPlacement.h"
#include "model/RecentFolders.h"
#include "model/WorkspaceFolder.h"
#include "textbox/PaletteTone.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <tuple>
#include <utility>
#include <vector>

QString resolutionWarning(const QSize& screen)
{
    return QStringLiteral("Attenction: you resolution is %1x%2. It is raccomended unless 800x600")
        .arg(screen.width())
        .arg(screen.height());
}

MainWindow::MainWindow(DialogParams& params, bool folderInCaption)
    : params_(params), folderLock_(std::make_unique<FolderLock>(".")),
      folderInCaption_(folderInCaption), ui_(this, typing_, [this] { showModelState(); }),
      editor_(params, ui_)
{
    setUpFrame();
    buildMenu();
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    // Silver assumes dark text; a dark colour scheme keeps its own window colour.
    if (!isDarkPalette(client->palette())) {
        QPalette silver = client->palette();
        silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        client->setPalette(silver);
    }
    client->setAutoFillBackground(true);
    client->resize(ClientWidth, ClientHeight); // the captions' room reaches to its edge
    buildControls(client);
    QuietAccessibility::quietHiddenControls();
    addShortcuts();
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    move(DesignedLeft, DesignedTop);

    editor_.trackDiskChanges();
    diskWatch_ = new DiskWatch(
        this, typing_, [this] { return watchedFiles(); },
        [this] { runCommand(&ClassEditor::checkDiskChanges); });
    // Asked as any other change is, once the window is free to ask.
    ui_.onHeldChangesReady([this] { diskWatch_->lookAgain(); });

    startInCurrentFolder();
}

void MainWindow::startInCurrentFolder()
{
    updateCaption();
    const std::string here = workspacefolder::currentPath();
    if (!here.empty())
        recentfolders::add(QByteArray::fromStdString(here));
    runCommand(&ClassEditor::startUp);
}

void MainWindow::startAfresh()
{
    {
        // One announcement for the whole change of folder, of the class it opens on.
        QuietAccessibility quiet(this, classBox_->comboBox());
        quiet.announceAlways();
        startInFolder();
    }
    // As at start-up, the class box has the focus: a screen reader says the class it shows.
    classBox_->comboBox()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::startInFolder()
{
    folderLock_.reset(); // first, or reopening the same folder would find it held
    folderLock_ = std::make_unique<FolderLock>(".");
    folderInCaption_ = true;
    editor_.clearForFreshStart();
    startInCurrentFolder();
    warnIfFolderInUse();
    runCommand(&ClassEditor::selectFirstClass);
}

void MainWindow::warnIfFolderInUse()
{
    if (folderLock_->heldElsewhere())
        showPlainMessage(this, QString::fromUtf8(FolderInUseWarning));
}

MainWindow::~MainWindow()
{
    // The views point into the model: they and the controls they watch go while it still lives,
    // not after it with the window's other children.
    delete takeCentralWidget();
}

void MainWindow::setUpFrame()
{
    setObjectName(QStringLiteral("Form2"));
    // A thin caption bar with a close box only, and a fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFormFont(*this);
}

void MainWindow::buildControls(QWidget* client)
{
    QLabel* caption = place::label(client, QStringLiteral("Class&Name"), 8, 32, 11);
    classBox_ = new ClassBoxView(client, editor_.classList(),
                                 [this] { runCommand(&ClassEditor::loadSelectedClass); });
    // Qt on Linux names a combo box by its text; the caption reaches screen readers as its label.
    caption->setBuddy(classBox_->comboBox());
    fields_ = new ClassFieldsView(client, editor_.fields());
    sheet_ = new SkillSheetView(client, editor_.sheet());
    buildCommandButtons(client);
    orderTabs(client);

    auto* enter = new EnterPressesDefault(scriptButton_, client);
    enter->watchChildrenOf(client, classBox_->comboBox());
    fitCaptions(*client); // once every control stands at its place
}

void MainWindow::orderTabs(QWidget* client)
{
    // The class and its fields, the commands, then the 250 controls of the sheet: after editing a
    // field, "Save this class" is a few Tabs away, not on the far side of the sheet.
    static const char* const commands[] = {
        "BBAddAClass",       "BBDeleteClass",   "BBCaricaNomiSkills", "BBSalvaNomiSkills",
        "BBReloadThisClass", "BBSaveThisClass", "BBEditSkillClass",   "BBEditTrig",
        "BBEditPlotItem",    "BBDeleteAll",     "BBScriptAllClasses"};
    QList<QWidget*> order{classBox_->comboBox()};
    order << fields_->tabOrder();
    for (const char* name : commands)
        order << client->findChild<QWidget*>(QLatin1String(name));
    order << sheet_->tabOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::showModelState()
{
    classBox_->show();
    fields_->show();
    sheet_->show();
}

namespace {

// What the class shown holds: its fields and its sheet's values, the shared skill names left out.
using ShownValues = std::pair<GeneralFields, std::vector<std::tuple<bool, Bytes, bool, Bytes>>>;

ShownValues shownValues(const ClassEditor& editor)
{
    ShownValues values{editor.fields(), {}};
    for (const SheetRow& row : editor.sheet())
        values.second.emplace_back(row.iniChecked, row.iniText, row.maxChecked, row.maxText);
    return values;
}

} // namespace

void MainWindow::runCommand(ClassEditor::Command command)
{
    QuietAccessibility quiet(this, classBox_->comboBox());
    // The same class read again from its files (a reload, another folder) is heard as a class
    // change too; a class picked in the box has been heard already, from the box.
    const bool picked = command == &ClassEditor::loadSelectedClass;
    const ShownValues before = picked ? ShownValues() : shownValues(editor_);
    editor_.run(command);
    if (!picked && shownValues(editor_) != before)
        quiet.announceAlways();
    ui_.commandEnded();
    showModelState();
    if (diskWatch_)
        diskWatch_->rearm(); // the shown class may be another one now
}

QStringList MainWindow::watchedFiles() const
{
    QStringList names;
    for (const WorkspaceFile& file : editor_.watchedFiles())
        names << QFile::decodeName(QByteArray::fromStdString(file.path));
    return names;
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        // Without a window manager nobody hands the new window the focus; ask for it.
        activateWindow();
    }
    if (event->type() == QEvent::WindowActivate && diskWatch_)
        diskWatch_->windowActivated();
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true; // before anything can open a box and reactivate the window
        onFirstActivation();
    }
    return handled;
}

void MainWindow::onFirstActivation()
{
    const QSize screen = primaryScreenSize();
    if (screen.width() < LowestUncheckedWidth)
        showPlainMessage(this, resolutionWarning(screen));
    else
        centreOnScreen(*this);
    warnIfFolderInUse();
    runCommand(&ClassEditor::selectFirstClass);
}
