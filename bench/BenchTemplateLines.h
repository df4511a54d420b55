#pragma once

// Template lines for the benchmarks, like real ones: text and placeholders, a few of them wrong.
inline const char* const BenchTemplateLines[] = {
    "[SKILLCLASS $$zek&&classnumber$$]",
    "NAME=$$zek&&classname$$ ; the class as listed",
    "STATCAP=$$zek&&maxstr$$,$$zek&&maxint$$,$$zek&&maxdex$$",
    "SKILL=$$zek&&skillname$$,$$zek&&iniskill$$,$$zek&&maxskill$$",
    "WEAPON=$$zek&&other1$$ ARMOUR=$$zek&&othre2$$",
    "    SETSKILL \"$$zek&&skillname$$\" $$zek&& iniskill$$",
    "ON=@Create // $ and && and $$ are plain text here",
    "FLAGS=$$zek&&plotflags$$ TRIGGER=$$zek&&triggernumber",
    "",
};
