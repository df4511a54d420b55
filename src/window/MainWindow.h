#pragma once

#include "GuiUserInterface.h"
#include "core/FolderLock.h"
#include "model/ClassEditor.h"

#include <QMainWindow>

class ClassBoxView;
class ClassFieldsView;
class SkillSheetView;
class QPushButton;

// The editor window: a view over the class editor model. It copies what the user types into the
// model, runs the model's commands for the buttons and menu items, and shows the model's state
// after each command and before each dialog.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(DialogParams& params);
    ~MainWindow() override;

    static constexpr int ClientWidth = 737;
    static constexpr int ClientHeight = 463;
    static constexpr int DesignedLeft = 51;
    static constexpr int DesignedTop = 44;
    static constexpr int LowestUncheckedWidth = 751; // narrower screens get the warning

    ClassEditor& model() { return editor_; }

    // Brings every control up to the model's state; only what differs is set.
    void showModelState();

protected:
    bool event(QEvent* event) override;

private:
    void setUpFrame();
    void buildControls(QWidget* client);
    void buildCommandButtons(QWidget* client);
    void orderTabs(QWidget* client);
    void buildMenu();
    void addShortcuts();

    void onFirstActivation();
    void runCommand(ClassEditor::Command command);

    DialogParams& params_;
    FolderLock folderLock_{"."}; // held while this window edits its working folder
    GuiUserInterface ui_;
    ClassEditor editor_;
    // The views and the controls belong to the client widget, which goes before the model.
    ClassBoxView* classBox_ = nullptr;
    ClassFieldsView* fields_ = nullptr;
    SkillSheetView* sheet_ = nullptr;
    QPushButton* scriptButton_ = nullptr;
    bool activated_ = false;
    bool shown_ = false;
};

// "Attenction: you resolution is 640x480. It is raccomended unless 800x600"
QString resolutionWarning(const QSize& screen);
