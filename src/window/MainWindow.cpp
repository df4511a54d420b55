#include "MainWindow.h"
#include "core/AppInfo.h"

#include "ClassBoxView.h"
#include "ClassFieldsView.h"
#include "DiskWatch.h"
#include "EnterPressesDefault.h"
#include "QuietAccessibility.h"
#include "SkillSheetView.h"
#include "WidgetFactory.h"
#include "dialogs/FormFont.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/TextViewer.h"
#include "dialogs/WindowPlacement.h"
#include "model/RecentFolders.h"
#include "model/WorkspaceFolder.h"
#include "textbox/ComposeWarmUp.h"
#include "textbox/FirstPaint.h"
#include "textbox/PaletteTone.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

QString resolutionWarning(const QSize& screen)
{
    return QStringLiteral("Attenction: you resolution is %1x%2. It is raccomended unless 800x600")
        .arg(screen.width())
        .arg(screen.height());
}

MainWindow::MainWindow(DialogParams& params, bool folderInCaption)
    : params_(params), folderLock_(std::make_unique<FolderLock>(".")),
      folderInCaption_(folderInCaption), ui_(this, [this] { showModelState(); }),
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
    warmUpComposeAfterFirstFrame(*client);
    // The script's viewer is wanted at the first Enter: what it needs is made while nobody waits.
    afterFirstPaint(*client, [this] { TextViewer::prepareAhead(*this); });
    buildControls(client);
    QuietAccessibility::quietHiddenControls();
    addShortcuts();
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    move(DesignedLeft, DesignedTop);

    editor_.trackDiskChanges();
    diskWatch_ = new DiskWatch(
        this, [this] { return watchedFiles(); },
        [this] { runCommand(&ClassEditor::checkDiskChanges); });

    startInCurrentFolder();
}

void MainWindow::startInCurrentFolder()
{
    updateCaption();
    const std::string here = workspacefolder::currentPath();
    if (!here.empty())
        recentfolders::add(QFile::decodeName(QByteArray::fromStdString(here)));
    runCommand(&ClassEditor::startUp);
}

void MainWindow::openFolder(const QString& folder)
{
    const std::string failure = workspacefolder::enter(QFile::encodeName(folder).toStdString());
    if (!failure.empty()) {
        showPlainMessage(this, QStringLiteral("Cannot open the folder %1: %2")
                                   .arg(folder, QString::fromLocal8Bit(failure.c_str())));
        return;
    }
    folderLock_.reset(); // first, or reopening the same folder would find it held
    folderLock_ = std::make_unique<FolderLock>(".");
    folderInCaption_ = true;
    editor_.clearForFreshStart();
    startInCurrentFolder();
    warnIfFolderInUse();
    runCommand(&ClassEditor::selectFirstClass);
}

void MainWindow::updateCaption()
{
    QString caption = QStringLiteral(SKILLWRIGHT_NAME " " SKILLWRIGHT_VERSION);
    if (folderInCaption_) {
        const std::string name = workspacefolder::currentName();
        caption += QStringLiteral(" \u2014 ") + QFile::decodeName(QByteArray::fromStdString(name));
    }
    setWindowTitle(caption);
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
    classBox_ = new ClassBoxView(client, editor_.classList,
                                 [this] { runCommand(&ClassEditor::loadSelectedClass); });
    // Qt on Linux names a combo box by its text; the caption reaches screen readers as its label.
    caption->setBuddy(classBox_->comboBox());
    fields_ = new ClassFieldsView(client, editor_.fields);
    sheet_ = new SkillSheetView(client, editor_.sheet);
    buildCommandButtons(client);
    orderTabs(client);

    auto* enter = new EnterPressesDefault(scriptButton_, client);
    enter->watchChildrenOf(client, classBox_->comboBox());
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

void MainWindow::runCommand(ClassEditor::Command command)
{
    const QuietAccessibility quiet(this, classBox_->comboBox());
    editor_.run(command);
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
