// The template check's findings in the template editor: wavy lines where they lie, the check's own
// words in the tooltip, F8 and Shift+F8 from one finding to the next, all kept up as the text
// changes.
#include "DialogControls.h"
#include "MemoReference.h"
#include "TempWorkspace.h"
#include "TestTypes.h"

#include "editor/BoxFindings.h"
#include "editor/TemplateEditor.h"
#include "editor/TemplateHighlighter.h"
#include "editor/TemplateMarks.h"
#include "model/DialogParams.h"
#include "script/TemplateFileCheck.h"
#include "textdoc/MemoText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

struct Span
{
    qsizetype start;
    qsizetype length;
    bool operator==(const Span& other) const
    {
        return start == other.start && length == other.length;
    }
};
using Spans = QList<Span>;

// The stretches of a row drawn with the check's wavy line.
Spans underlinedIn(MemoBox& memo, qsizetype row)
{
    Spans spans;
    for (const QTextLayout::FormatRange& range : memo.rowFormats(row))
        if (range.format == TemplateHighlighter::findingFormat())
            spans.append({range.start, range.length});
    return spans;
}

// A set whose files are named in the parameters; the editor reads them when it is made.
DialogParams skillClassParams()
{
    DialogParams params;
    params.EditorSection = "SKILLCLASS";
    params.EditorFile1 = "EditSkillClass1.zek";
    params.EditorFile2 = "EditSkillClass2.zek";
    params.EditorFile3 = "EditSkillClass3.zek";
    return params;
}

MemoBox* boxOf(TemplateEditor& editor, int index)
{
    MemoBox* boxes[] = {control<MemoBox>(editor, "Memo1"), control<MemoBox>(editor, "Memo2"),
                        control<MemoBox>(editor, "Memo3")};
    return boxes[index];
}

// Asks the box for its tooltip at a position of its text, as the pointer resting there does.
QString toolTipAt(MemoBox& memo, MemoPosition position)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("an earlier tooltip stayed up");
    const QRect from = memo.characterRect(position);
    const QRect to = memo.characterRect({position.row, position.column + 1});
    const QPoint point((from.left() + to.left()) / 2, from.center().y());
    QHelpEvent event(QEvent::ToolTip, point, memo.viewport()->mapToGlobal(point));
    QApplication::sendEvent(memo.viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// How wide the tooltip on screen is.
int shownToolTipWidth()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            return top->width();
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Spans)

namespace QTest {
template <> inline char* toString<Spans>(const Spans& spans)
{
    QByteArray text;
    for (const Span& span : spans)
        text += QByteArray::number(span.start) + "+" + QByteArray::number(span.length) + " ";
    return qstrdup(text.constData());
}
} // namespace QTest

class TestTemplateMarks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void findingsAreUnderlinedWhereTheyLie_data();
    void findingsAreUnderlinedWhereTheyLie();
    void wavyLineIsDrawnOverThePlaceholderColours();
    void toolTipSaysWhatTheCheckSays();
    void f8AndShiftF8GoRoundTheFindings();
    void textAfterACtrlZIsAFindingAtTheEndOfTheBox_data();
    void textAfterACtrlZIsAFindingAtTheEndOfTheBox();
    void aHugeRestAfterACtrlZIsNotReadWhole();
    void marksFollowTypingUndoAndMovedLines();
    void boxFindingsAfterRandomEditsEqualTheCheckOfTheSavedText();
};

void TestTemplateMarks::init()
{
    QToolTip::hideText();
}

void TestTemplateMarks::findingsAreUnderlinedWhereTheyLie_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("box");
    QTest::addColumn<Spans>("spans");
    QTest::newRow("unknown key") << QStringLiteral("A$$zek&&colour$$B") << 0 << Spans{{1, 15}};
    QTest::newRow("known key") << QStringLiteral("CLASS $$zek&&classname$$") << 0 << Spans{};
    QTest::newRow("skill key outside the repeat")
        << QStringLiteral("x $$zek&&skillname$$") << 2 << Spans{{2, 18}};
    QTest::newRow("skill key in the repeat")
        << QStringLiteral("x $$zek&&skillname$$") << 1 << Spans{};
    QTest::newRow("unclosed marker to the end")
        << QStringLiteral("a $$zek&&maxint b") << 1 << Spans{{2, 15}};
    QTest::newRow("blank in a key, after a letter of two bytes")
        << QStringLiteral("\u00e9 $$zek&& maxstr$$") << 0 << Spans{{9, 1}};
    QTest::newRow("blank in a key, after a character of two units")
        << QStringLiteral("\U0001F600 $$zek&& maxstr$$") << 0 << Spans{{10, 1}};
    QTest::newRow("lone LF") << QStringLiteral("a\u240Ab") << 1 << Spans{{1, 1}};
    QTest::newRow("two on one line")
        << QStringLiteral("$$zek&&$$ and $$zek&&nope$$") << 1 << Spans{{0, 9}, {14, 13}};
}

