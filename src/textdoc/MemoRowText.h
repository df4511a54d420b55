#pragma once

#include "core/OutputSink.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

// The text of an edited row. A short one is one QString. A long one is kept in pieces, each a run
// of the bytes read from a file or a part of a string, so that a key typed in a row of millions
// of characters costs the pieces it touches rather than a copy of the row, and splitting or
// joining long rows shares their parts instead of copying them.
//
// Byte pieces are offsets into the rows' byte store, which every call that reads them is given.
class MemoRowText
{
public:
    // Up to this many units a row is one string; a longer one goes into pieces at its next edit.
    static constexpr qsizetype LongRow = 4096;
    // A string piece typed into grows up to this many units before a new one starts.
    static constexpr qsizetype PieceGrowth = 4096;

    MemoRowText() = default;
    MemoRowText(QString text); // implicit: a string is a row's text
    ~MemoRowText();
    MemoRowText(MemoRowText&&) noexcept;
    MemoRowText& operator=(MemoRowText&&) noexcept;
    MemoRowText(const MemoRowText& other);
    MemoRowText& operator=(const MemoRowText& other);

    // `length` bytes of the store from `start`, as one piece: the start of editing a long row.
    static MemoRowText ofBytes(std::int64_t start, std::int64_t length);

    qsizetype size() const;
    bool isInPieces() const { return pieces_ != nullptr; }
    std::size_t pieceCount() const;

    QString mid(const char* store, qsizetype column, qsizetype count) const;
    QString toString(const char* store) const { return mid(store, 0, size()); }
    // The part as a row text of its own, sharing this one's pieces where it is long.
    MemoRowText slice(const char* store, qsizetype column, qsizetype count) const;

    void replace(const char* store, qsizetype column, qsizetype count, QStringView text);
    void append(QStringView text);
    void append(MemoRowText other);

    // The row as the bytes a file holds: marks back to LFs, characters Windows-1252 cannot hold as
    // '?'; byte pieces go out as they were read.
    void write(const char* store, OutputSink& out) const;

private:
    struct Piece
    {
        QString text; // null: the piece is bytes of the store
        std::int64_t start = 0;
        std::int64_t length = 0;

        bool isBytes() const { return text.isNull(); }
    };
    struct Pieces
    {
        std::vector<Piece> list;
        qsizetype size = 0;
    };

    void toPieces();
    void flattenIfShort(const char* store);
    std::size_t splitAt(qsizetype column);
    void insertPiece(std::size_t at, QStringView text);
    static void appendPart(const char* store, const Piece& piece, qsizetype from, qsizetype count,
                           QString& out);

    QString flat_;
    std::unique_ptr<Pieces> pieces_; // null: the text is flat_
};
