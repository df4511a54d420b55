#include "PreviewPane.h"

#include "PreviewText.h"
#include "PreviewWatch.h"
#include "TemplateMarks.h"

#include "core/Cp1252.h"
#include "core/IoError.h"
#include "script/PlaceholderScanner.h"
#include "textbox/MemoBox.h"
#include "textdoc/MemoDocument.h"
#include "textdoc/MemoText.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

#include <algorithm>
#include <new>

namespace {

QString countText(std::size_t count, const char* one, const char* many)
{
    return QString::number(count) + u' ' + QLatin1String(count == 1 ? one : many);
}

// The preview shows the first lines of the class's part, however large the templates: what is
// worked out after each keystroke is bounded by this, never by the templates' size.
constexpr std::size_t MostLinesShown = 2000;
// A line longer than this is shown cut, so that laying it out stays quick.
constexpr std::size_t MostCharactersShown = 4000;
// Of a longer template line only this much is read for the preview: its start gives the start of
// the script line, which is all that is shown of it.
constexpr qsizetype MostTemplateCharactersRead = 4 * MostCharactersShown;

std::vector<Bytes> scriptLines(const Bytes& script)
{
    std::vector<Bytes> lines;
    std::size_t start = 0;
    for (std::size_t end = script.find("\r\n"); end != Bytes::npos;
         end = script.find("\r\n", start)) {
        lines.push_back(script.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The script's lines as a text box shows them: lone LFs as their mark.
QString shownText(const std::vector<Bytes>& lines, bool cut)
{
    QStringList rows;
    rows.reserve(qsizetype(lines.size()) + 1);
    for (const Bytes& line : lines) {
        if (line.size() <= MostCharactersShown)
            rows << memoRowOfLine(line);
        else
            rows << memoRowOfLine(BytesView(line).substr(0, MostCharactersShown)) +
                        QStringLiteral(" \u2026");
    }
    if (cut)
        rows << QStringLiteral("\u2026 (the preview shows the first %1 lines)").arg(MostLinesShown);
    return rows.join(QLatin1Char('\n')); // no empty row after the last line
}

// The start of a long template line, without a marker cut in two at its end (which would show as
// text what the whole line has as a marker).
Bytes startOfLongLine(const MemoDocument& document, qsizetype row)
{
    Bytes start = memoLineOfRow(document.rowText(row, 0, MostTemplateCharactersRead));
    for (std::size_t keep = PlaceholderMarker.size() - 1; keep > 0; --keep) {
        if (start.size() < keep)
            continue;
        Bytes tail = start.substr(start.size() - keep);
        std::transform(tail.begin(), tail.end(), tail.begin(), foldPlaceholderLetter);
        if (BytesView(tail) == PlaceholderMarker.substr(0, keep)) {
            start.resize(start.size() - keep);
            break;
        }
    }
    return start;
}

// The first lines a box would save: the break after its last line starts no line of its own.
std::vector<Bytes> firstLinesOfBox(const MemoDocument& document, std::size_t count)
{
    qsizetype rows = document.rowCount();
    if (rows > 0 && document.rowLength(rows - 1) == 0)
        --rows;
    rows = std::min(rows, static_cast<qsizetype>(count));
    std::vector<Bytes> lines;
    lines.reserve(static_cast<std::size_t>(rows));
    for (qsizetype row = 0; row < rows; ++row)
        lines.push_back(document.rowLength(row) <= MostTemplateCharactersRead
                            ? memoLineOfRow(document.rowText(row))
                            : startOfLongLine(document, row));
    return lines;
}

} // namespace

PreviewPane::PreviewPane(TemplateSetIndex set, const std::array<MemoBox*, 3>& boxes,
                         const TemplateMarks& marks, const Bytes& shownClass, int width,
                         QWidget* parent)
    : QWidget(parent), boxes_(boxes), marks_(marks), preview_(set)
{
    setObjectName(QStringLiteral("PreviewPane"));
    createControls(width);
    refresh_.setSingleShot(true);
    refresh_.setInterval(0);
    connect(&refresh_, &QTimer::timeout, this, &PreviewPane::refreshNow);
    for (MemoBox* box : boxes_)
        connect(box, &MemoBox::textChanged, &refresh_, qOverload<>(&QTimer::start));
    connect(&marks_, &TemplateMarks::findingsChanged, this, &PreviewPane::showFindingCount);
    showFindingCount();
    watch_ = new PreviewWatch([this] { readFilesAgain(); }, this);
    fillClassChooser(shownClass);
}

void PreviewPane::createControls(int width)
{
    auto* classLabel = new QLabel(QStringLiteral("Preview for &class:"), this);
    classLabel->setGeometry(0, 0, width, 16);
    classChooser = new QComboBox(this);
    classChooser->setObjectName(QStringLiteral("PreviewClass"));
    classChooser->setAccessibleName(QStringLiteral("Preview for class"));
    classChooser->setGeometry(0, 16, width, 24);
    classLabel->setBuddy(classChooser);
    findingCount = new QLabel(this);
    findingCount->setObjectName(QStringLiteral("PreviewFindings"));
    findingCount->setAccessibleName(QStringLiteral("Template check"));
    findingCount->setGeometry(0, 48, width, 16);
    scriptText = new PreviewText(this);
    scriptText->setObjectName(QStringLiteral("PreviewText"));
    scriptText->setAccessibleName(QStringLiteral("Script preview"));
    scriptText->setReadOnly(true);
    // Read-only, yet reached and read by keyboard like any other box.
    scriptText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    scriptText->setFocusPolicy(Qt::StrongFocus);
    scriptText->setGeometry(0, 68, width, 413);
    connect(classChooser, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PreviewPane::chooseClass);
}

void PreviewPane::fillClassChooser(const Bytes& shownClass)
{
    try {
        preview_.readClassList();
    } catch (const EInOutError& error) {
        showFailure(QStringLiteral("The class list cannot be read: ") +
                    QString::fromStdString(ioErrorText(error.ErrorCode)));
        return;
    }
    const QSignalBlocker quiet(classChooser);
    classChooser->clear();
    const std::vector<Bytes>& names = preview_.classNames();
    watch_->watchClasses(names);
    for (const Bytes& name : names)
        classChooser->addItem(cp1252::toUnicode(name));
    if (names.empty()) {
        showFailure(QStringLiteral("No class in the list."));
        return;
    }
    const auto shown = std::find(names.begin(), names.end(), shownClass);
    const int index = shown == names.end() ? 0 : static_cast<int>(shown - names.begin());
    classChooser->setCurrentIndex(index);
    chooseClass(index);
}

// Another program changed a file the preview is made of: the run up to the class is made again
// from the files as they are now, on the same class if it is still listed.
void PreviewPane::readFilesAgain()
{
    const int index = classChooser->currentIndex();
    const std::vector<Bytes>& names = preview_.classNames();
    const Bytes shown =
        index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[index] : Bytes();
    fillClassChooser(shown);
}

void PreviewPane::chooseClass(int index)
{
    try {
        preview_.chooseClass(index);
    } catch (const EInOutError& error) {
        // The file name is added in brackets only when the error carries one.
        const QString file = QString::fromStdString(error.FileName);
        showFailure(QStringLiteral("The script stops before this class: ") +
                    QString::fromStdString(ioErrorText(error.ErrorCode)) +
                    (file.isEmpty() ? QString() : QStringLiteral(" (") + file + u')'));
        return;
    }
    refreshNow();
}

void PreviewPane::refreshNow()
{
    refresh_.stop();
    if (!preview_.hasClass())
        return;
    // One line more than is shown tells whether there are more.
    std::array<std::vector<Bytes>, 3> templates;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        templates[i] =
            templateLinesAsRead(firstLinesOfBox(boxes_[i]->document(), MostLinesShown + 1));
    std::vector<Bytes> lines;
    try {
        lines = scriptLines(preview_.text(templates, MostLinesShown + 1));
    } catch (const std::bad_alloc&) {
        showFailure(QStringLiteral("The preview does not fit in memory."));
        return;
    }
    const bool cut = lines.size() > MostLinesShown;
    if (cut)
        lines.pop_back();
    shown_.clear();
    for (const Bytes& line : lines)
        shown_ += line + "\r\n";
    scriptText->setPlainText(shownText(lines, cut));
}

void PreviewPane::showFindingCount()
{
    // Both counts are named as soon as either is above zero: one note alone reads "0 warnings, 1
    // note (F8: next)".
    const std::size_t warnings = marks_.count(FindingLevel::Warning);
    const std::size_t notes = marks_.count(FindingLevel::Note);
    if (warnings + notes == 0) {
        findingCount->setText(QStringLiteral("No findings"));
        return;
    }
    findingCount->setText(countText(warnings, "warning", "warnings") + QStringLiteral(", ") +
                          countText(notes, "note", "notes") + QStringLiteral(" (F8: next)"));
}

void PreviewPane::showFailure(const QString& text)
{
    // Otherwise shownBytes() would still hand out the previous script while the box shows a
    // message.
    shown_.clear();
    scriptText->setPlainText(text);
}