void TestTemplateMarks::findingsAreUnderlinedWhereTheyLie()
{
    QFETCH(QString, row);
    QFETCH(int, box);
    QFETCH(Spans, spans);
    TempWorkspace folder;
    const DialogParams params = skillClassParams();
    TemplateEditor editor(params);
    editor.show();
    MemoBox* memo = boxOf(editor, box);
    memo->setPlainText(row + u'\n');
    QCOMPARE(underlinedIn(*memo, 0), spans);
    QCOMPARE(editor.marks->findingsOf(box).all().size(), static_cast<std::size_t>(spans.size()));
}

// The underline is drawn in the error colour, and the placeholder keeps its own colours under it.
void TestTemplateMarks::wavyLineIsDrawnOverThePlaceholderColours()
{
    TempWorkspace folder;
    folder.write("EditSkillClass1.zek", "$$zek&&colour$$\r\n$$zek&&classname$$\r\n");
    const DialogParams params = skillClassParams();
    TemplateEditor editor(params);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    MemoBox& memo = *control<MemoBox>(editor, "Memo1");
    const QImage picture = memo.viewport()->grab().toImage();
    QCOMPARE(TemplateHighlighter::findingFormat().underlineColor(), QColor(200, 0, 0));
    // The wave is thin and smoothed into the ground: its dots are strongly red, which neither the
    // ground nor the letters of either placeholder are.
    const auto isRed = [](QColor c) { return c.red() >= 150 && c.green() < 130 && c.blue() < 130; };
    const auto waveDotsIn = [&](qsizetype row, qsizetype length) {
        const QRect start = memo.characterRect({row, 0});
        const QRect end = memo.characterRect({row, length});
        int dots = 0;
        for (int x = start.left(); x < end.left(); ++x)
            for (int y = start.top(); y <= start.bottom() + 4 && y < picture.height(); ++y)
                dots += isRed(picture.pixelColor(x, y)) ? 1 : 0;
        return dots;
    };
    QVERIFY2(waveDotsIn(0, 15) > 20, "the unknown key is underlined in the error colour");
    QCOMPARE(waveDotsIn(1, 18), 0); // the known one is not

    const QList<QTextLayout::FormatRange> formats = memo.rowFormats(0);
    QTextCharFormat merged;
    for (const QTextLayout::FormatRange& range : formats)
        if (range.start <= 3 && range.start + range.length > 3)
            merged.merge(range.format); // as the layout merges ranges that overlap
    QCOMPARE(merged.underlineStyle(), QTextCharFormat::WaveUnderline);
    QVERIFY(merged.hasProperty(QTextFormat::ForegroundBrush));
    QVERIFY(merged.hasProperty(QTextFormat::BackgroundBrush)); // the unknown key's own look
}

