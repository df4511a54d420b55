// The preview of one class's part of a section equals, byte for byte, that part of the script the
// run writes once the edited templates are saved, on random workspaces.
#include "EditorSession.h"
#include "MemoReference.h"
#include "RandomWorkspace.h"
#include "ScriptExample.h"
#include "TempWorkspace.h"
#include "TestTypes.h"

#include "core/IoError.h"
#include "model/SectionPreview.h"
#include "script/AllClassesScript.h"
#include "textdoc/MemoDocument.h"
#include "textdoc/MemoText.h"

#include <QFile>

#include <QTest>
#include <algorithm>

namespace {

// The script a run writes, cut into each class's part of each section.
struct ScriptParts : OutputSink, ClassSource
{
    explicit ScriptParts(ClassEditor& editor) : editor(editor) {}

    void write(BytesView bytes) override { script += bytes; }
    int classCount() override { return editor.classList().count(); }
    void loadClass(int pass, int index, int) override
    {
        starts.push_back({pass, index, script.size()});
        editor.selectAndLoad(index);
        editor.copyFieldsToRecord();
    }
    // The part of class `index` in section `pass`.
    Bytes part(int pass, int index) const
    {
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (starts[i].pass != pass || starts[i].index != index)
                continue;
            const std::size_t end = i + 1 < starts.size() ? starts[i + 1].at : script.size();
            return script.substr(starts[i].at, end - starts[i].at);
        }
        return "no such part";
    }

    struct Start
    {
        int pass;
        int index;
        std::size_t at;
    };
    ClassEditor& editor;
    Bytes script;
    std::vector<Start> starts;
};

// What the run writes from the folder as it is, as the command-line tool starts it.
ScriptParts* runScript(EditorSession& session)
{
    session.editor.startUp();
    auto* parts = new ScriptParts(session.editor);
    writeAllClassesScript(
        *parts,
        {session.editor.classRecord(), session.editor.skillTable(), session.editor.currentSkill()},
        *parts);
    return parts;
}

// A template file as the editor's box holds it, and the lines the preview takes from the box.
std::vector<Bytes> boxLinesOf(const TempWorkspace& ws, const std::string& file)
{
    MemoDocument box;
    box.appendFile(ws.filePath(file));
    return templateLinesAsRead(memoreference::linesOfText(box.text()));
}

} // namespace

class TestSectionPreview : public QObject
{
    Q_OBJECT

private slots:
    void previewEqualsTheScriptsPartOnRandomWorkspaces();
    void previewUsesTheBoxesNotTheFiles();
    void previewStopsWhereTheRunWould();
    void templateLinesAsReadEndAtByte26_data();
    void templateLinesAsReadEndAtByte26();
};

// Every class, every section, the boxes as loaded from random template files; the preview of
// each part is computed before the run and compared with what the run writes.
void TestSectionPreview::previewEqualsTheScriptsPartOnRandomWorkspaces()
{
    QRandomGenerator random(220322);
    int compared = 0;
    for (int round = 0; round < 60; ++round) {
        TempWorkspace ws;
        const std::vector<Bytes> classes = randomws::write(ws, random);
        const std::vector<std::string> files = randomws::templateFileNames();
        EditorSession tool;
        std::unique_ptr<ScriptParts> parts(runScript(tool));
        for (int set = 0; set < 3; ++set) {
            SectionPreview preview(static_cast<TemplateSetIndex>(set));
            preview.readClassList();
            QCOMPARE(preview.classNames().size(), classes.size());
            std::array<std::vector<Bytes>, 3> templates;
            for (int part = 0; part < 3; ++part)
                templates[part] = boxLinesOf(ws, files[static_cast<std::size_t>(set * 3 + part)]);
            for (int index = 0; index < static_cast<int>(classes.size()); ++index) {
                preview.chooseClass(index);
                const Bytes expected = parts->part(set, index);
                QVERIFY2(
                    preview.text(templates) == expected,
                    qPrintable(
                        QStringLiteral("round %1 set %2 class %3").arg(round).arg(set).arg(index)));
                ++compared;
            }
        }
    }
    QVERIFY(compared > 150);
}

