#include "SkillSheetView.h"

#include "SheetGridKeys.h"
#include "WidgetFactory.h"
#include "core/Cp1252.h"
#include "dialogs/CaptionFit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr int BlockRows = 25;
constexpr int FirstRowTop = 48;
constexpr int RowStep = 16; // edit boxes are 21 high, so each overlaps the one below by 5
constexpr int CoveredByTheRowBelow = 21 - RowStep;
// Lefts in the order of Row's members: ini box, ini text, max box, max text, name. makeRow() reads
// them by index.
constexpr std::array<int, 5> LeftBlock{216, 232, 280, 296, 344};
constexpr std::array<int, 5> RightBlock{480, 496, 544, 560, 608};

QString rowName(const char* prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// What a screen reader says for a control of row n, the skill first, since that is what the
// row is about: "Swordplay, IniSkill value, row 7"; "Row 7, IniSkill value" while it has no name.
QString spokenName(const QString& skill, int n, const char* what)
{
    const QString trimmed = skill.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Row %1, %2").arg(n).arg(QLatin1String(what));
    return QStringLiteral("%1, %2, row %3").arg(trimmed, QLatin1String(what)).arg(n);
}

// Only a real change: a screen reader hears every renaming.
void rename(QWidget* control, const QString& name)
{
    if (control->accessibleName() != name)
        control->setAccessibleName(name);
}

} // namespace

void showText(QLineEdit* edit, const Bytes& text)
{
    const QString shown = cp1252::toUnicode(text);
    // An unchanged text is left alone because setText() clears the selection and the undo history
    // and moves the cursor, which would disturb a user who is typing in this box.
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
    // setChecked() emits toggled, which connectRow() ties to the model; blocking it keeps a
    // refresh from writing back into the model.
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

int SkillSheetView::rowTop(int n)
{
    // Rows count from 1 and start again at the top after BlockRows: row 1 gives 48, row 25 gives
    // 48 + 16 * 24 = 432, and row 26 gives 48 again in the right block.
    return FirstRowTop + RowStep * ((n - 1) % BlockRows);
}

std::array<int, 5> SkillSheetView::rowLefts(int n)
{
    return n <= BlockRows ? LeftBlock : RightBlock;
}

SkillSheetView::SkillSheetView(QWidget* parent, SkillSheet& model) : QObject(parent), model_(model)
{
    addHeadings(parent);
    for (int n = 1; n <= SkillCount; ++n) {
        Row& row = rows_[static_cast<size_t>(n - 1)];
        row = makeRow(parent, n);
        connectRow(row, n, model_[static_cast<size_t>(n - 1)]);
    }
    new SheetGridKeys(grid(), this);
    show();
}

QList<QList<QWidget*>> SkillSheetView::grid() const
{
    QList<QList<QWidget*>> rows;
    for (const Row& row : rows_)
        rows << QList<QWidget*>{row.ini, row.iniText, row.max, row.maxText, row.name};
    return rows;
}

QWidget* SkillSheetView::firstControl() const
{
    return rows_.front().ini;
}

void SkillSheetView::nameControls(const Row& row, int n, const QString& skill)
{
    rename(row.ini, spokenName(skill, n, "IniSkill"));
    rename(row.iniText, spokenName(skill, n, "IniSkill value"));
    rename(row.max, spokenName(skill, n, "MaxSkill"));
    rename(row.maxText, spokenName(skill, n, "MaxSkill value"));
}

void SkillSheetView::addHeadings(QWidget* parent)
{
    struct Heading
    {
        const char* text;
        int left;
    };
    // These lefts are not derived from the block columns: 232 equals the left block's ini text,
    // but 488 lies 8 left of the right block's 496. Moving a column means changing both places.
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
    // Named by nameControls() once the row's skill name is shown.
    row.ini = place::check(parent, rowName("CBIniSkill", n), QString(), left[0], top);
    row.ini->setAccessibleDescription(QStringLiteral("Repeats the skill in the TRIG section"));
    row.iniText = place::cp1252Edit(parent, rowName("EIniSkill", n), QString(), left[1], top, 41);
    row.max = place::check(parent, rowName("CBMaxSkill", n), QString(), left[2], top);
    row.max->setAccessibleDescription(
        QStringLiteral("Repeats the skill in the SKILLCLASS and PLOTITEM sections"));
    row.maxText = place::cp1252Edit(parent, rowName("EMaxSkill", n), QString(), left[3], top, 41);
    row.name = place::cp1252Edit(parent, rowName("ESkillName", n), QString(), left[4], top, 100);
    row.name->setAccessibleDescription(QStringLiteral("Shared by all classes"));
    // The box below covers the bottom 5 pixels of each box: text drawn at the top keeps its
    // descenders (g, p, y) in sight.
    for (QLineEdit* box : {row.iniText, row.maxText, row.name}) {
        box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        keepTextAbove(*box, CoveredByTheRowBelow);
    }
    return row;
}

void SkillSheetView::connectRow(const Row& row, int n, SheetRow& model)
{
    connect(row.ini, &QCheckBox::toggled, this, [&model](bool on) { model.iniChecked = on; });
    connect(row.max, &QCheckBox::toggled, this, [&model](bool on) { model.maxChecked = on; });
    connect(row.iniText, &QLineEdit::textEdited, this,
            [&model](const QString& text) { model.iniText = cp1252::fromUnicode(text); });
    connect(row.maxText, &QLineEdit::textEdited, this,
            [&model](const QString& text) { model.maxText = cp1252::fromUnicode(text); });
    connect(row.name, &QLineEdit::textEdited, this, [this, row, n, &model](const QString& text) {
        model.name = cp1252::fromUnicode(text);
        nameControls(row, n, text);
    });
    // The name box itself is renamed once the person leaves it: renamed at every key, it would
    // have a screen reader repeat its name while it is being typed.
    connect(row.name, &QLineEdit::editingFinished, this,
            [row, n] { rename(row.name, spokenName(row.name->text(), n, "skill name")); });
}

QList<QWidget*> SkillSheetView::tabOrder() const
{
    QList<QWidget*> order;
    for (const Row& row : rows_)
        order << row.ini << row.iniText << row.max << row.maxText << row.name;
    return order;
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
        const int n = static_cast<int>(i) + 1;
        nameControls(row, n, row.name->text());
        rename(row.name, spokenName(row.name->text(), n, "skill name"));
    }
}
