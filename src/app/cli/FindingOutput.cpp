/*
 * Writes check findings to a stream, either as one line of text each or as a single JSON array.
 * Both forms take the findings in the order given and leave flushing and error checks to the
 * caller.
 */
#include "FindingOutput.h"

#include "ShownName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <ostream>

namespace {

// The file name goes in without shownName, unlike in the text form. QJsonObject keeps its keys
// sorted, so the order of these inserts does not show in the output.
QJsonObject jsonOf(const FileFinding& item)
{
    const TemplateFinding& finding = item.finding;
    QJsonObject object;
    // A name that is not UTF-8 still gives valid JSON; its bad bytes become U+FFFD.
    object.insert(QStringLiteral("file"), QString::fromStdString(item.file));
    object.insert(QStringLiteral("line"), finding.line);
    object.insert(QStringLiteral("column"), finding.column);
    object.insert(QStringLiteral("length"), finding.length);
    object.insert(QStringLiteral("level"), QString::fromLatin1(findingLevelName(finding.level)));
    object.insert(QStringLiteral("code"), QString::fromLatin1(finding.code));
    object.insert(QStringLiteral("message"), QString::fromStdString(finding.message));
    return object;
}

} // namespace

void writeFindingLines(const std::vector<FileFinding>& findings, std::ostream& out)
{
    for (const FileFinding& item : findings) {
        const TemplateFinding& finding = item.finding;
        out << shownName(item.file) << ':' << finding.line << ':' << finding.column << ": "
            << findingLevelName(finding.level) << ": " << finding.message << '\n';
    }
}

void writeFindingsJson(const std::vector<FileFinding>& findings, std::ostream& out)
{
    // With no findings the array stays empty and is still written, so a reader always gets a valid
    // document.
    QJsonArray array;
    for (const FileFinding& item : findings)
        array.append(jsonOf(item));
    out << QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
}
