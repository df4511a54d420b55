// The glyphs of the OK, Cancel and All kinds: three shapes of our own that read on the buttons of
// a light and of a dark colour scheme, and the dialogs' buttons carry the kind they are.
#include "Contrast.h"
#include "TempWorkspace.h"

#include "dialogs/AboutBox.h"
#include "dialogs/ButtonGlyphs.h"
#include "dialogs/TextViewer.h"
#include "editor/TemplateEditor.h"
#include "model/DialogParams.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <functional>
#include <memory>

using MakeDialog = std::function<QWidget*(const DialogParams&)>;
// QVariant has to know these types before addColumn can declare them and QFETCH can read them
// back.
Q_DECLARE_METATYPE(MakeDialog)
Q_DECLARE_METATYPE(ButtonGlyph)

namespace {

// Converts to one fixed format, so that images of different glyphs can be compared whatever format
// the pixmap itself gives.
QImage drawnAt16(ButtonGlyph kind, const QPalette& palette)
{
    return buttonGlyph(kind, palette)
        .pixmap(QSize(16, 16))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// The glyph's solid core, not its smoothed edges.
QList<QColor> inkOf(const QImage& image)
{
    QList<QColor> ink;
    // Only alpha 241 to 255 counts. An edge pixel at alpha 128, say, would be seen blended with
    // the button behind it, so its own colour says nothing about contrast. An image with no solid
    // pixel gives an empty list.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 240)
                ink << QColor::fromRgba(image.pixel(x, y));
    return ink;
}

} // namespace

// The first two tests judge the glyphs by themselves, their contrast and their shapes; the last
// one checks that real dialogs put those same icons on their buttons.
class TestButtonGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void readOnTheButtons_data();
    void readOnTheButtons();
    void threeDistinctShapes();
    void dialogsCarryTheirKinds_data();
    void dialogsCarryTheirKinds();
};

void TestButtonGlyphs::readOnTheButtons_data()
{
    QTest::addColumn<ButtonGlyph>("kind");
    QTest::addColumn<bool>("dark");
    const std::pair<const char*, ButtonGlyph> kinds[] = {
        {"OK", ButtonGlyph::Ok}, {"Cancel", ButtonGlyph::Cancel}, {"All", ButtonGlyph::All}};
    // Three kinds in two schemes make six rows, named like "Cancel, dark".
    for (const auto& [name, kind] : kinds) {
        QTest::addRow("%s, light", name) << kind << false;
        QTest::addRow("%s, dark", name) << kind << true;
    }
}

void TestButtonGlyphs::readOnTheButtons()
{
    QFETCH(ButtonGlyph, kind);
    QFETCH(bool, dark);
    const QPalette palette = dark ? darkSchemePalette() : QApplication::style()->standardPalette();
    const QList<QColor> ink = inkOf(drawnAt16(kind, palette));
    // The loop below would pass without checking anything on an empty list, so at least 21 of the
    // 256 pixels must be solid first.
    QVERIFY2(ink.size() > 20, "hardly any glyph drawn");
    const QColor button = palette.color(QPalette::Button);
    // Each solid pixel has to reach the ratio by itself; an average could hide a pale part of the
    // glyph. The failure text names both colours and the ratio found.
    for (const QColor& colour : ink)
        QVERIFY2(contrastRatio(colour, button) >= 3.0,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(colour.name(), button.name())
                                .arg(contrastRatio(colour, button))));
}

void TestButtonGlyphs::threeDistinctShapes()
{
    const QPalette light = QApplication::style()->standardPalette();
    // Alpha8 keeps the coverage and drops the colour, so two glyphs of one shape in different
    // colours would compare equal and fail below.
    const QImage ok = drawnAt16(ButtonGlyph::Ok, light).convertToFormat(QImage::Format_Alpha8);
    const QImage cancel =
        drawnAt16(ButtonGlyph::Cancel, light).convertToFormat(QImage::Format_Alpha8);
    const QImage all = drawnAt16(ButtonGlyph::All, light).convertToFormat(QImage::Format_Alpha8);
    QVERIFY(ok != cancel);
    QVERIFY(ok != all);
    QVERIFY(cancel != all);
    // Drawn once: the same icon every time it is asked for.
    QCOMPARE(buttonGlyph(ButtonGlyph::Ok, light).cacheKey(),
             buttonGlyph(ButtonGlyph::Ok, light).cacheKey());
}

void TestButtonGlyphs::dialogsCarryTheirKinds_data()
{
    QTest::addColumn<MakeDialog>("make");
    QTest::addColumn<QString>("button");
    QTest::addColumn<ButtonGlyph>("kind");
    // Each maker returns a new dialog without a parent, which the test then owns.
    const MakeDialog editor = [](const DialogParams& p) -> QWidget* {
        return new TemplateEditor(p);
    };
    const MakeDialog viewer = [](const DialogParams& p) -> QWidget* { return new TextViewer(p); };
    QTest::newRow("editor OK") << editor << "BBOk" << ButtonGlyph::Ok;
    QTest::newRow("editor Cancel") << editor << "BBCancel" << ButtonGlyph::Cancel;
    QTest::newRow("viewer OK") << viewer << "BBOk" << ButtonGlyph::Ok;
    // Save As carries the All kind, in line with its showing, which ends with ModalAll.
    QTest::newRow("viewer Save As") << viewer << "BBSaveAs" << ButtonGlyph::All;
    // The column holds MakeDialog, and a bare lambda has a type of its own that would not match
    // it, hence the explicit wrapping. The two makers above are already declared with that type.
    QTest::newRow("about box DK") << MakeDialog([](const DialogParams& p) -> QWidget* {
        return new AboutBox(p);
    }) << "BitBtn1" << ButtonGlyph::Ok;
}

void TestButtonGlyphs::dialogsCarryTheirKinds()
{
    QFETCH(MakeDialog, make);
    QFETCH(QString, button);
    QFETCH(ButtonGlyph, kind);
    TempWorkspace folder;
    DialogParams params;
    for (bool dark : {false, true}) {
        const QPalette palette =
            dark ? darkSchemePalette() : QApplication::style()->standardPalette();
        // Set before the dialog is made, so that its buttons choose their glyphs under this
        // palette.
        QApplication::setPalette(palette);
        std::unique_ptr<QWidget> dialog(make(params));
        auto* pushButton = dialog->findChild<QPushButton*>(button);
        QVERIFY(pushButton);
        // Equal cache keys mean that the button holds a copy of the very icon buttonGlyph hands
        // out, not one that merely looks the same. This relies on buttonGlyph returning the same
        // icon for the same kind and palette, as threeDistinctShapes checks.
        QCOMPARE(pushButton->icon().cacheKey(), buttonGlyph(kind, palette).cacheKey());
    }
    // The palette belongs to the whole application, so it is put back for the rows that follow.
    QApplication::setPalette(QApplication::style()->standardPalette());
}

QTEST_MAIN(TestButtonGlyphs)
#include "tst_buttonglyphs.moc"
