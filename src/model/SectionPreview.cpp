#include "SectionPreview.h"

#include "NobodyAtTheKeyboard.h"
#include "core/TextReader.h"
#include "script/Placeholder.h"

namespace {

// The run opens each template of a section for every class; one that cannot be read stops it.
void requireReadable(const TemplateSet& set)
{
    // Opened and closed at once: only the error thrown for an unreadable template matters here,
    // not its lines.
    for (const char* file : set.files)
        TextReader::open(file).close();
}

// Appends lines while `room` lasts, counting them off it.
void appendLines(Bytes& out, const std::vector<Bytes>& lines, const PlaceholderSource& source,
                 std::size_t& room)
{
    for (std::size_t i = 0; i < lines.size() && room > 0; ++i, --room) {
        appendExpandedLine(out, lines[i], source);
        out += "\r\n";
    }
}

} // namespace

SectionPreview::SectionPreview(TemplateSetIndex set)
    : set_(set), nobody_(std::make_unique<NobodyAtTheKeyboard>())
{
}

SectionPreview::~SectionPreview() = default;

void SectionPreview::readClassList()
{
    chosen_ = false;
    names_.clear();
    run_ = std::make_unique<ClassEditor>(params_, *nobody_);
    run_->startUp();
    names_ = run_->classList().names();
}

void SectionPreview::chooseClass(int index)
{
    readClassList(); // a fresh run: the records as the program starts
    // Earlier sections run over all classes, this one only up to the chosen class. With set_ 1,
    // index 2 and three classes, pass 0 skips classes 0, 1 and 2, then pass 1 skips 0 and 1.
    // Without classes the run opens no template, so none is checked.
    for (int pass = 0; pass < set_; ++pass) {
        const int count = static_cast<int>(names_.size());
        if (count > 0)
            requireReadable(TemplateSets[static_cast<std::size_t>(pass)]);
        for (int other = 0; other < count; ++other)
            skipClass(static_cast<TemplateSetIndex>(pass), other);
    }
    for (int other = 0; other < index; ++other)
        skipClass(set_, other);
    // The chosen class is only loaded; its selected entries are left for text() to go through.
    run_->selectAndLoad(index);
    run_->copyFieldsToRecord();
    chosen_ = true;
}

// A class's part run for its effect on the records alone: the repeated template leaves the last
// selected entry behind, whatever the templates hold.
void SectionPreview::skipClass(TemplateSetIndex pass, int index)
{
    run_->selectAndLoad(index);
    run_->copyFieldsToRecord();
    const SkillSelector selector = TemplateSets[static_cast<std::size_t>(pass)].selector;
    for (int k = 1; k <= SkillCount; ++k)
        if (isSelected(run_->skillTable()[k], selector))
            run_->currentSkill() = run_->skillTable()[k];
}

Bytes SectionPreview::text(const std::array<std::vector<Bytes>, 3>& templates,
                           std::size_t maxLines) const
{
    if (!chosen_)
        return {};
    RecSkillType current = run_->currentSkill();
    const PlaceholderSource source{run_->classRecord(), current};
    const SkillSelector selector = TemplateSets[set_].selector;
    Bytes out;
    std::size_t room = maxLines;
    appendLines(out, templates[0], source, room);
    for (int k = 1; k <= SkillCount && room > 0; ++k) {
        if (!isSelected(run_->skillTable()[k], selector))
            continue;
        current = run_->skillTable()[k];
        appendLines(out, templates[1], source, room);
    }
    appendLines(out, templates[2], source, room);
    return out;
}

std::vector<Bytes> templateLinesAsRead(std::vector<Bytes> saved)
{
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const std::size_t end = saved[i].find('\x1A');
        if (end == Bytes::npos)
            continue;
        saved[i].resize(end);
        saved.resize(saved[i].empty() ? i : i + 1);
        break;
    }
    return saved;
}
