#pragma once

#include <QByteArrayList>

// The last few folders the window worked in, newest first, kept in the program's settings
// (under the XDG config folder), so that File › Open Recent outlives the run. A folder is its
// path's bytes, as the system names it: a name that is no UTF-8 (a byte 0xE9 from a Latin-1
// system) comes back as it went in.
namespace recentfolders {

inline constexpr int Kept = 6;

QByteArrayList load();
// Puts `folder` (an absolute path) first; an older mention of it goes.
void add(const QByteArray& folder);
void remove(const QByteArray& folder);
void clear();

} // namespace recentfolders
