/*
 * Builds the exact bytes of text files, skills records and odd byte strings for tests, one byte at
 * a time, so the result does not depend on the machine's byte order.
 */
#include "Fixtures.h"

namespace fixture {

Bytes crlf(const std::vector<Bytes>& lines)
{
    Bytes text;
    for (const Bytes& line : lines)
        text += line + "\r\n";
    return text;
}

namespace {

// Lowest byte first: 300 (0x12C) gives 2C 01 00 00, and -1000, cast to unsigned by the caller,
// gives 18 FC FF FF.
void putLittleEndian(Bytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

Bytes skillRecord(std::uint8_t iniFlag, std::uint32_t iniSkill, std::uint8_t maxFlag,
                  std::int32_t maxSkill, std::uint8_t padding)
{
    Bytes record;
    record.push_back(static_cast<char>(iniFlag));
    record.append(3, static_cast<char>(padding));
    putLittleEndian(record, iniSkill);
    record.push_back(static_cast<char>(maxFlag));
    record.append(3, static_cast<char>(padding));
    putLittleEndian(record, static_cast<std::uint32_t>(maxSkill));
    return record;
}

Bytes bytes(std::initializer_list<int> values)
{
    Bytes out;
    for (int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

} // namespace fixture
