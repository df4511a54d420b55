#include "MemoWords.h"

#include <algorithm>

namespace {

// How much of a row is read at a time while a run goes on.
constexpr qsizetype Block = 65536;

MemoCharacterKind kindByProperties(char32_t character)
{
    if (character == U'_' || QChar::isLetterOrNumber(character) || QChar::isMark(character))
        return MemoCharacterKind::Word;
    if (QChar::isSpace(character))
        return MemoCharacterKind::Blank;
    return MemoCharacterKind::Other;
}

// The same rule, looked up for the first 256 characters: a word of millions of letters is scanned
// character by character, and Windows-1252 text is almost all in this range.
struct FirstKinds
{
    MemoCharacterKind kinds[256];
    FirstKinds()
    {
        for (char32_t c = 0; c < 256; ++c)
            kinds[c] = kindByProperties(c);
    }
};
const FirstKinds firstKinds;

inline MemoCharacterKind kindOf(char32_t character)
{
    return character < 256 ? firstKinds.kinds[character] : kindByProperties(character);
}

const auto isWord = [](MemoCharacterKind kind) { return kind == MemoCharacterKind::Word; };
const auto isNotWord = [](MemoCharacterKind kind) { return kind != MemoCharacterKind::Word; };
const auto isBlank = [](MemoCharacterKind kind) { return kind == MemoCharacterKind::Blank; };

// The character that starts at `at` and how many units it takes.
char32_t characterAt(const QString& text, qsizetype at, qsizetype* units)
{
    const QChar unit = text.at(at);
    if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(unit, text.at(at + 1));
    }
    *units = 1;
    return unit.unicode();
}

// The character that ends at `at` and how many units it takes.
char32_t characterBefore(const QString& text, qsizetype at, qsizetype* units)
{
    const QChar unit = text.at(at - 1);
    if (unit.isLowSurrogate() && at >= 2 && text.at(at - 2).isHighSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(text.at(at - 2), unit);
    }
    *units = 1;
    return unit.unicode();
}

// Where the run of characters that pass `test` from the column on ends. Blocks end where the
// document's clamping puts them, never between the halves of a pair.
template <class KindTest>
qsizetype runEnd(const MemoDocument& document, MemoPosition at, KindTest test)
{
    const qsizetype length = document.rowLength(at.row);
    qsizetype column = at.column;
    while (column < length) {
        qsizetype end = document.clamped({at.row, column + Block}).column;
        if (end <= column)
            end = std::min(length, column + 2);
        const QString text = document.rowText(at.row, column, end - column);
        for (qsizetype i = 0, units = 0; i < text.size(); i += units)
            if (!test(kindOf(characterAt(text, i, &units))))
                return column + i;
        column = end;
    }
    return length;
}

// Where the run of characters that pass `test` up to the column starts.
template <class KindTest>
qsizetype runStart(const MemoDocument& document, MemoPosition at, KindTest test)
{
    qsizetype column = at.column;
    while (column > 0) {
        const qsizetype start =
            document.clamped({at.row, std::max<qsizetype>(0, column - Block)}).column;
        const QString text = document.rowText(at.row, start, column - start);
        for (qsizetype i = text.size(), units = 0; i > 0; i -= units)
            if (!test(kindOf(characterBefore(text, i, &units))))
                return start + i;
        column = start;
    }
    return 0;
}

// The kind of the character at the position, which is before its row's end.
MemoCharacterKind kindAt(const MemoDocument& document, MemoPosition at)
{
    const QString text = document.rowText(at.row, at.column, 2);
    qsizetype units = 0;
    return memoCharacterKind(characterAt(text, 0, &units));
}

MemoCharacterKind kindBefore(const MemoDocument& document, MemoPosition at)
{
    const qsizetype start = std::max<qsizetype>(0, at.column - 2);
    const QString text = document.rowText(at.row, start, at.column - start);
    qsizetype units = 0;
    return memoCharacterKind(characterBefore(text, text.size(), &units));
}

} // namespace

MemoCharacterKind memoCharacterKind(char32_t character)
{
    return kindOf(character);
}

MemoColumns memoUnitAt(const MemoDocument& document, MemoPosition position)
{
    position = document.clamped(position);
    if (position.column >= document.rowLength(position.row))
        return {position.column, position.column};
    const MemoCharacterKind kind = kindAt(document, position);
    if (kind == MemoCharacterKind::Other) {
        qsizetype units = 0;
        characterAt(document.rowText(position.row, position.column, 2), 0, &units);
        return {position.column, position.column + units};
    }
    if (kind == MemoCharacterKind::Word)
        return {runStart(document, position, isWord), runEnd(document, position, isWord)};
    return {runStart(document, position, isBlank), runEnd(document, position, isBlank)};
}

MemoColumns memoWordAt(const MemoDocument& document, MemoPosition position)
{
    position = document.clamped(position);
    const bool inWord = position.column < document.rowLength(position.row) &&
                        kindAt(document, position) == MemoCharacterKind::Word;
    const bool afterWord =
        position.column > 0 && kindBefore(document, position) == MemoCharacterKind::Word;
    if (inWord || afterWord)
        return {runStart(document, position, isWord), runEnd(document, position, isWord)};
    return memoUnitAt(document, position);
}

qsizetype memoNextWordColumn(const MemoDocument& document, MemoPosition position)
{
    position.column = runEnd(document, document.clamped(position), isWord);
    return runEnd(document, position, isNotWord);
}

qsizetype memoPreviousWordColumn(const MemoDocument& document, MemoPosition position)
{
    position.column = runStart(document, document.clamped(position), isNotWord);
    return runStart(document, position, isWord);
}
