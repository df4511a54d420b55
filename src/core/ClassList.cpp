#include "ClassList.h"

#include "Cp1252.h"

#include <QCollator>
#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

bool isAsciiLetterOrDigit(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isPlainAscii(BytesView name)
{
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return isAsciiLetterOrDigit(static_cast<unsigned char>(c)); });
}

int compareFolded(BytesView a, BytesView b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

const QCollator& collator()
{
    static const QCollator instance = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return instance;
}

} // namespace

int compareClassNames(BytesView a, BytesView b)
{
    // Names of ASCII letters and digits sort exactly case-folded; the collator decides the rest
    // the way a user of the locale expects.
    if (isPlainAscii(a) && isPlainAscii(b))
        return compareFolded(a, b);
    const int result = collator().compare(cp1252::toUnicode(a), cp1252::toUnicode(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

void ClassList::select(int index)
{
    if (index < -1 || index >= count())
        throw std::out_of_range("class list index");
    selected_ = index;
}

int ClassList::insertSorted(const Bytes& name)
{
    const auto place =
        std::upper_bound(names_.begin(), names_.end(), name, [](const Bytes& a, const Bytes& b) {
            return compareClassNames(a, b) < 0;
        });
    const int index = static_cast<int>(place - names_.begin());
    names_.insert(place, name);
    if (selected_ >= index)
        ++selected_;
    ++revision_;
    return index;
}

void ClassList::insertAllSorted(const std::vector<Bytes>& names)
{
    if (names.empty())
        return;
    const std::size_t selectedAt = static_cast<std::size_t>(selected_);
    // A stable sort of the old entries followed by the new ones puts each new name after every
    // equal name, as inserting them one by one would.
    std::vector<std::pair<Bytes, bool>> merged;
    merged.reserve(names_.size() + names.size());
    for (std::size_t i = 0; i < names_.size(); ++i)
        merged.emplace_back(std::move(names_[i]), hasSelection() && i == selectedAt);
    for (const Bytes& name : names)
        merged.emplace_back(name, false);
    std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) {
        return compareClassNames(a.first, b.first) < 0;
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
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    ++revision_;
}
