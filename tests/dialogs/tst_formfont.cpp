// Every dialog uses the forms' font, as the editor window does: an 11-pixel sans serif, not the
// toolkit's default face and size.
#include "TempWorkspace.h"

#include "dialogs/AboutBox.h"
#include "dialogs/FormFont.h"
#include "dialogs/TextViewer.h"
#include "editor/TemplateEditor.h"
#include "model/DialogParams.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using MakeDialog = std::function<QWidget*(const DialogParams&)>;
// Test columns and QFETCH carry their values through Qt's meta-type system, so the function type
// is made known to it.
Q_DECLARE_METATYPE(MakeDialog)

class TestFormFont : public QObject
{
    Q_OBJECT

private slots:
    void dialogsUseTheFormsFont_data();
    void dialogsUseTheFormsFont();
};

// Each row holds a way to make a dialog, not a dialog, so that construction waits until the test
// has its folder and parameters. The lambdas are wrapped in MakeDialog because a value's type must
// match its column's, and every lambda has a type of its own.
void TestFormFont::dialogsUseTheFormsFont_data()
{
    QTest::addColumn<MakeDialog>("make");
    QTest::addColumn<QString>("button");
    QTest::newRow("template editor")
        << MakeDialog([](const DialogParams& p) -> QWidget* { return new TemplateEditor(p); })
        << "BBOk";
    QTest::newRow("text viewer") << MakeDialog([](const DialogParams& p) -> QWidget* {
        return new TextViewer(p);
    }) << "BBSaveAs";
    QTest::newRow("about box") << MakeDialog([](const DialogParams& p) -> QWidget* {
        return new AboutBox(p);
    }) << "BitBtn1";
}

void TestFormFont::dialogsUseTheFormsFont()
{
    QFETCH(MakeDialog, make);
    QFETCH(QString, button);
    // Folder and parameters are declared before the dialog, so they are destroyed after it.
    TempWorkspace folder;
    DialogParams params;
    std::unique_ptr<QWidget> dialog(make(params));
    // A bare widget given the forms' font serves as the reference, which spares the test from
    // naming a font family.
    QWidget form;
    setFormFont(form);

    QVERIFY(dialog->font() != QApplication::font());
    QCOMPARE(dialog->font().pixelSize(), 11);
    QCOMPARE(dialog->font().families(), form.font().families());
    // families() is what was asked for; QFontInfo tells which family the system really uses, so
    // both are compared.
    QCOMPARE(QFontInfo(dialog->font()).family(), QFontInfo(form.font()).family());
    // The controls inherit it.
    auto* pushButton = dialog->findChild<QPushButton*>(button);
    QVERIFY(pushButton);
    QCOMPARE(pushButton->font().pixelSize(), 11);
    QCOMPARE(QFontInfo(pushButton->font()).family(), QFontInfo(form.font()).family());
}

QTEST_MAIN(TestFormFont)
#include "tst_formfont.moc"
