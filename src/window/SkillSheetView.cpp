#include "SkillSheetView.h"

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
constexpr std::array<int, 5> LeftBlock{216, 232, 280, 296, 344};
constexpr std::array<int, 5> RightBlock{480, 496, 544, 560, 608};

QString rowName(const char* prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// What a screen reader says for a control of row n: "Row 7 IniSkill value".
QString spokenName(int n, const char* what)
{
    return QStringLiteral("Row %1 %2").arg(n).arg(QLatin1String(what));
}

} // namespace

void showText(QLineEdit* edit, const Bytes& text)
{
    const QString shown = cp1252::toUnicode(text);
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
    row.ini = place::check(parent, rowName("CBIniSkill", n), spokenName(n, "IniSkill selected"),
                           left[0], top);
    row.ini->setAccessibleDescription(QStringLiteral("Repeats the skill in the TRIG section"));
    row.iniText = place::cp1252Edit(parent, rowName("EIniSkill", n),
                                    spokenName(n, "IniSkill value"), left[1], top, 41);
    row.max = place::check(parent, rowName("CBMaxSkill", n), spokenName(n, "MaxSkill selected"),
                           left[2], top);
    row.max->setAccessibleDescription(
        QStringLiteral("Repeats the skill in the SKILLCLASS and PLOTITEM sections"));
    row.maxText = place::cp1252Edit(parent, rowName("EMaxSkill", n),
                                    spokenName(n, "MaxSkill value"), left[3], top, 41);
    row.name = place::cp1252Edit(parent, rowName("ESkillName", n), spokenName(n, "skill name"),
                                 left[4], top, 100);
    row.name->setAccessibleDescription(QStringLiteral("Shared by all classes"));
    // The box below covers the bottom 5 pixels of each box: text drawn at the top keeps its
    // descenders (g, p, y) in sight.
    for (QLineEdit* box : {row.iniText, row.maxText, row.name}) {
        box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        keepTextAbove(*box, CoveredByTheRowBelow);
    }
    return row;
}

void SkillSheetView::connectRow(const Row& row, SheetRow& model)
{
    connect(row.ini, &QCheckBox::toggled, this, [&model](bool on) { model.iniChecked = on; });
    connect(row.max, &QCheckBox::toggled, this, [&model](bool on) { model.maxChecked = on; });
    connect(row.iniText, &QLineEdit::textEdited, this,
            [&model](const QString& text) { model.iniText = cp1252::fromUnicode(text); });
    connect(row.maxText, &QLineEdit::textEdited, this,
            [&model](const QString& text) { model.maxText = cp1252::fromUnicode(text); });
    connect(row.name, &QLineEdit::textEdited, this,
            [&model](const QString& text) { model.name = cp1252::fromUnicode(text); });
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
    }
}
