// Runs under the locale its environment names, as the program does, and prints the class box's
// order of each list file it is given: first the C library's name of the locale it got, then per
// file the names as hex, one a line, and a line "--".
#include "core/ClassList.h"

#include <QCoreApplication>
#include <QFile>
#include <clocale>
#include <cstdio>

namespace {

ClassList listOf(const QByteArray& lines)
{
    ClassList list;
    for (const QByteArray& name : lines.split('\n'))
        list.insertSorted(name.toStdString());
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // sets the C library's locale from the environment
    std::printf("%s\n", std::setlocale(LC_ALL, nullptr));
    for (const QString& path : app.arguments().mid(1)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        const ClassList list = listOf(file.readAll());
        for (const Bytes& name : list.names())
            std::printf("%s\n", QByteArray::fromStdString(name).toHex().constData());
        std::printf("--\n");
    }
    return 0;
}
