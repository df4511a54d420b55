#pragma once

#include <QDialog>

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

    QLabel* Label1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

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
};
