#include "MessageBoxes.h"

#include "core/IoError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

QString applicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty())
        name = QStringLiteral("skillwright");
    name = name.section(QLatin1Char('.'), 0, 0);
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

void showIoErrorBox(QWidget* parent, const EInOutError& error)
{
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
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
