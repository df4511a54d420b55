/*
 * Shows the skill sheet as two blocks of rows side by side, each row with two check boxes and
 * three text boxes, and ties every row to the model row at the same index. What the user changes
 * is written to the model at once; show copies the other way with signals blocked, so a refresh
 * does not write back. Row numbers start at 1 in the layout and the object names, array indexes at
 * 0.
 */
#include "SkillSheetView.h"

#include "WidgetFactory.h"
#include "core/Cp1252.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr int BlockRows = 25;
constexpr int FirstRowTop = 48;
constexpr int RowStep = 16; // edit boxes are 21 high, so each overlaps the one below by 5
// Left edges in the order makeRow uses them: ini box, its text, max box, its text, name.
constexpr std::array<int, 5> LeftBlock{216, 232, 280, 296, 344};
constexpr std::array<int, 5> RightBlock{480, 496, 544, 560, 608};

QString rowName(const char* prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

} // namespace

void showText(QLineEdit* edit, const Bytes& text)
{
    const QString shown = cp1252::toUnicode(text);
    // A box that already shows the text keeps its cursor and selection, so a refresh does not
    // disturb typing. A typed character that Windows-1252 lacks makes the two differ, and the box
    // then takes the stored form.
    if (edit->text() == shown)
        return;
    const QSignalBlocker quiet(edit);
    edit->setText(shown);
    edit->setCursorPosition(0); // a long text shows its beginning, not its end
}

void showChecked(QCheckBox* box, bool checked)
{
    if (box->isChecked() == checked)
        return;
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

int SkillSheetView::rowTop(int n)
{
    // Row 25 lies at 48 + 16 * 24 = 432, and row 26 is back at 48 in the right block.
    return FirstRowTop + RowStep * ((n - 1) % BlockRows);
}

std::array<int, 5> SkillSheetView::rowLefts(int n)
{
    return n <= BlockRows ? LeftBlock : RightBlock;
}

SkillSheetView::SkillSheetView(QWidget* parent, SkillSheet& model) : model_(model)
{
    addHeadings(parent);
    for (int n = 1; n <= SkillCount; ++n) {
        Row& row = rows_[static_cast<size_t>(n - 1)];
        row = makeRow(parent, n);
        connectRow(row, model_[static_cast<size_t>(n - 1)]);
    }
    show();
}

void SkillSheetView::addHeadings(QWidget* parent)
{
    struct Heading
    {
        const char* text;
        int left;
    };
    // The offsets from the columns below vary: the left IniSkill stands at its text box's 232, the
    // right one 8 before its text box's 496.
    static constexpr Heading headings[] = {{"IniSkill", 232},  {"IniSkill", 488},
                                           {"MaxSkill", 288},  {"MaxSkill", 552},
                                           {"SkillName", 344}, {"SkillName", 616}};
    for (const Heading& heading : headings)
        place::label(parent, QLatin1String(heading.text), heading.left, 32, 13, place::Red);
}

SkillSheetView::Row SkillSheetView::makeRow(QWidget* parent, int n)
{
    const int top = rowTop(n);
    const std::array<int, 5> left = rowLefts(n);
    Row row;
    row.ini = place::check(parent, rowName("CBIniSkill", n), left[0], top);
    row.iniText = place::edit(parent, rowName("EIniSkill", n), left[1], top, 41);
    row.max = place::check(parent, rowName("CBMaxSkill", n), left[2], top);
    row.maxText = place::edit(parent, rowName("EMaxSkill", n), left[3], top, 41);
    row.name = place::edit(parent, rowName("ESkillName", n), left[4], top, 100);
    return row;
}

// The handlers hold a reference to the model row for as long as the boxes live, so the model must
// outlive them and its rows must stay where they are in memory.
void SkillSheetView::connectRow(const Row& row, SheetRow& model)
{
    // toggled is sent for changes by the program too, which is why showChecked blocks signals;
    // textEdited is sent for the user's edits only.
    QObject::connect(row.ini, &QCheckBox::toggled, [&model](bool on) { model.iniChecked = on; });
    QObject::connect(row.max, &QCheckBox::toggled, [&model](bool on) { model.maxChecked = on; });
    QObject::connect(row.iniText, &QLineEdit::textEdited,
                     [&model](const QString& text) { model.iniText = cp1252::fromUnicode(text); });
    QObject::connect(row.maxText, &QLineEdit::textEdited,
                     [&model](const QString& text) { model.maxText = cp1252::fromUnicode(text); });
    QObject::connect(row.name, &QLineEdit::textEdited,
                     [&model](const QString& text) { model.name = cp1252::fromUnicode(text); });
}

void SkillSheetView::show()
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        const SheetRow& model = model_[i];
        showChecked(row.ini, model.iniChecked);
        showText(row.iniText, model.iniText);
        showChecked(row.max, model.maxChecked);
        showText(row.maxText, model.maxText);
        showText(row.name, model.name);
    }
}
