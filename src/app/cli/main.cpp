// skillwright-script: writes the script of every class without opening a window.
#include "ScriptCommand.h"
#include "core/ClassFileNames.h"
#include "ui/main/model/ClassEditor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <iostream>

namespace {

int usage(const QCommandLineParser& parser, const QString& problem)
{
    std::cerr << "skillwright-script: " << problem.toLocal8Bit().constData() << '\n'
              << parser.helpText().toLocal8Bit().constData();
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("skillwright-script"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SKILLWRIGHT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the script of every class of a Skillwright folder, as the "
                       "\"Script for all classes\" button does."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption folder(QStringList{QStringLiteral("C")},
                                    QStringLiteral("Work in <dir> (default: the current folder)."),
                                    QStringLiteral("dir"));
    const QCommandLineOption output(
        QStringList{QStringLiteral("o")},
        QStringLiteral("Write the script to <file> instead of roravad_tmp.txt; - writes to "
                       "standard output."),
        QStringLiteral("file"));
    parser.addOption(folder);
    parser.addOption(output);

    if (!parser.parse(app.arguments()))
        return usage(parser, parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return usage(
            parser,
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    // A relative output name is relative to where the command was started, not to -C.
    QString outputFile = QString::fromUtf8(ScriptFileName);
    if (parser.isSet(output)) {
        outputFile = parser.value(output);
        if (outputFile != QLatin1String("-"))
            outputFile = QFileInfo(outputFile).absoluteFilePath();
    }
    if (parser.isSet(folder) && !QDir::setCurrent(parser.value(folder)))
        return usage(parser, QStringLiteral("cannot work in '%1'").arg(parser.value(folder)));

    return runScriptCommand(outputFile.toStdString(), std::cerr);
}
