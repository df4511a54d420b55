#include "ClassBoxView.h"

#include "core/ClassList.h"
#include "core/Cp1252.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

ClassBoxView::ClassBoxView(QWidget* parent, ClassList& model, std::function<void()> changed)
    : QObject(parent), model_(model), changed_(std::move(changed)), combo_(new QComboBox(parent)),
      shownRevision_(model.revision() + 1)
{
    combo_->setObjectName(QStringLiteral("CBoxClassi"));
    combo_->setEditable(true);
    // The program reads only the selected entry: Enter never turns the typed text into an entry.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setGeometry(8, 48, 201, 21);
    combo_->setAccessibleName(QStringLiteral("ClassName"));
    combo_->lineEdit()->setAccessibleName(QStringLiteral("ClassName"));
    combo_->view()->setAccessibleName(QStringLiteral("ClassName"));
    combo_->setAccessibleDescription(
        QStringLiteral("Picking a class loads it; unsaved edits of the class shown are dropped"));
    // A wheel notch meant for the window must not switch class and drop unsaved edits: the box
    // takes the wheel only when it has the focus, and the wheel does not give it the focus.
    combo_->setFocusPolicy(Qt::StrongFocus);
    combo_->installEventFilter(this);
    connect(combo_, &QComboBox::activated, this, &ClassBoxView::userChanged);
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this, &ClassBoxView::userChanged);
    show();
}

bool ClassBoxView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == combo_ && event->type() == QEvent::Wheel && !combo_->hasFocus()) {
        event->ignore(); // passed on to the window under the box
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ClassBoxView::userChanged()
{
    model_.select(combo_->currentIndex());
    changed_();
}

void ClassBoxView::show()
{
    const QSignalBlocker quiet(combo_);
    if (shownRevision_ != model_.revision()) {
        QStringList names;
        names.reserve(model_.count());
        for (const auto& name : model_.names())
            names.append(cp1252::toUnicode(name));
        combo_->clear();
        combo_->addItems(names);
        combo_->setCurrentIndex(-1);
        shownRevision_ = model_.revision();
    }
    if (combo_->currentIndex() != model_.selectedIndex())
        combo_->setCurrentIndex(model_.selectedIndex());
}
