#pragma once

#include <QObject>
#include <functional>

class ClassList;
class QComboBox;
class QWidget;

// The class box: an editable drop-down list whose entries and selection mirror the model's class
// list. A user's pick or edit moves the model's selection and calls `changed`; selecting from the
// program notifies nobody. The view is a child of `parent`, made before the box, so it goes
// first and takes its connections with it.
class ClassBoxView : public QObject
{
    Q_OBJECT

public:
    ClassBoxView(QWidget* parent, ClassList& model, std::function<void()> changed);

    void show();
    QComboBox* comboBox() const { return combo_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userChanged();

    ClassList& model_;
    std::function<void()> changed_;
    QComboBox* combo_;
    unsigned shownRevision_;
};
