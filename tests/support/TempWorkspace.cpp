/*
 * Creating the object moves the whole process into a new temporary folder, and destroying it moves
 * the process back. Code under test that uses relative names therefore works on the fixture files.
 * The file helpers build absolute paths from the folder, so they still reach it if a test changes
 * the current folder.
 */
#include "TempWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTest>

TempWorkspace::TempWorkspace() : previous_(QDir::currentPath())
{
    if (!dir_.isValid() || !QDir::setCurrent(dir_.path()))
        qFatal("cannot enter a temporary folder");
}

TempWorkspace::~TempWorkspace()
{
    // Runs before the members are destroyed: some platforms refuse to remove a folder that is a
    // process's current one.
    QDir::setCurrent(previous_);
}

std::string TempWorkspace::filePath(const std::string& name) const
{
    return dir_.path().toStdString() + "/" + name;
}

void TempWorkspace::write(const std::string& name, BytesView bytes) const
{
    QFile file(QString::fromStdString(filePath(name)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.flush())
        qFatal("cannot write the fixture %s", name.c_str());
}

Bytes TempWorkspace::read(const std::string& name) const
{
    QFile file(QString::fromStdString(filePath(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

bool TempWorkspace::exists(const std::string& name) const
{
    return QFile::exists(QString::fromStdString(filePath(name)));
}

QStringList TempWorkspace::entries() const
{
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}
