#pragma once

#include <QByteArray>
#include <QString>

// A folder's path (its bytes, as the system names it) as the window shows it: the home folder
// as "~", each name as UTF-8 or, where it is none, as Windows-1252 (the likely source of a name
// with a byte such as 0xE9), and control characters as escapes (\n, \t, \x1b), so the text stays
// one line.
//
// `lastNames` > 0 keeps only the last so many names, after "…/": "/srv/eu-1/classes" and
// "/srv/eu-2/classes" stay apart where the folder's own name alone would not.
QString shownFolder(const QByteArray& path, int lastNames = 0);
