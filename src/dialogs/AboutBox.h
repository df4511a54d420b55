#pragma once

#include <QDialog>

#include <array>

struct DialogParams;
class QLabel;
class QPushButton;

// The about box: name, version, the three credit lines and the picture. Whatever ends a
// showing, it ends with ModalOk.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(const DialogParams& params, QWidget* parent = nullptr);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    QLabel* createLabel(const char* name, QPoint at, int pixelSize, bool red);
    void fitCaptionsToBox();
    void showCredits(const DialogParams& params);
    void placeOnScreen();
    void closeBox();

    QLabel* title_ = nullptr;
    QLabel* version_ = nullptr;
    std::array<QLabel*, 3> credits_{};
    QLabel* picture_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