// The boxes hold templates not yet saved: the preview shows what the run will write once they
// are, and the files on disk play no part in this section.
void TestSectionPreview::previewUsesTheBoxesNotTheFiles()
{
    QRandomGenerator random(77);
    TempWorkspace ws;
    std::vector<Bytes> classes;
    while (classes.size() < 2)
        classes = randomws::write(ws, random);
    const std::vector<std::string> files = randomws::templateFileNames();
    for (int set = 0; set < 3; ++set) {
        SectionPreview preview(static_cast<TemplateSetIndex>(set));
        preview.readClassList();
        preview.chooseClass(1);
        std::array<std::vector<Bytes>, 3> edited;
        std::array<Bytes, 3> saved;
        for (int part = 0; part < 3; ++part) {
            Bytes start = randomws::templateFile(random);
            start.erase(std::remove(start.begin(), start.end(), '\x1A'), start.end());
            ws.write("start.zek", start);
            MemoDocument box; // loaded, then typed into
            box.appendFile(ws.filePath("start.zek"));
            box.replace(box.end(), box.end(),
                        QStringLiteral("[$$zek&&classname$$ $$zek&&skillname$$]"));
            edited[part] = templateLinesAsRead(memoreference::linesOfText(box.text()));
            const std::string file = files[static_cast<std::size_t>(set * 3 + part)];
            saved[part] = ws.read(file);
            box.save(ws.filePath(file)); // as OK saves the box
        }
        const Bytes previewed = preview.text(edited);
        EditorSession tool;
        std::unique_ptr<ScriptParts> parts(runScript(tool));
        QCOMPARE(previewed, parts->part(set, 1));
        QVERIFY(previewed.find("[" + preview.classNames()[1] + " ") != Bytes::npos);
        for (int part = 0; part < 3; ++part)
            ws.write(files[static_cast<std::size_t>(set * 3 + part)], saved[part]);
    }
}

// A class the run never reaches, because an earlier class or section stops it, has no preview:
// the error says why, as the run's error box would.
void TestSectionPreview::previewStopsWhereTheRunWould()
{
    TempWorkspace ws;
    writeMageRangerExample(ws);
    SectionPreview trig(TrigSet);
    trig.readClassList();
    trig.chooseClass(1);
    QVERIFY(trig.hasClass());

    QVERIFY(QFile::remove(QStringLiteral("EditSkillClass2.zek"))); // an earlier section's file
    try {
        trig.chooseClass(1);
        QFAIL("the run stops in the SKILLCLASS section");
    } catch (const EInOutError& error) {
        QCOMPARE(error.ErrorCode, iocode::FileNotFound);
        QCOMPARE(QString::fromStdString(error.FileName).endsWith("EditSkillClass2.zek"), true);
    }
    QVERIFY(!trig.hasClass());
    QCOMPARE(trig.text({}), Bytes());

    SectionPreview skillClass(SkillClassSet); // its own files come from the boxes
    skillClass.readClassList();
    skillClass.chooseClass(1);
    QCOMPARE(skillClass.text({{{"[$$zek&&classname$$]"}, {}, {"END"}}}),
             Bytes("[Ranger]\r\nEND\r\n"));

    QVERIFY(QFile::remove(QStringLiteral("MageGeneral.zek"))); // an earlier class
    QVERIFY_THROWS_EXCEPTION(EInOutError, skillClass.chooseClass(1));
}

void TestSectionPreview::templateLinesAsReadEndAtByte26_data()
{
    QTest::addColumn<std::vector<std::string>>("saved");
    QTest::addColumn<std::vector<std::string>>("read");
    using Lines = std::vector<std::string>;
    QTest::newRow("no byte 26") << Lines{"a", "", "b\nc"} << Lines{"a", "", "b\nc"};
    QTest::newRow("inside a line") << Lines{"a",
                                            "b\x1A"
                                            "c",
                                            "d"}
                                   << Lines{"a", "b"};
    QTest::newRow("at a line's start") << Lines{"a",
                                                "\x1A"
                                                "c",
                                                "d"}
                                       << Lines{"a"};
    QTest::newRow("first byte") << Lines{"\x1A", "d"} << Lines{};
}

void TestSectionPreview::templateLinesAsReadEndAtByte26()
{
    QFETCH(std::vector<std::string>, saved);
    QFETCH(std::vector<std::string>, read);
    QCOMPARE(templateLinesAsRead(saved), read);
    // What the script's reader makes of the saved file.
    TempWorkspace ws;
    Bytes file;
    for (const Bytes& line : saved)
        file += line + "\r\n";
    ws.write("t.zek", file);
    MemoDocument box;
    box.appendFile(ws.filePath("t.zek"));
    QCOMPARE(memoreference::linesOfText(box.text()), read);
}

QTEST_GUILESS_MAIN(TestSectionPreview)
#include "tst_sectionpreview.moc"