// Every finding the command-line check gives for the saved files shows as the tooltip over its
// stretch, word for word; plain text has no tooltip.
void TestTemplateMarks::toolTipSaysWhatTheCheckSays()
{
    TempWorkspace folder;
    folder.write("EditSkillClass1.zek", "[$$zek&&classname$$] $$zek&&colour$$\r\n"
                                        "$$zek&&iniskill$$ and $$zek&&max skill$$\r\n");
    folder.write("EditSkillClass2.zek", "x $$zek&&skillname$$ $$zek&&maxdex\r\n");
    folder.write("EditSkillClass3.zek", "\x81 end\r\n");
    const DialogParams params = skillClassParams();
    TemplateEditor editor(params);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    int checked = 0;
    for (int box = 0; box < 3; ++box) {
        const std::string file = "EditSkillClass" + std::to_string(box + 1) + ".zek";
        for (const TemplateFinding& finding : checkTemplateFile(file, templatePartAt(box))) {
            // One byte is one unit in these files, so the check's column is the box's.
            const MemoPosition middle{finding.line - 1, finding.column - 1 + finding.length / 2};
            QCOMPARE(toolTipAt(*boxOf(editor, box), middle),
                     QStringLiteral("<p>") +
                         QString::fromStdString(finding.message).toHtmlEscaped() +
                         QStringLiteral("</p>"));
            // The longest message, the per-skill key's, wraps at a width read at a glance.
            const int width = shownToolTipWidth();
            QVERIFY2(width > 0 && width < 80 * editor.fontMetrics().averageCharWidth(),
                     finding.message.c_str());
            ++checked;
        }
    }
    QCOMPARE(checked, 5);
    QCOMPARE(toolTipAt(*control<MemoBox>(editor, "Memo1"), {0, 5}),
             QString()); // on a known placeholder
    QCOMPARE(toolTipAt(*control<MemoBox>(editor, "Memo3"), {0, 3}), QString()); // on plain text
    QCOMPARE(editor.marks->count(FindingLevel::Warning), std::size_t(4));
    QCOMPARE(editor.marks->count(FindingLevel::Note), std::size_t(1));
}

void TestTemplateMarks::textAfterACtrlZIsAFindingAtTheEndOfTheBox_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("said");
    QTest::newRow("in a line") << QByteArray("BEFORE\x1a"
                                             "AFTER\r\nLINE2")
                               << QStringLiteral("BEFORE\n")
                               << QStringLiteral("the 12 bytes after it, on 2 lines");
    QTest::newRow("at the start of line 2")
        << QByteArray("a\r\n\x1a$$zek&&x$$") << QStringLiteral("a\n")
        << QStringLiteral("the 10 bytes after it, on 1 line");
    QTest::newRow("after a lone LF, which belongs to the line")
        << QByteArray("ab\n\x1a"
                      "X")
        << QStringLiteral("ab\u240A\n") << QStringLiteral("the 1 byte after it, on 1 line");
    QTest::newRow("after a CR alone")
        << QByteArray("a\r\x1a"
                      "XY\r")
        << QStringLiteral("a\n") << QStringLiteral("the 3 bytes after it, on 1 line");
}

// The box shows what the script reads, and where it ends it says what it does not: what OK will
// leave out of the file, where and as the check of the file says it. F8 reaches it.
void TestTemplateMarks::textAfterACtrlZIsAFindingAtTheEndOfTheBox()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QString, said);
    TempWorkspace folder;
    folder.write("EditSkillClass2.zek", file.toStdString());
    const std::vector<TemplateFinding> checked =
        checkTemplateFile("EditSkillClass2.zek", TemplatePart::Repeated);
    QCOMPARE(QLatin1String(checked.back().code), QLatin1String("text-after-end-of-file"));
    QVERIFY(checked.back().message.find(said.toStdString()) != std::string::npos);
    const DialogParams params = skillClassParams();
    TemplateEditor editor(params);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(control<MemoBox>(editor, "Memo2")->toPlainText(), shown);
    const auto all = editor.marks->findingsOf(1).all();
    QCOMPARE(all.size(), checked.size()); // the lone LF's note comes first
    const TemplateFinding& finding = all.back().finding->finding;
    QCOMPARE(QLatin1String(finding.code), QLatin1String("text-after-end-of-file"));
    QCOMPARE(finding.line, checked.back().line);
    QCOMPARE(finding.column, checked.back().column);
    const QString message = QString::fromStdString(finding.message);
    QVERIFY2(message.contains(said), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("OK leaves them out of the file")),
             qPrintable(message));
    QCOMPARE(editor.marks->count(FindingLevel::Warning), std::size_t(1));

    control<MemoBox>(editor, "Memo1")->setFocus();
    for (std::size_t i = 0; i < all.size(); ++i)
        QVERIFY(editor.marks->goToNext());
    QCOMPARE(QApplication::focusWidget(), control<MemoBox>(editor, "Memo2"));
    QCOMPARE(control<MemoBox>(editor, "Memo2")->cursorPosition(),
             (MemoPosition{finding.line - 1, finding.column - 1}));
    editor.hide();
}

namespace {

// Bytes this process has read through read() and its kin so far.
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = io.readLine(); !line.isEmpty(); line = io.readLine())
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

