/*
 * Streams template findings as text lines or as one JSON array, holding none of them back. The
 * constructor opens the array, each write puts its own separator in front of its object, and
 * finish closes it, so finish must be called once, after the last write. Two flags carry over
 * between writes: one picks the separator, the other tells the caller whether a warning was seen.
 */
#include "FindingOutput.h"

#include "ShownName.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <ostream>

namespace {

QJsonObject jsonOf(const std::string& file, const TemplateFinding& finding)
{
    QJsonObject object;
    // A name that is not UTF-8 still gives valid JSON; its bad bytes become U+FFFD.
    object.insert(QStringLiteral("file"), QString::fromStdString(file));
    object.insert(QStringLiteral("line"), finding.line);
    object.insert(QStringLiteral("column"), finding.column);
    object.insert(QStringLiteral("length"), finding.length);
    object.insert(QStringLiteral("level"), QString::fromLatin1(findingLevelName(finding.level)));
    object.insert(QStringLiteral("code"), QString::fromLatin1(finding.code));
    object.insert(QStringLiteral("message"), QString::fromStdString(finding.message));
    return object;
}

} // namespace

FindingOutput::FindingOutput(Format format, std::ostream& out) : format_(format), out_(out)
{
    if (format_ == Format::Json)
        out_ << '[';
}

void FindingOutput::write(const std::string& file, const TemplateFinding& finding)
{
    anyWarning_ = anyWarning_ || finding.level == FindingLevel::Warning;
    if (format_ == Format::Json)
        writeJson(file, finding);
    else
        writeLine(file, finding);
    // Set after the object is written, since writeJson reads it to tell the first object from
    // later ones.
    anyWritten_ = true;
}

void FindingOutput::writeLine(const std::string& file, const TemplateFinding& finding)
{
    out_ << shownName(file) << ':' << finding.line << ':' << finding.column << ": "
         << findingLevelName(finding.level) << ": " << finding.message << '\n';
}

void FindingOutput::writeJson(const std::string& file, const TemplateFinding& finding)
{
    const QByteArray object = QJsonDocument(jsonOf(file, finding)).toJson(QJsonDocument::Compact);
    // The comma leads because no write knows whether another follows; with no finding at all the
    // array is just the two brackets on separate lines.
    out_ << (anyWritten_ ? ",\n" : "\n") << object.toStdString();
}

void FindingOutput::finish()
{
    if (format_ == Format::Json)
        out_ << "\n]\n";
}
