#include "AboutBox.h"
#include "core/AppInfo.h"

#include "FormFont.h"
#include "ModalResult.h"
#include "StandardIcons.h"
#include "WindowPlacement.h"
#include "model/AboutCredits.h"
#include "model/DialogParams.h"
#include "model/ScrambleText.h"

#include "core/Cp1252.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

namespace {

const QColor Purple(128, 0, 128);
const QColor Red(255, 0, 0);

} // namespace

// A static library's resources are registered by hand, outside any namespace.
static void initDialogResources()
{
    Q_INIT_RESOURCE(dialogs);
}

AboutBox::AboutBox(const DialogParams& params, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setAccessibleName(
        QStringLiteral("About Skillwright")); // what a reader says instead of the title
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(536, 375);
    setFormFont(*this);
    QPalette background = palette();
    background.setColor(QPalette::Window, Purple);
    setPalette(background);
    setAutoFillBackground(true);
    createControls();
    showCredits(params);
}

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
    Label1 = createLabel("Label1", {32, 24}, 48, true);
    QFont title;
    // Times New Roman or a face with its metrics; a generic serif is far wider.
    title.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                       QStringLiteral("Nimbus Roman"), QStringLiteral("Times")});
    title.setStyleHint(QFont::Times);
    title.setPixelSize(48);
    title.setBold(true);
    title.setItalic(true);
    Label1->setFont(title);
    Label1->setText(QStringLiteral(SKILLWRIGHT_NAME));
    Label1->adjustSize();

    Label6 = createLabel("Label6", {224, 72}, 13, true);
    QFont version = Label6->font();
    version.setBold(true);
    Label6->setFont(version);
    Label6->setText(QStringLiteral("Version ") + QLatin1String(skillwrightVersion()));
    Label6->adjustSize();

    Label2 = createLabel("Label2", {208, 120}, 21, false);
    Label3 = createLabel("Label3", {214, 144}, 19, true);
    Label4 = createLabel("Label4", {208, 168}, 16, false);

    initDialogResources();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(232, 200, 89, 105);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop); // unscaled from its top-left corner
    Image1->setPixmap(QPixmap(QStringLiteral(":/skillwright/skillwright.png")));
    Image1->setAccessibleName(QStringLiteral(SKILLWRIGHT_NAME));

    BitBtn1 =
        new QPushButton(standardIcon(*this, QStyle::SP_DialogOkButton), QStringLiteral("DK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(240, 312, 75, 49);
    BitBtn1->setIconSize(QSize(32, 32));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &AboutBox::closeBox);
}

void AboutBox::showCredits(const DialogParams& params)
{
    const Bytes* lines[] = {&params.AboutLine1, &params.AboutLine2, &params.AboutLine3};
    QLabel* labels[] = {Label2, Label3, Label4};
    for (std::size_t i = 0; i < 3; ++i) {
        const AboutCredit& credit = aboutCredits()[i];
        labels[i]->setText(
            cp1252::toUnicode(scrambleText(*lines[i], credit.key, credit.direction)));
        labels[i]->adjustSize(); // fits its text, left edge kept
    }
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
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
