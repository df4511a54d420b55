/*
 * Keeps names sorted by ClassNameLess together with one selected index. Each change of the entries
 * shifts that index to follow its entry, then raises the revision; select leaves the revision
 * alone.
 */
#include "ClassList.h"

#include "ClassNameOrder.h"

#include <algorithm>
#include <stdexcept>

void ClassList::select(int index)
{
    if (index < -1 || index >= count())
        throw std::out_of_range("class list index");
    selected_ = index;
}

int ClassList::insertSorted(const Bytes& name)
{
    const auto place = std::upper_bound(names_.begin(), names_.end(), name, ClassNameLess());
    // Taken before the insert, which may invalidate the iterator.
    const int index = static_cast<int>(place - names_.begin());
    names_.insert(place, name);
    // With entry 2 selected, a new name at 2 pushes it to 3. No selection, -1, is below every
    // index and stays.
    if (selected_ >= index)
        ++selected_;
    ++revision_;
    return index;
}

void ClassList::insertAllSorted(std::vector<Bytes> names)
{
    if (names.empty())
        return;
    const std::size_t selectedAt = static_cast<std::size_t>(selected_);
    // A stable sort of the old entries followed by the new ones puts each new name after every
    // equal name, as inserting them one by one would.
    std::vector<std::pair<Bytes, bool>> merged;
    merged.reserve(names_.size() + names.size());
    // The flag travels with its name through the sort, since equal names could not tell which one
    // was selected.
    for (std::size_t i = 0; i < names_.size(); ++i)
        merged.emplace_back(std::move(names_[i]), hasSelection() && i == selectedAt);
    for (Bytes& name : names)
        merged.emplace_back(std::move(name), false);
    std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) {
        return ClassNameLess()(a.first, b.first);
    });
    names_.clear();
    selected_ = -1;
    for (auto& [name, wasSelected] : merged) {
        if (wasSelected)
            selected_ = static_cast<int>(names_.size());
        names_.push_back(std::move(name));
    }
    ++revision_;
}

void ClassList::removeAt(int index)
{
    if (index < 0 || index >= count())
        throw std::out_of_range("class list index");
    names_.erase(names_.begin() + index);
    // With entry 3 selected, removing entry 1 moves the selection to 2.
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    ++revision_;
}
