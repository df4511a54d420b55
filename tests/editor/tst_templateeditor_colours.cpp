// The template boxes' marks under light and dark colour schemes: each mark's text against the
// ground it is drawn on, measured on the box's own pixels.
#include "Contrast.h"
#include "DialogControls.h"
#include "Fixtures.h"
#include "TempWorkspace.h"
#include "editor/TemplateEditor.h"
#include "model/DialogParams.h"
#include "textbox/MemoBox.h"

#include <QApplication>
#include <QDir>
#include <QTest>

class TestTemplateEditorColours : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void marksRead_data();
    void marksRead();

private:
    std::unique_ptr<TempWorkspace> ws_;
    QPalette before_;
};

void TestTemplateEditorColours::init()
{
    before_ = QApplication::palette();
    ws_ = std::make_unique<TempWorkspace>();
    QVERIFY(ws_->isValid());
    // One mark per box, at the start of its first line: a known key, an unknown key, a marker
    // left open.
    ws_->write("t1.txt", fixture::crlf({"$$zek&&classname$$"}));
    ws_->write("t2.txt", fixture::crlf({"$$zek&&colour$$"}));
    ws_->write("t3.txt", fixture::crlf({"$$zek&&other1"}));
}

void TestTemplateEditorColours::cleanup()
{
    ws_.reset();
    QApplication::setPalette(before_);
}

void TestTemplateEditorColours::marksRead_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light scheme") << false;
    QTest::newRow("dark scheme") << true;
}

void TestTemplateEditorColours::marksRead()
{
    QFETCH(bool, dark);
    if (dark)
        QApplication::setPalette(darkSchemePalette());
    DialogParams params;
    params.EditorSection = "TRIG";
    params.EditorLabel1 = "PARTE 1";
    params.EditorLabel2 = "PARTE 2";
    params.EditorLabel3 = "PARTE 3";
    params.EditorFile1 = "t1.txt";
    params.EditorFile2 = "t2.txt";
    params.EditorFile3 = "t3.txt";
    TemplateEditor editor(params);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QImage picture = editor.grab().toImage();
    const QString keep = qEnvironmentVariable("SKILLWRIGHT_KEEP_SHOTS");
    if (!keep.isEmpty())
        picture.save(QDir(keep).filePath(dark ? QStringLiteral("template-editor-dark.png")
                                              : QStringLiteral("template-editor-light.png")));

    const QStringList kinds{"known key", "unknown key", "open marker"};
    MemoBox* boxes[] = {control<MemoBox>(editor, "Memo1"), control<MemoBox>(editor, "Memo2"),
                        control<MemoBox>(editor, "Memo3")};
    for (int i = 0; i < 3; ++i) {
        MemoBox* box = boxes[i];
        const qsizetype length = box->toPlainText().indexOf(QLatin1Char('\n'));
        const QRect first = box->characterRect({0, 0});
        const QRect last = box->characterRect({0, length - 1});
        const QRect mark = first.united(last).translated(box->viewport()->mapTo(&editor, QPoint()));
        QVERIFY2(mark.width() > 20, qPrintable(kinds[i]));
        const ShownContrast shown = shownContrast(picture, mark);
        QVERIFY2(shown.ratio >= 4.5,
                 qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                .arg(kinds[i], shown.text.name(), shown.ground.name())
                                .arg(shown.ratio, 0, 'f', 2)));
        // The mark stands on the box's ground or on a ground of its own of the same tone.
        const QColor base = QApplication::palette().color(QPalette::Base);
        QCOMPARE(shown.ground.lightness() < 128, base.lightness() < 128);
    }
}

QTEST_MAIN(TestTemplateEditorColours)
#include "tst_templateeditor_colours.moc"
