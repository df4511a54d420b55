#pragma once

#include "GuiUserInterface.h"
#include "TypingWatch.h"
#include "core/FolderLock.h"
#include "model/ClassEditor.h"
#include "script/TemplateSets.h"

#include <QMainWindow>
#include <memory>

class ClassBoxView;
class DiskWatch;
class ClassFieldsView;
class SkillSheetView;
class QMenu;
class QPushButton;

// The editor window: a view over the class editor model. It copies what the user types into the
// model, runs the model's commands for the buttons and menu items, and shows the model's state
// after each command and before each dialog.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `folderInCaption`: the folder was chosen on the command line, so the caption names it.
    explicit MainWindow(DialogParams& params, bool folderInCaption = false);
    ~MainWindow() override;

    static constexpr int ClientWidth = 737;
    static constexpr int ClientHeight = 463;
    static constexpr int DesignedLeft = 51;
    static constexpr int DesignedTop = 44;
    static constexpr int LowestUncheckedWidth = 751; // narrower screens get the warning

    ClassEditor& model() { return editor_; }

    // Brings every control up to the model's state; only what differs is set.
    void showModelState();

    // File › Open Folder… and Open Recent (`recent`): a fresh start in `folder` (its path's
    // bytes), as if the program had been started there (the screen is not checked again), once
    // the person has agreed to drop the edits on screen, if any. A folder that cannot be entered
    // is reported and the window stays where it was; a recent one is offered for removal.
    void openFolder(const QByteArray& folder, bool recent = false);

protected:
    bool event(QEvent* event) override;

private:
    void setUpFrame();
    void buildControls(QWidget* client);
    void buildCommandButtons(QWidget* client);
    void orderTabs(QWidget* client);
    void buildMenu();
    void addShortcuts();
    void buildFolderItems(QMenu* file);
    void fillRecentMenu();
    void chooseFolder();
    void updateCaption();
    void startInCurrentFolder();
    void startAfresh();
    void warnIfFolderInUse();
    void editTemplates(TemplateSetIndex set);
    void showHelp(const char* guide);
    QStringList watchedFiles() const;

    void onFirstActivation();
    void runCommand(ClassEditor::Command command);
    // A fresh start in the folder just entered: its lock, its class list, its first class.
    void startInFolder();

    DialogParams& params_;
    // Held while this window edits its working folder; moves with the window to another folder.
    std::unique_ptr<FolderLock> folderLock_;
    bool folderInCaption_ = false;
    QMenu* recentMenu_ = nullptr;
    TypingWatch typing_;
    GuiUserInterface ui_;
    ClassEditor editor_;
    // The views and the controls belong to the client widget, which goes before the model.
    ClassBoxView* classBox_ = nullptr;
    ClassFieldsView* fields_ = nullptr;
    SkillSheetView* sheet_ = nullptr;
    QPushButton* scriptButton_ = nullptr;
    DiskWatch* diskWatch_ = nullptr;
    bool activated_ = false;
    bool shown_ = false;
};

// "Attenction: you resolution is 640x480. It is raccomended unless 800x600"
QString resolutionWarning(const QSize& screen);
