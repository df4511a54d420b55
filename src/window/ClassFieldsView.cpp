/*
 * Builds the captioned edit boxes of a class's general fields from one table and keeps them in
 * step with the model's texts. Typing is stored at once as Windows-1252 bytes, and show copies the
 * model back into the boxes. The field value in a table entry indexes both the model and edits_,
 * so the table's own order matters only for the order in which boxes are made and for tabOrder.
 */
#include "ClassFieldsView.h"

#include "SkillSheetView.h"
#include "WidgetFactory.h"
#include "core/Cp1252.h"

#include <QLabel>
#include <QLineEdit>

namespace {

struct FieldPlace
{
    GeneralField field;
    const char* label;
    int labelLeft, labelTop, labelPixelSize;
    const char* name;
    int left, top, width;
};

// Each field below GeneralFieldCount needs its entry here: show walks them all, and one left out
// would hand showText a null box.
constexpr FieldPlace Places[] = {
    {FieldClassNumber, "ClassNumber", 0, 80, 11, "EClassNumber", 72, 72, 41},
    {FieldPlotItem, "PlotItem", 120, 80, 11, "EPlotItem", 168, 72, 41},
    {FieldTriggerNumber, "TriggerNumber", 0, 104, 11, "ETriggerNumber", 72, 96, 41},
    {FieldPlotFlags, "PlotFlags", 120, 104, 11, "EPlotFlags", 168, 96, 41},
    {FieldMaxStr, "maxSTR", 48, 120, 13, "EmaxSTR", 104, 120, 105},
    {FieldMaxInt, "maxINT", 48, 136, 13, "EmaxINT", 104, 136, 105},
    {FieldMaxDex, "maxDEX", 48, 152, 13, "EmaxDEX", 104, 152, 105},
    {FieldOther1, "Other1", 0, 184, 11, "EOther1", 40, 176, 169},
    {FieldOther2, "Other2", 0, 208, 11, "EOther2", 40, 200, 169},
    {FieldOther3, "Other3", 0, 232, 11, "EOther3", 40, 224, 169},
};

} // namespace

ClassFieldsView::ClassFieldsView(QWidget* parent, GeneralFields& model)
    : QObject(parent), model_(model)
{
    for (const FieldPlace& p : Places) {
        QLabel* caption = place::label(parent, QLatin1String(p.label), p.labelLeft, p.labelTop,
                                       p.labelPixelSize, place::Red);
        QLineEdit* edit = place::cp1252Edit(parent, QLatin1String(p.name), QLatin1String(p.label),
                                            p.left, p.top, p.width);
        caption->setBuddy(edit);
        // The handler keeps this reference, so the model must outlive the view; the connection
        // itself ends with the view.
        Bytes& text = model_[p.field];
        connect(edit, &QLineEdit::textEdited, this,
                [&text](const QString& typed) { text = cp1252::fromUnicode(typed); });
        edits_[p.field] = edit;
    }
    show();
}

QList<QWidget*> ClassFieldsView::tabOrder() const
{
    QList<QWidget*> order;
    for (const FieldPlace& p : Places)
        order.append(edits_[p.field]);
    return order;
}

void ClassFieldsView::show()
{
    for (int field = 0; field < GeneralFieldCount; ++field)
        showText(edits_[static_cast<size_t>(field)], model_[static_cast<size_t>(field)]);
}
