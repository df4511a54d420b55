#include "Cp1252.h"

#include <cstdint>
#include <cstring>

namespace cp1252 {
namespace {

// Unicode code points of bytes 0x80 to 0x9F; the rest of the byte range is Latin-1.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t codePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return HighControls[byte - 0x80];
    return byte;
}

// Leaves *byte untouched on failure, so callers must test the result. Units 0x80 to 0x9F skip the
// direct range and go through the table: 0x81 is found there and held, while 0x80 is not, since
// that byte stands for 0x20AC.
bool byteFor(char16_t unit, unsigned char* byte)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        *byte = static_cast<unsigned char>(unit);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (HighControls[i] == unit) {
            *byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Where the first eight bytes holding one of 0x80 to 0x9F start (the size when none does), eight
// bytes a step: most text has none of them, and the byte-by-byte fix-up then has nothing to do.
std::size_t firstHighControlBlock(BytesView bytes)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        // A byte whose top three bits are 100 becomes zero, and the zero-byte test finds it.
        const std::uint64_t marked = (word & 0xE0E0E0E0E0E0E0E0u) ^ Highs;
        if (((marked - Ones) & ~marked & Highs) != 0)
            return at;
    }
    return at;
}

} // namespace

bool canHold(char16_t unit)
{
    unsigned char byte = 0;
    return byteFor(unit, &byte);
}

QString toUnicode(BytesView bytes)
{
    // Qt widens Latin-1 many bytes a step; only bytes 0x80 to 0x9F differ from it.
    QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const auto* byte = reinterpret_cast<const unsigned char*>(bytes.data());
    QChar* out = nullptr;
    for (std::size_t i = firstHighControlBlock(bytes); i < bytes.size(); ++i) {
        if (byte[i] - 0x80u < 0x20u) {
            out = out ? out : text.data();
            out[i] = QChar(codePoint(byte[i]));
        }
    }
    return text;
}

Bytes fromUnicode(const QString& text, bool* lossless)
{
    Bytes bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    bool allHeld = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        unsigned char byte = '?';
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the code page, reported once
        if (!byteFor(unit, &byte)) {
            byte = '?';
            allHeld = false;
        }
        bytes.push_back(static_cast<char>(byte));
    }
    if (lossless)
        *lossless = allHeld;
    return bytes;
}

std::string toUtf8(BytesView bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        const char16_t unit = codePoint(byte);
        if (unit < 0x80) {
            utf8.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            // Three bytes are enough, as no table entry exceeds 0xFFFF: byte 0x80 is 0x20AC and
            // becomes E2 82 AC.
            utf8.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return utf8;
}

} // namespace cp1252
