// The fit of a caption into its fixed room: one that fits is left exactly as it is; one that does
// not is narrowed first and made smaller only after that; the room ends at the next control.
#include "dialogs/CaptionFit.h"
#include "dialogs/FormFont.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

qreal widthOf(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).size(Qt::TextShowMnemonic, text).width();
}

} // namespace

class TestCaptionFit : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheRoom_data();
    void fitsTheRoom();
    void glyphsKeepOutOfAnotherCaption();
    void roomEndsAtTheNextControlOnTheLine();
    void buttonRoomLeavesOutItsPicture();
    void fittedLabelKeepsItsLeftEdge();
    void boxTextStaysAboveTheCoveredPart_data();
    void boxTextStaysAboveTheCoveredPart();
};

void TestCaptionFit::fitsTheRoom_data()
{
    QTest::addColumn<qreal>("share"); // of the caption's own width
    QTest::addColumn<bool>("narrowed");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("room to spare") << 1.5 << false << false;
    QTest::newRow("exactly its width") << 1.0 << false << false;
    QTest::newRow("a few pixels short") << 0.95 << true << false;
    QTest::newRow("narrowest face still fits") << 0.86 << true << false;
    QTest::newRow("beyond any narrowing") << 0.7 << true << true;
}

void TestCaptionFit::fitsTheRoom()
{
    QFETCH(qreal, share);
    QFETCH(bool, narrowed);
    QFETCH(bool, smaller);
    QWidget form;
    const QFont font = formFont(form);
    const QString caption = QStringLiteral("&Reload this class");
    const qreal room = widthOf(font, caption) * share;

    const QFont fitted = fittedFont(font, caption, {room, {}});
    QVERIFY(widthOf(fitted, caption) <= room);
    if (!narrowed && !smaller) {
        QCOMPARE(fitted, font); // drawn exactly as before
        return;
    }
    QCOMPARE(fitted.stretch() < 100, narrowed);
    QCOMPARE(fitted.pixelSize() < font.pixelSize(), smaller);
    // A pixel comes off only once the narrowest face is not enough.
    if (smaller) {
        QFont oneBigger = fitted;
        oneBigger.setPixelSize(fitted.pixelSize() + 1);
        oneBigger.setStretch(85);
        QVERIFY(widthOf(oneBigger, caption) > room);
    }
}

void TestCaptionFit::glyphsKeepOutOfAnotherCaption()
{
    QFont font = formFont(QWidget(), 48);
    const QString title = QStringLiteral("Skillwright");
    const QFontMetricsF metrics(font);
    // Another caption where the "g" hangs below the line, as in a box laid over this one's.
    const qreal g = metrics.horizontalAdvance(title.left(8));
    const QRectF other(g, metrics.ascent() + 2, 200, 20);
    const QFont fitted = fittedFont(font, title, {1000, other});

    QVERIFY(fitted != font);
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, QFontMetricsF(fitted).ascent()), fitted, title);
    QVERIFY(!glyphs.intersects(other));
    // Elsewhere the same caption keeps its font.
    QCOMPARE(fittedFont(font, title, {1000, other.translated(0, 200)}), font);
}

void TestCaptionFit::roomEndsAtTheNextControlOnTheLine()
{
    QWidget parent;
    parent.resize(300, 200);
    auto* label = new QLabel(QStringLiteral("TriggerNumber"), &parent);
    label->move(10, 100);
    label->adjustSize();
    auto* beside = new QLineEdit(&parent);
    beside->setGeometry(82, 92, 41, 21);
    auto* below = new QLineEdit(&parent); // starts nearer, but on the next line
    below->setGeometry(40, 130, 41, 21);
    auto* before = new QLineEdit(&parent); // on the line, but to the left
    before->setGeometry(0, 95, 8, 21);
    auto* hidden = new QLineEdit(&parent);
    hidden->setGeometry(50, 95, 10, 21);
    hidden->hide();
    QCOMPARE(roomRightOf(*label).width, 72.0);

    delete beside;
    QCOMPARE(roomRightOf(*label).width, 290.0); // up to the parent's edge
}

void TestCaptionFit::buttonRoomLeavesOutItsPicture()
{
    QPushButton plain(QStringLiteral("Delete All"));
    plain.resize(81, 49);
    QPushButton pictured(QStringLiteral("Delete All"));
    pictured.resize(81, 49);
    pictured.setIcon(pictured.style()->standardIcon(QStyle::SP_TrashIcon));
    QCOMPARE(roomInside(pictured).width, roomInside(plain).width - pictured.iconSize().width() - 4);
    QVERIFY(roomInside(plain).width < 81);
}

void TestCaptionFit::fittedLabelKeepsItsLeftEdge()
{
    QWidget parent;
    parent.resize(300, 200);
    auto* label = new QLabel(QStringLiteral("Load skill names"), &parent);
    label->setFont(formFont(parent));
    label->move(16, 40);
    label->adjustSize();
    const QFont before = label->font();

    fitLabel(*label, {label->width() * 0.9, {}});
    QCOMPARE(label->pos(), QPoint(16, 40));
    QVERIFY(label->font() != before);
    QVERIFY(label->width() <= qCeil(widthOf(before, label->text()) * 0.9) + 1);

    const QFont fitted = label->font();
    fitLabel(*label, {300, {}}); // fits now: nothing changes
    QCOMPARE(label->font(), fitted);
}

void TestCaptionFit::boxTextStaysAboveTheCoveredPart_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("covered");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("the form font, 5 covered") << 11 << 5 << false;
    QTest::newRow("nothing covered") << 16 << 0 << false;
    QTest::newRow("a large font, 5 covered") << 16 << 5 << true;
}

void TestCaptionFit::boxTextStaysAboveTheCoveredPart()
{
    QFETCH(int, pixelSize);
    QFETCH(int, covered);
    QFETCH(bool, smaller);
    QWidget form;
    QLineEdit box(&form);
    box.setFont(formFont(form, pixelSize));
    box.setGeometry(0, 0, 100, 21);
    box.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFont before = box.font();

    keepTextAbove(box, covered);
    QCOMPARE(box.font().pixelSize() < pixelSize, smaller);
    if (!smaller)
        QCOMPARE(box.font(), before);
    // The text's lowest point, as the box draws it, above the covered part.
    box.setText(QStringLiteral("Pickpocketing"));
    const QImage drawn = box.grab().toImage();
    box.setText(QString());
    const QImage blank = box.grab().toImage();
    int lowest = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 4; x < drawn.width() - 4; ++x)
            if (drawn.pixel(x, y) != blank.pixel(x, y))
                lowest = y;
    QVERIFY(lowest > 0);
    const qreal scale = drawn.devicePixelRatio();
    QVERIFY2(lowest < (21 - covered) * scale, qPrintable(QString::number(lowest)));
}

QTEST_MAIN(TestCaptionFit)
#include "tst_captionfit.moc"
