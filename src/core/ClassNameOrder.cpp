#include "ClassNameOrder.h"

#include <array>

// The order, in three levels; a later level decides only when every earlier one ties.
//
// 1. Letters. Each byte of a name becomes one or two key units, and the keys are compared unit
//    by unit, a key that ends first coming first:
//    - an ASCII byte is its own unit, with A to Z folded to a to z, so names of ASCII characters
//      order exactly as their case-folded bytes (stored lists rely on this);
//    - every other Windows-1252 letter is its base letter: "É" is "e", "Ñ" is "n", "Æ" is "ae",
//      "Œ" is "oe", "ß" is "ss", "Ð" is "d", "Þ" is "th", "ª" is "a", "º" is "o";
//    - every other byte ("€", "–", "×", "µ", the unused codes) is its own unit by its byte
//      value, which puts it after all of ASCII.
// 2. Accents. At the first key unit where one name has a plain letter and the other a folded
//    one, the plain one comes first: "Eb" < "Éb" < "Ec".
// 3. Bytes. Plain byte order, so only identical names are equal: "Mage" < "mage".
//
// Nothing here asks the locale: a collator or std::tolower gives another order under Danish
// ("aa" after "z"), Czech ("ch" after "h") or Turkish ("I" and "i" are different letters), and
// mixing them with plain byte folding is not even a consistent order there. The class box's
// order, and with it the script's class order, would then depend on the machine.

namespace {

struct Weight
{
    unsigned char units[2];
    unsigned char count;
    bool folded; // a letter replaced by its base letter
};

struct FoldedLetters
{
    unsigned char first;
    unsigned char last;
    const char* base;
};

// The letters of Windows-1252 outside ASCII, by byte ranges of the same base letter.
constexpr FoldedLetters Letters[] = {
    {0x83, 0x83, "f"},  {0x8A, 0x8A, "s"},  {0x8C, 0x8C, "oe"}, {0x8E, 0x8E, "z"},
    {0x9A, 0x9A, "s"},  {0x9C, 0x9C, "oe"}, {0x9E, 0x9E, "z"},  {0x9F, 0x9F, "y"},
    {0xAA, 0xAA, "a"},  {0xBA, 0xBA, "o"},  {0xC0, 0xC5, "a"},  {0xC6, 0xC6, "ae"},
    {0xC7, 0xC7, "c"},  {0xC8, 0xCB, "e"},  {0xCC, 0xCF, "i"},  {0xD0, 0xD0, "d"},
    {0xD1, 0xD1, "n"},  {0xD2, 0xD6, "o"},  {0xD8, 0xD8, "o"},  {0xD9, 0xDC, "u"},
    {0xDD, 0xDD, "y"},  {0xDE, 0xDE, "th"}, {0xDF, 0xDF, "ss"}, {0xE0, 0xE5, "a"},
    {0xE6, 0xE6, "ae"}, {0xE7, 0xE7, "c"},  {0xE8, 0xEB, "e"},  {0xEC, 0xEF, "i"},
    {0xF0, 0xF0, "d"},  {0xF1, 0xF1, "n"},  {0xF2, 0xF6, "o"},  {0xF8, 0xF8, "o"},
    {0xF9, 0xFC, "u"},  {0xFD, 0xFD, "y"},  {0xFE, 0xFE, "th"}, {0xFF, 0xFF, "y"},
};

constexpr std::array<Weight, 256> makeWeights()
{
    std::array<Weight, 256> weights{};
    for (int byte = 0; byte < 256; ++byte) {
        const bool upper = byte >= 'A' && byte <= 'Z';
        const auto unit = static_cast<unsigned char>(upper ? byte - 'A' + 'a' : byte);
        weights[static_cast<std::size_t>(byte)] = {{unit, 0}, 1, false};
    }
    for (const FoldedLetters& letters : Letters) {
        const bool twoUnits = letters.base[1] != '\0';
        const Weight folded{{static_cast<unsigned char>(letters.base[0]),
                             static_cast<unsigned char>(letters.base[1])},
                            static_cast<unsigned char>(twoUnits ? 2 : 1),
                            true};
        for (int byte = letters.first; byte <= letters.last; ++byte)
            weights[static_cast<std::size_t>(byte)] = folded;
    }
    return weights;
}

constexpr std::array<Weight, 256> Weights = makeWeights();

// Walks the key units of one name without building the key.
class KeyUnits
{
public:
    explicit KeyUnits(BytesView name) : name_(name) {}

    bool next(unsigned char* unit, bool* folded)
    {
        if (byte_ == name_.size())
            return false;
        const Weight& weight = Weights[static_cast<unsigned char>(name_[byte_])];
        *unit = weight.units[unitInByte_];
        *folded = weight.folded;
        if (++unitInByte_ == weight.count) {
            unitInByte_ = 0;
            ++byte_;
        }
        return true;
    }

private:
    BytesView name_;
    std::size_t byte_ = 0;
    unsigned char unitInByte_ = 0;
};

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

int compareClassNames(BytesView a, BytesView b)
{
    KeyUnits unitsA(a);
    KeyUnits unitsB(b);
    int accents = 0;
    for (;;) {
        unsigned char unitA = 0;
        unsigned char unitB = 0;
        bool foldedA = false;
        bool foldedB = false;
        const bool moreA = unitsA.next(&unitA, &foldedA);
        const bool moreB = unitsB.next(&unitB, &foldedB);
        if (!moreA || !moreB) {
            if (moreA != moreB)
                return moreA ? 1 : -1;
            break;
        }
        if (unitA != unitB)
            return unitA < unitB ? -1 : 1;
        if (accents == 0 && foldedA != foldedB)
            accents = foldedA ? 1 : -1;
    }
    if (accents != 0)
        return accents;
    // The standard's character traits compare chars as unsigned: plain byte order.
    return sign(a.compare(b));
}
