#include "TextViewer.h"

#include "ButtonGlyphs.h"
#include "CaptionFit.h"
#include "FileTypesByName.h"
#include "FormFont.h"
#include "MessageBoxes.h"
#include "ModalResult.h"
#include "WindowPlacement.h"
#include "model/DialogParams.h"
#include "textbox/MemoBox.h"
#include "textbox/MemoFile.h"
#include "textbox/MemoHighlighter.h"

#include "core/Cp1252.h"
#include "core/IoError.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>

namespace {

constexpr QSize OuterSize(557, 397);

// One for the whole run and never freed: the dialog's listing thread may still ask it for a type
// while the dialog is being taken down.
FileTypesByName& fileTypesByName()
{
    static auto* types = new FileTypesByName;
    return *types;
}

} // namespace

QStringList qtNameFilters(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // Qt reads the patterns from the description's last parentheses: make them the real ones.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        const QString patterns = parts[i + 1].split(QLatin1Char(';')).join(QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

TextViewer::TextViewer(const DialogParams& params, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Form5"));
    setSizeGripEnabled(false);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(OuterSize);
    setFormFont(*this);
    createControls();
    loadText(params);
}

void TextViewer::createControls()
{
    text_ = new MemoBox(QStringLiteral("Memo1"), this);
    text_->setGeometry(24, 16, 489, 281);
    text_->setAccessibleName(QStringLiteral("Text"));
    text_->setHighlighter(std::make_unique<MemoHighlighter>());

    saveAsButton_ =
        new QPushButton(buttonGlyph(ButtonGlyph::All, palette()), QStringLiteral("Save As"), this);
    saveAsButton_->setObjectName(QStringLiteral("BBSaveAs"));
    saveAsButton_->setGeometry(288, 328, 81, 25);

    okButton_ =
        new QPushButton(buttonGlyph(ButtonGlyph::Ok, palette()), QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("BBOk"));
    okButton_->setGeometry(136, 328, 75, 25);
    okButton_->setDefault(true);

    fitCaptions(*this);
    setTabOrder(text_, saveAsButton_);
    setTabOrder(saveAsButton_, okButton_);
    connect(saveAsButton_, &QPushButton::clicked, this, &TextViewer::saveAs);
    connect(okButton_, &QPushButton::clicked, this, &TextViewer::closeViewer);
}

void TextViewer::loadText(const DialogParams& params)
{
    const QString name = QFileInfo(cp1252::toUnicode(params.ViewerFile)).fileName();
    connect(text_, &MemoBox::loadedFileChanged, this, [this, name] {
        showInformationBox(this, tr("%1 changed while it was being read; the viewer shows what "
                                    "was read.")
                                     .arg(name));
    });
    try {
        // A script of many classes shows its first lines at once, the rest follows.
        text_->appendFileInSlices(
            cp1252::toUtf8(params.ViewerFile),
            [this](const EInOutError& error) { showIoErrorBox(parentWidget(), error); });
    } catch (const EInOutError& error) {
        showIoErrorBox(parentWidget(), error); // the viewer opens all the same
    }
}

void TextViewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeOnScreen();
}

void TextViewer::placeOnScreen()
{
    if (!sized_) {
        setOuterSize(*this, OuterSize); // once: the person's own size stays between showings
        sized_ = true;
    }
    centreOnScreen(*this);
}

void TextViewer::saveAs()
{
    const QString fileName = askSaveFileName();
    if (!fileName.isEmpty())
        saveMemoAs(fileName);
    done(ModalAll);
}

void TextViewer::saveMemoAs(const QString& fileName)
{
    try {
        saveMemoFile(*text_, QFile::encodeName(fileName).toStdString(),
                     SafeWriter::Target::NamedByUser);
    } catch (const EInOutError& error) {
        showIoErrorBox(this, error);
    }
    showSaveWarnings(this);
}

QString TextViewer::askSaveFileName()
{
    // Freed once control is back in the event loop, after the file is written: taking down its
    // list of a large folder's entries is no part of the wait for the file.
    auto* dialog = new QFileDialog(this);
    dialog->setIconProvider(&fileTypesByName());
    dialog->deleteLater();
    dialog->setObjectName(QStringLiteral("SaveDialog1"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(qtNameFilters(QString::fromLatin1(ViewerSaveFilter)));
    if (lastFileName_.isEmpty()) {
        dialog->setDirectory(QDir::currentPath());
    } else {
        dialog->selectNameFilter(lastFilter_);
        dialog->selectFile(lastFileName_);
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    lastFileName_ = dialog->selectedFiles().constFirst();
    lastFilter_ = dialog->selectedNameFilter();
    return lastFileName_;
}

void TextViewer::closeViewer()
{
    done(ModalOk);
}

void TextViewer::reject()
{
    done(ModalCancel); // the close box
}

void TextViewer::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Escape does not end the showing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
