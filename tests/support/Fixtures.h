#pragma once

#include "core/Bytes.h"

#include <cstdint>
#include <vector>

// Byte-exact building blocks for the files the program reads and writes.
namespace fixture {

// Each line followed by CR LF, as the program writes text files.
Bytes crlf(const std::vector<Bytes>& lines);

// One 16-byte skills record. The values go in unchanged, so a test can also build records the
// program never writes (a flag byte of 2, 300 in bytes 4 to 7, junk in the padding).
Bytes skillRecord(std::uint8_t iniFlag, std::uint32_t iniSkill, std::uint8_t maxFlag,
                  std::int32_t maxSkill, std::uint8_t padding = 0);

// A byte string from its values, for fixtures that are easiest read as numbers.
Bytes bytes(std::initializer_list<int> values);

} // namespace fixture
