#pragma once

#include <cstddef>

// Where a file's lines end, as the script reader ends them: at each CR, one LF right after it
// belonging to the line end; a lone LF is an ordinary character of its line.

// The first CR in [begin, end), or null.
const char* memoNextCr(const char* begin, const char* end);
std::size_t memoCountLineEnds(const char* begin, const char* end);
// Where the next line starts after the CR at `cr`.
const char* memoAfterLineEnd(const char* cr, const char* end);
// Where the bytes after the last line end start.
const char* memoLastPiece(const char* begin, const char* end);
