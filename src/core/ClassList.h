#pragma once

#include "Bytes.h"

#include <vector>

// The class names in the order the class box shows them (ClassNameOrder.h), duplicates allowed,
// a new name placed after the names identical to it. One entry may be selected; -1 means none.
class ClassList
{
public:
    int count() const { return static_cast<int>(names_.size()); }
    const Bytes& at(int index) const { return names_.at(static_cast<size_t>(index)); }
    const std::vector<Bytes>& names() const { return names_; }

    int selectedIndex() const { return selected_; }
    bool hasSelection() const { return selected_ >= 0; }
    const Bytes& selectedName() const { return at(selected_); }
    void select(int index); // -1 clears the selection

    // Returns the new entry's index; the selection stays on the entry it was on.
    int insertSorted(const Bytes& name);
    // Adds many names at once, in the same places one insertSorted per name would give. The
    // names are moved in, never copied: an entry may be as long as its file.
    void insertAllSorted(std::vector<Bytes> names);
    // Removes an entry; a selection on it is cleared.
    void removeAt(int index);

    // Grows whenever the entries change, so a view can tell when to rebuild its list.
    unsigned revision() const { return revision_; }

private:
    std::vector<Bytes> names_;
    int selected_ = -1;
    unsigned revision_ = 0;
};
