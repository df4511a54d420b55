// skillwright-bench-editor: the template editor's figures after a keystroke, measured in-process
// on the offscreen platform in a fresh temporary folder. Prints, in milliseconds (median of 31):
//   marks    a letter typed into a 1,000-line template: the edit, its findings brought up to
//            date and the box repainted (goal: at most 16 ms)
//   preview  a letter typed into the repeated template of a class with all 50 skills selected:
//            the edit and the live preview's text rebuilt and shown (goal: at most 50 ms)
//   preview of a large template, 1,000 lines, 50,000 lines and 10 MB in the first template with
//            the preview open: "key", the keystroke's own event round (goal: at most 16 ms
//            whatever the size), and "settled", from the key until the preview shows it
#include "BenchTemplateLines.h"
#include "editor/OpenTemplateEditor.h"
#include "editor/PreviewPane.h"
#include "editor/TemplateEditor.h"
#include "editor/TemplatePreview.h"
#include "model/DialogParams.h"
#include "textbox/MemoBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void writeFile(const std::string& name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string templateOf(int lineCount)
{
    std::string text;
    for (int i = 0; i < lineCount; ++i)
        text +=
            std::string(BenchTemplateLines[i % static_cast<int>(std::size(BenchTemplateLines))]) +
            "\r\n";
    return text;
}

// One class, Mage, with every maximum box set.
void writeWorkspace()
{
    std::string names;
    for (int k = 1; k <= 50; ++k)
        names += "Skill" + std::to_string(k) + "\r\n";
    writeFile("SkillsName.zek", names);
    writeFile("Classi.zek", "Mage\r\n");
    writeFile("MageGeneral.zek", "1\r\n2\r\n3\r\n100\r\n100\r\n100\r\na\r\nb\r\nc\r\n9\r\n");
    std::string records;
    for (int k = 1; k <= 50; ++k) {
        char record[16] = {1, 0, 0, 0, static_cast<char>(k), 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        record[12] = static_cast<char>(k * 3);
        records.append(record, sizeof record);
    }
    writeFile("MageSkills.zek", records);
    writeFile("EditSkillClass1.zek", templateOf(9));
    writeFile("EditSkillClass2.zek", templateOf(18));
    writeFile("EditSkillClass3.zek", templateOf(9));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void typeLetter(MemoBox& box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&box, &press);
}

double marksKeystroke()
{
    writeFile("EditSkillClass1.zek", templateOf(1000));
    DialogParams params;
    setTemplateEditorParams(SkillClassSet, params);
    TemplateEditor editor(params);
    editor.show();
    QApplication::processEvents();
    MemoBox& first = *editor.findChild<MemoBox*>(QStringLiteral("Memo1"));
    first.setFocus();
    first.setCursorPosition({500, 10});
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) {
        QElapsedTimer clock;
        clock.start();
        typeLetter(first);
        first.viewport()->repaint();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    editor.hide();
    return median(times);
}

double previewKeystroke()
{
    writeFile("EditSkillClass1.zek", templateOf(9));
    DialogParams params;
    setTemplateEditorParams(SkillClassSet, params);
    TemplateEditor editor(params);
    editor.preview->setShownClass("Mage");
    editor.show();
    QApplication::processEvents();
    editor.preview->toggle->setChecked(true);
    PreviewPane* pane = editor.preview->pane();
    MemoBox& middle = *editor.findChild<MemoBox*>(QStringLiteral("Memo2"));
    middle.setFocus();
    middle.setCursorPosition({3, 6});
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) {
        QElapsedTimer clock;
        clock.start();
        typeLetter(middle);
        QApplication::processEvents(); // the preview's refresh runs in the next event round
        pane->scriptText->viewport()->repaint();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("preview lines shown: %d\n", pane->scriptText->document()->blockCount());
    editor.hide();
    return median(times);
}

// Bytes of whole template lines, at least `size` of them.
std::string templateOfSize(std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i)
        text += std::string(BenchTemplateLines[i % std::size(BenchTemplateLines)]) + "\r\n";
    return text;
}

struct PreviewTimes
{
    double key;
    double settled;
};

PreviewTimes previewOfLargeTemplate(const std::string& bytes, bool previewOpen)
{
    writeFile("EditSkillClass1.zek", bytes);
    DialogParams params;
    setTemplateEditorParams(SkillClassSet, params);
    TemplateEditor editor(params);
    editor.preview->setShownClass("Mage");
    editor.show();
    editor.findChild<MemoBox*>(QStringLiteral("Memo1"))->finishLoading();
    editor.preview->toggle->setChecked(previewOpen);
    PreviewPane* pane = editor.preview->pane();
    if (pane)
        pane->refreshNow();
    editor.findChild<MemoBox*>(QStringLiteral("Memo1"))->setFocus();
    editor.findChild<MemoBox*>(QStringLiteral("Memo1"))->setCursorPosition({0, 1});
    std::vector<double> keys;
    std::vector<double> settled;
    for (int i = 0; i < 5; ++i) {
        const Bytes before = pane ? pane->shownBytes() : Bytes();
        QElapsedTimer clock;
        clock.start();
        typeLetter(*editor.findChild<MemoBox*>(QStringLiteral("Memo1")));
        QApplication::processEvents(); // what the key's own event round does
        editor.findChild<MemoBox*>(QStringLiteral("Memo1"))->viewport()->repaint();
        keys.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        while (pane && pane->shownBytes() == before && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (pane)
            pane->scriptText->viewport()->repaint();
        settled.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    editor.hide();
    return {median(keys), median(settled)};
}

void printLargePreviews()
{
    const struct
    {
        const char* label;
        std::string bytes;
    } sizes[] = {{"1,000 lines", templateOf(1000)},
                 {"50,000 lines", templateOf(50000)},
                 {"10 MB", templateOfSize(std::size_t(10) << 20)},
                 {"one 10 MB line", std::string(std::size_t(10) << 20, 'w') + "$$zek&&maxstr$$"}};
    for (const auto& size : sizes) {
        const PreviewTimes times = previewOfLargeTemplate(size.bytes, true);
        const PreviewTimes closed = previewOfLargeTemplate(size.bytes, false);
        std::printf("preview of %s: key %.2f ms (goal 16), settled %.1f ms; key without the "
                    "preview %.2f ms\n",
                    size.label, times.key, times.settled, closed.key);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // no settings of the person's touched
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    writeWorkspace();
    std::printf("marks: %.2f ms per keystroke (1,000-line template; goal 16)\n", marksKeystroke());
    std::printf("preview: %.2f ms per keystroke (50 skills selected; goal 50)\n",
                previewKeystroke());
    printLargePreviews();
    return 0;
}