// A box loads on the window's thread, so what follows a Ctrl-Z is read only in part to count
// its lines: a 1 GiB rest costs no more than its start, and its size gives the bytes.
void TestTemplateMarks::aHugeRestAfterACtrlZIsNotReadWhole()
{
    TempWorkspace folder;
    folder.write("EditSkillClass3.zek", "end\x1a\r\n");
    QFile huge(QStringLiteral("EditSkillClass3.zek"));
    QVERIFY(huge.resize(qint64(1) << 30)); // sparse: zero bytes, no line end
    const qint64 before = bytesReadSoFar();
    QVERIFY(before >= 0);
    const DialogParams params = skillClassParams();
    TemplateEditor editor(params);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(bytesReadSoFar() - before < (qint64(64) << 20));
    const auto all = editor.marks->findingsOf(2).all();
    QCOMPARE(all.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(all.front().finding->finding.message),
             QStringLiteral("Ctrl-Z (byte 26) ends the template here: the 1073741820 bytes after "
                            "it, on at least 2 lines, are never read and were not loaded; OK "
                            "leaves them out of the file"));
    editor.hide();
}

// From the caret on through the focused box, then the next boxes, round from the last to the
// first; an empty box's note sits at its start.
void TestTemplateMarks::f8AndShiftF8GoRoundTheFindings()
{
    TempWorkspace folder;
    const Bytes first = "a $$zek&&x$$ b $$zek&&y$$";
    const Bytes third = "clean\r\nz $$zek&&z$$";
    folder.write("EditSkillClass1.zek", first + "\r\n");
    folder.write("EditSkillClass3.zek", third + "\r\n");
    const DialogParams params = skillClassParams();
    TemplateEditor editor(params);
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    control<MemoBox>(editor, "Memo1")->setFocus();
    QTRY_VERIFY(control<MemoBox>(editor, "Memo1")->hasFocus());

    struct Stop
    {
        MemoBox* box;
        MemoPosition at;
    };
    const auto x = static_cast<qsizetype>(first.find("$$zek&&x"));
    const auto y = static_cast<qsizetype>(first.find("$$zek&&y"));
    const auto z = static_cast<qsizetype>(third.find("$$zek&&z") - third.find('z'));
    const std::vector<Stop> round = {{control<MemoBox>(editor, "Memo1"), {0, x}},
                                     {control<MemoBox>(editor, "Memo1"), {0, y}},
                                     {control<MemoBox>(editor, "Memo2"), {0, 0}},
                                     {control<MemoBox>(editor, "Memo3"), {1, z}},
                                     {control<MemoBox>(editor, "Memo1"), {0, x}}};
    const auto isAt = [](const Stop& stop) {
        return stop.box->hasFocus() && stop.box->cursorPosition() == stop.at;
    };
    for (const Stop& stop : round) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QVERIFY2(isAt(stop), qPrintable(stop.box->objectName()));
    }
    for (auto stop = round.rbegin() + 1; stop != round.rend(); ++stop) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8, Qt::ShiftModifier);
        QVERIFY2(isAt(*stop), qPrintable(stop->box->objectName()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8, Qt::ShiftModifier); // round again
    QVERIFY(isAt(round[3]));
    // From inside a placeholder the next one is the next finding, not this one again.
    control<MemoBox>(editor, "Memo1")->setFocus();
    control<MemoBox>(editor, "Memo1")->setCursorPosition({0, x + 3});
    QTest::keyClick(control<MemoBox>(editor, "Memo1"), Qt::Key_F8);
    QVERIFY(isAt(round[1]));
    QVERIFY(control<MemoBox>(editor, "Memo1")->toPlainText() ==
            QString::fromLatin1(first.c_str()) + u'\n');
}

