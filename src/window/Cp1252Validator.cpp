/*
 * Judges the whole text by a trial conversion and never answers Intermediate.
 */
#include "Cp1252Validator.h"

#include "core/Cp1252.h"

QValidator::State Cp1252Validator::validate(QString& input, int&) const
{
    bool lossless = true;
    cp1252::fromUnicode(input, &lossless);
    return lossless ? Acceptable : Invalid;
}
