/*
 * Lays out a fixed-size box at absolute positions. The constructor's order matters: window font
 * and palette first, because the labels inherit them, then the controls, then the credit texts,
 * and last the caption fitting, which measures the final texts. The credit lines arrive scrambled
 * in the parameters and are decoded on their way into the labels. The OK button and a close
 * request both end in done(), which replaces the result.
 */
#include "AboutBox.h"
#include "core/AppInfo.h"

#include "ButtonGlyphs.h"
#include "CaptionFit.h"
#include "DialogResources.h"
#include "FormFont.h"
#include "ModalResult.h"
#include "WindowPlacement.h"
#include "model/AboutCredits.h"
#include "model/DialogParams.h"
#include "model/ScrambleText.h"

#include "core/Cp1252.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

const QColor Purple(128, 0, 128);
const QColor Red(255, 0, 0);
// The title's room in pixels: it starts at x 32, so it ends at 503, inside the 536 wide box.
constexpr qreal TitleWidth = 471;

} // namespace

AboutBox::AboutBox(const DialogParams& params, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setAccessibleName(
        QStringLiteral("About Skillwright")); // what a reader says instead of the title
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(536, 375);
    // Has to come before createControls(): createLabel() starts from the font a label inherits and
    // changes only its pixel size.
    setFormFont(*this);
    QPalette background = palette();
    background.setColor(QPalette::Window, Purple);
    setPalette(background);
    setAutoFillBackground(true);
    createControls();
    showCredits(params);
    fitCaptionsToBox();
}

// The dialog owns the label as its parent, so the pointers kept in the members are never deleted
// by hand.
QLabel* AboutBox::createLabel(const char* name, QPoint at, int pixelSize, bool red)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    if (red) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, Red);
        label->setPalette(colours);
    }
    return label;
}

void AboutBox::createControls()
{
    title_ = createLabel("Label1", {32, 24}, 48, true);
    // Built from a default font, not the label's, so the 48 pixels given to createLabel() have to
    // be set again here.
    QFont title;
    // The packaged face with Times New Roman's metrics first; a generic serif is far wider.
    title.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
                       QStringLiteral("Nimbus Roman"), QStringLiteral("Times")});
    title.setStyleHint(QFont::Times);
    title.setPixelSize(48);
    title.setBold(true);
    title.setItalic(true);
    title_->setFont(title);
    title_->setText(QStringLiteral(SKILLWRIGHT_NAME));
    title_->adjustSize();

    version_ = createLabel("Label6", {224, 72}, 13, true);
    QFont version = version_->font();
    version.setBold(true);
    version_->setFont(version);
    version_->setText(QStringLiteral("Version ") + QLatin1String(skillwrightVersion()));
    version_->adjustSize();

    credits_[0] = createLabel("Label2", {208, 120}, 21, false);
    credits_[1] = createLabel("Label3", {214, 144}, 19, true);
    credits_[2] = createLabel("Label4", {208, 168}, 16, false);

    // Must run before the picture below is loaded, since its ":/" path is found only among
    // registered resources.
    initDialogResources();
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setGeometry(232, 200, 89, 105);
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop); // unscaled from its top-left corner
    picture_->setPixmap(QPixmap(QStringLiteral(":/skillwright/skillwright.png")));
    picture_->setAccessibleName(QStringLiteral(SKILLWRIGHT_NAME));

    okButton_ =
        new QPushButton(buttonGlyph(ButtonGlyph::Ok, palette()), QStringLiteral("DK"), this);
    okButton_->setObjectName(QStringLiteral("BitBtn1"));
    okButton_->setGeometry(240, 312, 75, 49);
    okButton_->setIconSize(QSize(32, 32));
    okButton_->setDefault(true);
    // The caption stays as drawn, so speech input can say what it sees; this says what it does.
    okButton_->setAccessibleDescription(QStringLiteral("Closes the about box"));
    connect(okButton_, &QPushButton::clicked, this, &AboutBox::closeBox);
}

// The parameters must already hold the scrambled lines when the box is constructed; openAboutBox()
// stores them just before.
void AboutBox::showCredits(const DialogParams& params)
{
    // The order pairs line i with entry i of aboutCredits(), whose key and direction decode it,
    // and with label i.
    const Bytes* lines[] = {&params.AboutLine1, &params.AboutLine2, &params.AboutLine3};
    for (std::size_t i = 0; i < 3; ++i) {
        const AboutCredit& credit = aboutCredits()[i];
        credits_[i]->setText(
            cp1252::toUnicode(scrambleText(*lines[i], credit.key, credit.direction)));
        credits_[i]->adjustSize(); // fits its text, left edge kept
    }
}

void AboutBox::fitCaptionsToBox()
{
    // Each label may reach the box's right edge: the version at x 224 gets 536 - 224 = 312 pixels.
    for (QLabel* label : {version_, credits_[0], credits_[1], credits_[2]})
        fitLabel(*label, {qreal(width() - label->x()), {}});
    // The title's box holds the version's, as laid out: its glyphs keep clear of that text.
    const QFontMetricsF version(version_->font());
    // Measured after the loop above, so with the version's final font. The rectangle is relative
    // to the baseline; the position difference (192, 48) moves it into the title's coordinates,
    // and the ascent makes the top of the text the origin.
    const QRectF versionText = version.tightBoundingRect(version_->text())
                                   .translated(version_->pos() - title_->pos())
                                   .translated(0, version.ascent());
    // The two pixels added on each side keep the title's glyphs from touching the version text.
    fitLabel(*title_, {TitleWidth, versionText.adjusted(-2, -2, 2, 2)});
}

void AboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeOnScreen();
}

void AboutBox::placeOnScreen()
{
    centreOnScreen(*this);
}

void AboutBox::closeBox()
{
    // QDialog answers a close with reject(), which calls done(), so the button ends the showing by
    // the same path as a close request.
    close();
}

void AboutBox::done(int result)
{
    (void)result; // the button, the close request and the window system all end with OK
    QDialog::done(ModalOk);
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Escape does not close the box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog's own handler would reject the dialog here; accepting the event also keeps it
        // from passing on to the parent.
        event->accept();
        return;
    }
    // Other keys keep QDialog's handling, so Enter still presses the default button.
    QDialog::keyPressEvent(event);
}
