/*
 * Shows the program's modal message boxes and turns the answers to its questions into a bool. Each
 * function builds its box on the stack and blocks in exec() until it is closed. Apart from the
 * delete confirmation, which has its own title, they take the title from applicationTitle(), and
 * the two file questions share askTwoWays().
 */
#include "MessageBoxes.h"

#include "core/IoError.h"
#include "core/SaveWarnings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

QString applicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty())
        name = QStringLiteral("skillwright");
    name = name.section(QLatin1Char('.'), 0, 0);
    // The first letter is kept as it is: "SKILLWRIGHT.bin" gives "Skillwright", but "skillwright"
    // stays in lower case.
    return name.left(1) + name.mid(1).toLower();
}

void showPlainMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

void showInformationBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

void showSaveWarnings(QWidget* parent)
{
    // The sentence holds the file name as raw bytes, so the whole text is decoded the way Qt
    // decodes file names.
    for (const savewarnings::Warning& warning : savewarnings::take())
        showPlainMessage(parent, QFile::decodeName(QByteArray::fromStdString(
                                     warning.sentence(warning.fileName))));
}

void showIoErrorBox(QWidget* parent, const EInOutError& error)
{
    // Only the error code is shown; the file's name is not part of the text.
    QMessageBox box(QMessageBox::Critical, applicationTitle(),
                    QString::fromStdString(ioErrorMessage(error.ErrorCode)), QMessageBox::Ok,
                    parent);
    box.exec();
}

bool askDeleteAllConfirmation(QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                    QStringLiteral("Are you sure you want to delete permanently ALL classes?"),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape and closing the box count as No, so the function returns false for them.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

namespace {

// A question with two buttons; true when the first one is pressed.
bool askTwoWays(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& yes,
                const QString& no, bool defaultYes)
{
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::NoButton, parent);
    QPushButton* first = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* second = box.addButton(no, QMessageBox::RejectRole);
    box.setDefaultButton(defaultYes ? first : second);
    box.setEscapeButton(second);
    box.exec();
    // With buttons added by hand, exec() returns no standard button code, so the pressed button is
    // told by its pointer.
    return box.clickedButton() == first;
}

} // namespace

bool askReloadQuestion(QWidget* parent, const QString& text)
{
    return askTwoWays(parent, QMessageBox::Question, text, QStringLiteral("Reload"),
                      QStringLiteral("Ignore"), true);
}

bool askOverwriteQuestion(QWidget* parent, const QString& text)
{
    // With `defaultYes` false, Enter on the untouched box and Escape both give false; overwriting
    // takes a deliberate choice.
    return askTwoWays(parent, QMessageBox::Warning, text, QStringLiteral("Overwrite"),
                      QStringLiteral("Cancel"), false);
}