void TestTemplateMarks::marksFollowTypingUndoAndMovedLines()
{
    TempWorkspace folder;
    folder.write("EditSkillClass2.zek", "ok\r\n$$zek&&maxint\r\n");
    const DialogParams params = skillClassParams();
    TemplateEditor editor(params);
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QSignalSpy changed(editor.marks, &TemplateMarks::findingsChanged);
    const BoxFindings& findings = editor.marks->findingsOf(1);
    QCOMPARE(findings.all().size(), std::size_t(1));
    QCOMPARE(findings.all()[0].finding->finding.line, 2);

    control<MemoBox>(editor, "Memo2")->setFocus();
    control<MemoBox>(editor, "Memo2")->setCursorPosition({0, 0});
    QTest::keyClicks(control<MemoBox>(editor, "Memo2"), QStringLiteral("$$zek&&oops$$"));
    QTest::keyClick(control<MemoBox>(editor, "Memo2"), Qt::Key_Return);
    QVERIFY(changed.count() > 0);
    QCOMPARE(underlinedIn(*control<MemoBox>(editor, "Memo2"), 0), (Spans{{0, 13}}));
    QCOMPARE(underlinedIn(*control<MemoBox>(editor, "Memo2"), 2), (Spans{{0, 13}}));
    QCOMPARE(findings.all().size(), std::size_t(2));
    QCOMPARE(findings.all()[1].row, qsizetype(2));
    QCOMPARE(findings.all()[1].finding->finding.line, 3); // moved down with its line
    QCOMPARE(
        toolTipAt(*control<MemoBox>(editor, "Memo2"), {2, 4}),
        QStringLiteral("<p>") +
            QString::fromStdString(findings.all()[1].finding->finding.message).toHtmlEscaped() +
            QStringLiteral("</p>"));

    control<MemoBox>(editor, "Memo2")->undo(); // the line break
    control<MemoBox>(editor, "Memo2")->undo(); // the typing
    QCOMPARE(findings.all().size(), std::size_t(1));
    QCOMPARE(findings.all()[0].finding->finding.line, 2);
    QCOMPARE(editor.marks->count(FindingLevel::Warning), std::size_t(1));
    // The other two boxes are empty: one note each.
    QCOMPARE(editor.marks->count(FindingLevel::Note), std::size_t(2));
}

// After any run of edits the box's findings are exactly those of the text it would save, as
// the command-line check reads that file.
void TestTemplateMarks::boxFindingsAfterRandomEditsEqualTheCheckOfTheSavedText()
{
    const QString pieces[] = {
        QStringLiteral("$$zek&&"),    QStringLiteral("$$"),     QStringLiteral("classname"),
        QStringLiteral("skillname"),  QStringLiteral("x"),      QStringLiteral(" "),
        QStringLiteral("\n"),         QStringLiteral("\u240A"), QStringLiteral("\u00e9"),
        QStringLiteral("\U0001F600"), QStringLiteral("\u0081")};
    QRandomGenerator random(2211);
    for (int part = 0; part < 3; ++part) {
        MemoDocument document;
        BoxFindings findings(templatePartAt(part));
        for (int edit = 0; edit < 400; ++edit) {
            const MemoPosition end = document.end();
            const qsizetype fromRow = random.bounded(end.row + 1);
            const MemoPosition from =
                document.clamped({fromRow, random.bounded(document.rowLength(fromRow) + 1)});
            MemoPosition to = from;
            if (random.bounded(3) == 0) {
                const qsizetype toRow = random.bounded(from.row, end.row + 1);
                to = document.clamped({toRow, random.bounded(document.rowLength(toRow) + 1)});
                to = std::max(from, to);
            }
            QString text;
            for (int n = random.bounded(4); n > 0; --n)
                text += pieces[random.bounded(static_cast<int>(std::size(pieces)))];
            // With the rows the edit replaced, as the box says them, and without, every other
            // time: both ways must give the check of the saved text.
            const MemoChange change = document.replace(from, to, text);
            if (random.bounded(4) == 0) {
                const MemoChange undone = document.undo();
                findings.update(document, edit % 2 ? std::nullopt : std::optional(undone));
                const MemoChange redone = document.redo();
                findings.update(document, edit % 2 ? std::nullopt : std::optional(redone));
            } else {
                findings.update(document, edit % 2 ? std::nullopt : std::optional(change));
            }

            const std::vector<TemplateFinding> expected =
                checkTemplate(memoreference::linesOfText(document.text()), templatePartAt(part));
            std::vector<TemplateFinding> got;
            for (const BoxFindings::Placed& placed : findings.all()) {
                got.push_back(placed.finding->finding);
                QCOMPARE(placed.row, qsizetype(placed.finding->finding.line - 1));
            }
            QVERIFY2(got == expected, qPrintable(document.text()));
        }
    }
}

QTEST_MAIN(TestTemplateMarks)
#include "tst_templatemarks.moc"
