/*
 * Holds one edited row either as a single string or as a list of pieces, and moves between the two
 * forms as the row's length changes. Edits in pieces cut the list with splitAt, drop what lies
 * between the cuts and add text with insertPiece; reading walks the list and copies out only the
 * part asked for. While pieces_ is set flat_ stays empty, and pieces_->size must equal the sum of
 * the piece lengths.
 */
#include "MemoRowText.h"

#include "MemoText.h"

#include <algorithm>
#include <utility>

MemoRowText::MemoRowText(QString text) : flat_(std::move(text)) {}

MemoRowText::~MemoRowText() = default;
MemoRowText::MemoRowText(MemoRowText&&) noexcept = default;
MemoRowText& MemoRowText::operator=(MemoRowText&&) noexcept = default;

// Copies the list but not the characters: Qt strings share their data until one is changed.
// insertPiece sees the sharing and leaves such a string alone.
MemoRowText::MemoRowText(const MemoRowText& other)
    : flat_(other.flat_),
      pieces_(other.pieces_ ? std::make_unique<Pieces>(*other.pieces_) : nullptr)
{
}

MemoRowText& MemoRowText::operator=(const MemoRowText& other)
{
    if (this != &other)
        *this = MemoRowText(other);
    return *this;
}

MemoRowText MemoRowText::ofBytes(std::int64_t start, std::int64_t length)
{
    MemoRowText row;
    row.toPieces();
    // The null text marks the piece as bytes. With no bytes there is no piece, so the list holds
    // none of length zero.
    if (length > 0)
        row.pieces_->list.push_back(Piece{QString(), start, length});
    row.pieces_->size = static_cast<qsizetype>(length);
    return row;
}

qsizetype MemoRowText::size() const
{
    return pieces_ ? pieces_->size : flat_.size();
}

std::size_t MemoRowText::pieceCount() const
{
    return pieces_ ? pieces_->list.size() : 1;
}

void MemoRowText::appendPart(const char* store, const Piece& piece, qsizetype from, qsizetype count,
                             QString& out)
{
    if (piece.isBytes())
        out +=
            memoRowOfLine(BytesView(store + piece.start + from, static_cast<std::size_t>(count)));
    else
        out += QStringView(piece.text).mid(piece.start + from, count);
}

QString MemoRowText::mid(const char* store, qsizetype column, qsizetype count) const
{
    if (!pieces_)
        return flat_.mid(column, count);
    QString out;
    out.reserve(count);
    const qsizetype end = column + count;
    qsizetype at = 0;
    for (const Piece& piece : pieces_->list) {
        if (at >= end)
            break;
        const qsizetype pieceEnd = at + piece.length;
        if (pieceEnd > column) {
            // With two pieces of 5 units, mid(3, 4) takes 2 units from 3 on in the first, then, as
            // from is 0 there, 2 from the start of the second.
            const qsizetype from = std::max<qsizetype>(column - at, 0);
            appendPart(store, piece, from, std::min(pieceEnd, end) - at - from, out);
        }
        at = pieceEnd;
    }
    return out;
}

MemoRowText MemoRowText::slice(const char* store, qsizetype column, qsizetype count) const
{
    if (count <= LongRow)
        return MemoRowText(mid(store, column, count));
    // Works on a copy that shares the strings. The tail goes before the front, as column + count
    // is measured from the row's start.
    MemoRowText part(*this);
    part.toPieces();
    // Split first: a split may move the pieces.
    const auto end = static_cast<std::ptrdiff_t>(part.splitAt(column + count));
    std::vector<Piece>& list = part.pieces_->list;
    list.erase(list.begin() + end, list.end());
    const auto begin = static_cast<std::ptrdiff_t>(part.splitAt(column));
    list.erase(list.begin(), list.begin() + begin);
    part.pieces_->size = count;
    return part;
}

void MemoRowText::replace(const char* store, qsizetype column, qsizetype count, QStringView text)
{
    if (!pieces_) {
        // The length after the edit decides: 4000 units less 10 plus 200 make 4190, over 4096, so
        // the row goes into pieces.
        if (flat_.size() - count + text.size() <= LongRow) {
            flat_.replace(column, count, text.data(), text.size());
            return;
        }
        toPieces();
    }
    const std::size_t first = splitAt(column);
    // This cut falls at or after the first one, so that index stays valid; with count 0 both are
    // the same and nothing is erased.
    const std::size_t last = splitAt(column + count);
    std::vector<Piece>& list = pieces_->list;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(first),
               list.begin() + static_cast<std::ptrdiff_t>(last));
    pieces_->size -= count;
    insertPiece(first, text);
    flattenIfShort(store);
}

