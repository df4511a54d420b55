#pragma once

#include "ClassEditor.h"
#include "DialogParams.h"
#include "script/TemplateSets.h"

#include <array>
#include <memory>
#include <vector>

// One class's part of one section of the script, as "Script for all classes" would write it if
// the section's three templates held the given lines: the class list, the skill names and the
// classes come from the workspace files, read as the run reads them.
//
// What a part holds can depend on the classes and sections before it: a per-skill key outside the
// repeated template reads the entry repeated last, and a class without a skills file keeps the
// entries the previous class left. So choosing a class runs the script up to that class's part
// without writing anything; only the records the templates read are kept. Every text asked for
// afterwards starts from those records, so it can be asked for again after each keystroke.
class SectionPreview
{
public:
    explicit SectionPreview(TemplateSetIndex set);
    ~SectionPreview();

    // Reads the skill names and the class list as the run's start-up does; EInOutError when a
    // file cannot be read.
    void readClassList();
    const std::vector<Bytes>& classNames() const { return names_; }

    // Runs up to class `index` of this section's pass (an index of classNames()). EInOutError
    // when the run would stop before it: a class's general file or an earlier section's template
    // that cannot be read.
    void chooseClass(int index);
    bool hasClass() const { return chosen_; }

    // The class's part with these templates: part 1, part 2 once per selected skill entry,
    // part 3, each line expanded and ended by CR LF; only its first `maxLines` lines, for a view
    // that shows no more. A line depends on its template line alone, so the first lines need
    // only the first `maxLines` lines of each template.
    Bytes text(const std::array<std::vector<Bytes>, 3>& templates,
               std::size_t maxLines = static_cast<std::size_t>(-1)) const;

private:
    void skipClass(TemplateSetIndex pass, int index);

    TemplateSetIndex set_;
    DialogParams params_;
    std::unique_ptr<UserInterface> nobody_;
    std::unique_ptr<ClassEditor> run_;
    std::vector<Bytes> names_;
    bool chosen_ = false;
};

// The lines the script reads from a template file saved with these lines: byte 26 ends what a
// reader reads, so the part of a line before it is the last line read.
std::vector<Bytes> templateLinesAsRead(std::vector<Bytes> saved);
