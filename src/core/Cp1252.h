#pragma once

#include "Bytes.h"

#include <QString>

// Windows-1252 with the five unassigned bytes mapped to the C1 controls of the same value, so that
// all 256 bytes survive a round trip through Unicode.
namespace cp1252 {

QString toUnicode(BytesView bytes);

// Whether a UTF-16 unit is a character Windows-1252 holds (a surrogate never is).
bool canHold(char16_t unit);

// Characters Windows-1252 cannot hold become '?'; *lossless tells whether any did.
Bytes fromUnicode(const QString& text, bool* lossless = nullptr);

// The bytes as UTF-8, the encoding of file names on this system.
std::string toUtf8(BytesView bytes);

} // namespace cp1252
