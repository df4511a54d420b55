// Under a real window manager the frame arrives after a dialog has been placed for its first
// showing: once it has, every dialog stands centred by its real outer size, at the size it was
// designed with. Runs on a virtual display with a window manager (see window.cmake).
#include "TempWorkspace.h"
#include "dialogs/AboutBox.h"
#include "dialogs/TextViewer.h"
#include "dialogs/WindowPlacement.h"
#include "editor/OpenTemplateEditor.h"
#include "editor/PreviewPane.h"
#include "editor/TemplateEditor.h"
#include "editor/TemplatePreview.h"
#include "model/DialogParams.h"
#include "window/ClassNamePrompt.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

using MakeDialog = std::function<QWidget*(DialogParams&)>;
Q_DECLARE_METATYPE(MakeDialog)

class TestFramedPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void centredByTheRealOuterSize_data();
    void centredByTheRealOuterSize();
    void previewKeepsTheEditorOnTheScreen_data();
    void previewKeepsTheEditorOnTheScreen();
};

void TestFramedPlacement::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display with a window manager");
}

void TestFramedPlacement::centredByTheRealOuterSize_data()
{
    QTest::addColumn<MakeDialog>("make");
    QTest::addColumn<QSize>("outer"); // an invalid size: the client area is fixed instead
    QTest::newRow("text viewer") << MakeDialog([](DialogParams& p) -> QWidget* {
        return new TextViewer(p);
    }) << QSize(557, 397);
    QTest::newRow("template editor")
        << MakeDialog([](DialogParams& p) -> QWidget* { return new TemplateEditor(p); })
        << QSize(675, 537);
    QTest::newRow("about box") << MakeDialog([](DialogParams& p) -> QWidget* {
        return new AboutBox(p);
    }) << QSize();
    QTest::newRow("class-name prompt")
        << MakeDialog([](DialogParams& p) -> QWidget* { return new ClassNamePrompt(p); })
        << QSize();
}

void TestFramedPlacement::centredByTheRealOuterSize()
{
    QFETCH(MakeDialog, make);
    QFETCH(QSize, outer);
    TempWorkspace folder;
    DialogParams params;
    std::unique_ptr<QWidget> dialog(make(params));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const auto framed = [&dialog] { return !dialog->windowHandle()->frameMargins().isNull(); };
    if (!QTest::qWaitFor(framed, 5000))
        QSKIP("no window manager puts a frame around the windows here");

    if (outer.isValid())
        QTRY_COMPARE(dialog->frameGeometry().size(), outer);
    const auto centred = [&dialog] {
        return centredPosition(primaryScreenSize(), dialog->frameGeometry().size());
    };
    QTRY_COMPARE(dialog->frameGeometry().topLeft(), centred());
    // And it stays there: nothing moves it again.
    QTest::qWait(300);
    QCOMPARE(dialog->frameGeometry().topLeft(), centred());
}

void TestFramedPlacement::previewKeepsTheEditorOnTheScreen_data()
{
    QTest::addColumn<bool>("openFirst"); // left open last time: open as the dialog first shows
    QTest::newRow("opened with the dialog") << true;
    QTest::newRow("opened once it is shown") << false;
}

// The display is 1024 pixels wide: the dialog and the pane at their designed widths would be 1059.
void TestFramedPlacement::previewKeepsTheEditorOnTheScreen()
{
    QFETCH(bool, openFirst);
    TempWorkspace folder;
    DialogParams params;
    setTemplateEditorParams(SkillClassSet, params);
    TemplateEditor editor(params);
    if (openFirst)
        editor.preview->toggle->setChecked(true);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const auto framed = [&editor] { return !editor.windowHandle()->frameMargins().isNull(); };
    if (!QTest::qWaitFor(framed, 5000))
        QSKIP("no window manager puts a frame around the windows here");
    QTest::qWait(200); // placed by its real outer size
    if (!openFirst)
        editor.preview->toggle->setChecked(true);

    const QRect screen = editor.screen()->availableGeometry();
    QTRY_VERIFY2(screen.contains(editor.frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                .arg(editor.frameGeometry().x())
                                .arg(editor.frameGeometry().y())
                                .arg(editor.frameGeometry().width())
                                .arg(editor.frameGeometry().height())));
    QVERIFY(editor.preview->pane()->width() < PreviewPane::WidestWidth);
    // The pane ends inside the dialog, its whole width in view.
    QVERIFY(editor.rect().contains(editor.preview->pane()->geometry()));
    editor.preview->toggle->setChecked(false); // not remembered for the next opening
}

QTEST_MAIN(TestFramedPlacement)
#include "tst_framed_placement.moc"
