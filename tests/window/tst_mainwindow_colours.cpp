// The editor window's colours as a person sees them: under a light colour scheme the silver
// ground and red captions as designed; under a dark one every caption readable, measured on the
// window's own pixels.
#include "Contrast.h"
#include "Fixtures.h"
#include "TempWorkspace.h"
#include "model/DialogParams.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

class TestMainWindowColours : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lightSchemeKeepsSilverAndRed();
    void darkSchemeCaptionsRead();

private:
    QImage shot();

    std::unique_ptr<TempWorkspace> ws_;
    std::unique_ptr<DialogParams> params_;
    std::unique_ptr<MainWindow> window_;
    QPalette before_;
};

void TestMainWindowColours::init()
{
    before_ = QApplication::palette();
    ws_ = std::make_unique<TempWorkspace>();
    QVERIFY(ws_->isValid());
    ws_->write("Classi.zek", fixture::crlf({"Bard"}));
    ws_->write("BardGeneral.zek",
               fixture::crlf({"Bard", "0", "0", "100", "100", "100", "", "", "", "0"}));
}

void TestMainWindowColours::cleanup()
{
    window_.reset();
    params_.reset();
    ws_.reset();
    QApplication::setPalette(before_);
}

QImage TestMainWindowColours::shot()
{
    params_ = std::make_unique<DialogParams>();
    window_ = std::make_unique<MainWindow>(*params_);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
        return QImage();
    // Kept for a person to look at when asked (the docs' pictures), in a folder they name.
    QImage picture = window_->grab().toImage();
    const QString keep = qEnvironmentVariable("SKILLWRIGHT_KEEP_SHOTS");
    if (!keep.isEmpty())
        picture.save(QDir(keep).filePath(
            QStringLiteral("main-window-%1.png")
                .arg(QApplication::palette().color(QPalette::Window).lightness() < 128 ? "dark"
                                                                                       : "light")));
    return picture;
}

void TestMainWindowColours::lightSchemeKeepsSilverAndRed()
{
    const QImage picture = shot();
    QVERIFY(!picture.isNull());
    auto* caption = window_->findChild<QWidget*>(QStringLiteral("client"));
    int red = 0;
    for (QLabel* label : caption->findChildren<QLabel*>()) {
        const QRect area(label->mapTo(window_.get(), QPoint()), label->size());
        const ShownContrast shown = shownContrast(picture, area);
        QCOMPARE(shown.ground, QColor(0xC0, 0xC0, 0xC0));
        // Small smoothed glyphs never reach the pure colour on screen: red in hue, and red as set.
        const bool drawnRed = shown.text.hsvHue() == 0 && shown.text.hsvSaturation() > 200;
        if (drawnRed && label->palette().color(QPalette::WindowText) == QColor(0xFF, 0, 0))
            ++red;
    }
    // The ten field captions and the six sheet headings; "ClassName" and "Edit :" are window text.
    QCOMPARE(red, 16);
}

void TestMainWindowColours::darkSchemeCaptionsRead()
{
    QApplication::setPalette(darkSchemePalette());
    const QImage picture = shot();
    QVERIFY(!picture.isNull());
    const QList<QLabel*> labels =
        window_->findChild<QWidget*>(QStringLiteral("client"))->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 18);
    for (QLabel* label : labels) {
        const QRect area(label->mapTo(window_.get(), QPoint()), label->size());
        const ShownContrast shown = shownContrast(picture, area);
        QVERIFY2(shown.ratio >= 4.5,
                 qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                .arg(label->text(), shown.text.name(), shown.ground.name())
                                .arg(shown.ratio, 0, 'f', 2)));
        QVERIFY(shown.ground != QColor(0xC0, 0xC0, 0xC0));
    }
}

QTEST_MAIN(TestMainWindowColours)
#include "tst_mainwindow_colours.moc"
