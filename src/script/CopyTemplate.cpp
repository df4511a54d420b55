#include "CopyTemplate.h"

#include "PlaceholderExpansion.h"
#include "ScriptText.h"
#include "StreamedLine.h"
#include "core/TextReader.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// A per-skill template larger than this is kept as its bytes and its lines found anew for each
// entry: split lines cost far more memory than their bytes when they are short or full of
// placeholders, which a template of usual size can afford and a huge one cannot.
constexpr std::int64_t SplitTemplateLimit = 1 << 20;

// The lines of a template read once, for repeating: each line followed by a CR, so that a line's
// end is found with one search. Its size is at most the file's and one byte.
class HeldTemplate
{
public:
    HeldTemplate(TextReader& reader, std::int64_t fileSize)
    {
        if (static_cast<std::uint64_t>(fileSize) >= text_.max_size())
            throw std::bad_alloc(); // no string can be that large: memory we do not have
        text_.reserve(static_cast<std::size_t>(fileSize) + 1);
        while (!reader.eof()) {
            TextReader::LinePiece piece;
            do {
                piece = reader.readLinePiece();
                text_.append(piece.bytes);
            } while (!piece.last);
            text_ += '\r';
        }
    }

    template <typename EachLine> void forEachLine(EachLine eachLine) const
    {
        const char* at = text_.data();
        const char* end = at + text_.size();
        while (at < end) {
            const char* cr = static_cast<const char*>(std::memchr(at, '\r', end - at));
            eachLine(BytesView(at, static_cast<std::size_t>(cr - at)));
            at = cr + 1;
        }
    }

private:
    Bytes text_;
};

void writeLine(ScriptText& text, const ExpandableLine& line, const PlaceholderSource& source)
{
    const std::size_t room = line.roomFor(source);
    if (text.fits(room))
        line.appendTo(text.gathered(), source, room);
    else
        line.appendPiecesTo(text, source);
    text.endLine();
}

void repeatSplitLines(TextReader& reader, ScriptText& text, const SkillTableType& table,
                      SkillSelector selector, RecSkillType& currentSkill,
                      const PlaceholderSource& source)
{
    std::vector<ExpandableLine> lines;
    lines.reserve(8);
    while (!reader.eof())
        lines.emplace_back(reader.readLine());
    reader.close();
    for (int k = 1; k <= SkillCount; ++k) {
        if (!isSelected(table[k], selector))
            continue;
        currentSkill = table[k];
        for (const ExpandableLine& line : lines)
            writeLine(text, line, source);
    }
}

void repeatHeldLines(TextReader& reader, std::int64_t fileSize, ScriptText& text,
                     const SkillTableType& table, SkillSelector selector,
                     RecSkillType& currentSkill, const PlaceholderSource& source)
{
    const HeldTemplate held(reader, fileSize);
    reader.close();
    for (int k = 1; k <= SkillCount; ++k) {
        if (!isSelected(table[k], selector))
            continue;
        currentSkill = table[k];
        held.forEachLine([&](BytesView line) {
            appendExpansion(text, line, source);
            text.endLine();
        });
    }
}

} // namespace

void copyTemplate(const std::string& templateFile, OutputSink& out,
                  const RecClassGeneralType& classGeneral, const RecSkillType& currentSkill)
{
    const PlaceholderSource source{classGeneral, currentSkill};
    ScriptText text(out);
    StreamedLine line(text, source);
    TextReader reader = TextReader::open(templateFile);
    while (!reader.eof()) {
        TextReader::LinePiece piece;
        do {
            piece = reader.readLinePiece();
            line.add(piece.bytes, piece.last);
        } while (!piece.last);
        text.endLine();
    }
    reader.close();
}

void copyTemplatePerSkill(const std::string& templateFile, OutputSink& out,
                          const SkillTableType& table, SkillSelector selector,
                          const RecClassGeneralType& classGeneral, RecSkillType& currentSkill)
{
    TextReader reader = TextReader::open(templateFile);
    const std::int64_t fileSize = reader.size();
    const PlaceholderSource source{classGeneral, currentSkill};
    ScriptText text(out);
    if (fileSize > SplitTemplateLimit)
        repeatHeldLines(reader, fileSize, text, table, selector, currentSkill, source);
    else
        repeatSplitLines(reader, text, table, selector, currentSkill, source);
}