void MemoRowText::append(QStringView text)
{
    if (!pieces_ && flat_.size() + text.size() <= LongRow) {
        flat_ += text;
        return;
    }
    toPieces();
    insertPiece(pieces_->list.size(), text);
}

void MemoRowText::append(MemoRowText other)
{
    if (!pieces_ && !other.pieces_) {
        append(QStringView(other.flat_));
        return;
    }
    toPieces();
    other.toPieces();
    // Pieces move over without their characters being copied. Byte pieces of both rows must be
    // offsets into the same store.
    std::move(other.pieces_->list.begin(), other.pieces_->list.end(),
              std::back_inserter(pieces_->list));
    pieces_->size += other.pieces_->size;
}

void MemoRowText::write(const char* store, OutputSink& out) const
{
    if (!pieces_) {
        out.write(memoLineOfRow(flat_));
        return;
    }
    // Neighbouring string pieces go out together: a character outside the first plane may have
    // its two halves in two of them.
    QString strings;
    // Has to run before each byte piece and once after the loop, or strings would go out late or
    // not at all.
    const auto writeStrings = [&] {
        if (!strings.isEmpty())
            out.write(memoLineOfRow(std::exchange(strings, QString())));
    };
    for (const Piece& piece : pieces_->list) {
        if (piece.isBytes()) {
            writeStrings();
            out.write(BytesView(store + piece.start, static_cast<std::size_t>(piece.length)));
        } else {
            strings += QStringView(piece.text).mid(piece.start, piece.length);
        }
    }
    writeStrings();
}

void MemoRowText::toPieces()
{
    if (pieces_)
        return;
    pieces_ = std::make_unique<Pieces>();
    // Read before flat_ is moved out. An empty row gets no piece, as a null string would count as
    // bytes.
    pieces_->size = flat_.size();
    if (!flat_.isEmpty())
        pieces_->list.push_back(Piece{std::move(flat_), 0, pieces_->size});
    flat_ = QString();
}

// Half the limit, so that a row about as long as it does not go in and out of pieces by turns.
void MemoRowText::flattenIfShort(const char* store)
{
    if (!pieces_ || pieces_->size > LongRow / 2)
        return;
    QString text = toString(store);
    pieces_.reset();
    flat_ = std::move(text);
}

// The index of the piece that starts at `column`, cutting the piece that holds it in two; the
// number of pieces when `column` is the end.
std::size_t MemoRowText::splitAt(qsizetype column)
{
    std::vector<Piece>& list = pieces_->list;
    qsizetype at = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (at == column)
            return i;
        Piece& piece = list[i];
        if (column < at + piece.length) {
            Piece tail = piece;
            tail.start += column - at;
            tail.length -= column - at;
            // A piece from 100 with 50 units, cut after 20, becomes 100 with 20 and 120 with 30.
            // It is shortened before the insert, which may invalidate the reference.
            piece.length = column - at;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
        at += piece.length;
    }
    return list.size();
}

// Typing grows the string piece just before, while no other piece shares its string; otherwise
// the text goes into a piece of its own.
void MemoRowText::insertPiece(std::size_t at, QStringView text)
{
    if (text.isEmpty())
        return;
    std::vector<Piece>& list = pieces_->list;
    pieces_->size += text.size();
    if (at > 0) {
        Piece& before = list[at - 1];
        if (!before.isBytes() && before.length < PieceGrowth && before.text.isDetached()) {
            // The string may still hold units the piece no longer shows: once c is deleted from
            // abc the length is 2, and without this cut a typed d would land after the c.
            before.text.truncate(before.start + before.length);
            before.text += text;
            before.length += text.size();
            return;
        }
    }
    QString fresh;
    fresh.reserve(std::max<qsizetype>(text.size(), 16));
    fresh += text;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
                Piece{std::move(fresh), 0, text.size()});
}
