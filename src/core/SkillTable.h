#pragma once

#include "Bytes.h"

#include <array>
#include <cstdint>

constexpr int SkillCount = 50;

struct RecSkillType
{
    bool IniSelected = false;
    std::uint8_t IniSkill = 0; // storing a wider number keeps its low 8 bits
    bool MaxSelected = false;
    std::int32_t MaxSkill = 0;
    Bytes SkillName;
};

// Entries are numbered 1 to SkillCount, like the rows of the skill sheet.
class SkillTableType
{
public:
    RecSkillType& operator[](int k) { return entries_.at(static_cast<size_t>(k - 1)); }
    const RecSkillType& operator[](int k) const { return entries_.at(static_cast<size_t>(k - 1)); }

private:
    std::array<RecSkillType, SkillCount> entries_{};
};

void resetSkillTable(SkillTableType& table);

// The ten general fields, in the order of the lines of a class's general file.
enum GeneralField
{
    FieldClassNumber,
    FieldPlotItem,
    FieldPlotFlags,
    FieldMaxStr,
    FieldMaxInt,
    FieldMaxDex,
    FieldOther1,
    FieldOther2,
    FieldOther3,
    FieldTriggerNumber
};

constexpr int GeneralFieldCount = FieldTriggerNumber + 1;

using GeneralFields = std::array<Bytes, GeneralFieldCount>;

// A class's name and its ten general fields, all plain text.
struct RecClassGeneralType
{
    Bytes ClassName;
    GeneralFields fields;
};
