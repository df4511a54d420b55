#pragma once

#include <QStringList>

// The last few folders the window worked in, newest first, kept in the program's settings
// (under the XDG config folder), so that File › Open Recent outlives the run.
namespace recentfolders {

inline constexpr int Kept = 6;

QStringList load();
// Puts `folder` (an absolute path) first; an older mention of it goes.
void add(const QString& folder);
void clear();

} // namespace recentfolders
