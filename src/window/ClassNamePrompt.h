#pragma once

#include <QDialog>

struct DialogParams;
class QLineEdit;

// The class-name prompt of "Add a Class". OK stores the typed name, exactly as typed, into
// params.NewClassName; Cancel, Escape and the close box leave it untouched.
class ClassNamePrompt : public QDialog
{
    Q_OBJECT

public:
    ClassNamePrompt(DialogParams& params, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void acceptName();

    DialogParams& params_;
    QLineEdit* nameEdit_ = nullptr;
};
