/*
 * Keeps an editable drop-down box and the class list in step. A pick or a typed edit goes through
 * userChanged, which moves the model's selection before it runs the callback; show goes the other
 * way with the box's signals blocked, so it does not come back as a user's change. The entries are
 * rebuilt only when the model's revision differs from the one last shown.
 */
#include "ClassBoxView.h"

#include "core/ClassList.h"
#include "core/Cp1252.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

ClassBoxView::ClassBoxView(QWidget* parent, ClassList& model, std::function<void()> changed)
    : model_(model), changed_(std::move(changed)), combo_(new QComboBox(parent)),
      shownRevision_(model.revision() + 1)
{
    combo_->setObjectName(QStringLiteral("CBoxClassi"));
    combo_->setEditable(true);
    // The program reads only the selected entry: Enter never turns the typed text into an entry.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setGeometry(8, 48, 201, 21);
    QObject::connect(combo_, &QComboBox::activated, combo_, [this] { userChanged(); });
    QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, combo_, [this] { userChanged(); });
    // shownRevision_ starts one off the model's revision, so this first call fills the list.
    show();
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
        // Qt selects the first entry when an empty box is filled; going back to none leaves the
        // choice to the model.
        combo_->setCurrentIndex(-1);
        shownRevision_ = model_.revision();
    }
    if (combo_->currentIndex() != model_.selectedIndex())
        combo_->setCurrentIndex(model_.selectedIndex());
}
