#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

struct DialogParams;
class MemoBox;
class QPushButton;

// The file filter of the viewer's save dialog, in the "description|pattern|..." form the program
// has always used, and the same list as Qt's name filters.
inline constexpr const char* ViewerSaveFilter = "Text File (*.txt)|*.txt|All Files (*.*)|*.*";
QStringList qtNameFilters(const QString& pipeFilter);

// The text viewer: one text file in an editable box, saved elsewhere with "Save As", closed with
// OK. A showing ends with ModalOk (OK), ModalCancel (close box) or ModalAll (after "Save As").
class TextViewer : public QDialog
{
    Q_OBJECT

public:
    explicit TextViewer(const DialogParams& params, QWidget* parent = nullptr);

    // What "Save As" does once the person has confirmed a file name: the box written to it, a
    // failure shown in the error box.
    void saveMemoAs(const QString& fileName);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    // The box filled with params.ViewerFile, its first lines at once and the rest as it shows;
    // a file that cannot be read is said in the error box and the viewer opens all the same.
    void loadText(const DialogParams& params);
    void placeOnScreen();
    void saveAs();
    void closeViewer();
    // The file name the person confirmed, or empty when the dialog was cancelled.
    QString askSaveFileName();

    MemoBox* text_ = nullptr;
    QPushButton* saveAsButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    bool sized_ = false;
    QString lastFileName_;
    QString lastFilter_;
};
