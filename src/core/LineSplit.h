#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelvaret {

// The fastest walk over the lines of a text, for the data file's split: the
// same lines as LineReader (a line ends at CR LF, at LF or at a lone CR; a
// last line without a line end counts), found a block of 64 bytes at a time,
// with the walk's state kept in the caller's loop rather than in an object.

namespace line_split {

// Bit i of cr (of lf) set where bytes[i] is a CR (an LF), for count bytes
// (at most 64).
struct BreakBits {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
};

[[gnu::always_inline]] inline BreakBits breakBits(const char* bytes, std::size_t count) {
    BreakBits bits;
#if defined(__SSE2__)
    if (count == 64) {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const auto load = [bytes](std::size_t part) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        };
        const auto bitsOf = [](__m128i chunk, __m128i wanted, int part) {
            return std::uint64_t{
                       static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)))}
                   << (16 * part);
        };
        const __m128i c0 = load(0), c1 = load(1), c2 = load(2), c3 = load(3);
        bits.cr = bitsOf(c0, cr, 0) | bitsOf(c1, cr, 1) | bitsOf(c2, cr, 2) | bitsOf(c3, cr, 3);
        bits.lf = bitsOf(c0, lf, 0) | bitsOf(c1, lf, 1) | bitsOf(c2, lf, 2) | bitsOf(c3, lf, 3);
        return bits;
    }
#endif
    for (std::size_t i = 0; i < count; ++i) {
        bits.cr |= std::uint64_t{bytes[i] == '\r'} << i;
        bits.lf |= std::uint64_t{bytes[i] == '\n'} << i;
    }
    return bits;
}

}  // namespace line_split

// Calls line(start, size) for each line of text in order, start being the
// line's offset in text and size its length without the line end.
template <typename LineVisitor>
inline void forEachLine(std::string_view text, LineVisitor&& line) {
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::size_t lineStart = 0;
    std::uint64_t crBefore = 0;  // bit 0: the byte before this block is a CR
    for (std::size_t block = 0; block < size; block += 64) {
        const std::size_t count = std::min<std::size_t>(64, size - block);
        const line_split::BreakBits bits = line_split::breakBits(bytes + block, count);
        // A CR ends a line unless an LF follows it; then the LF ends it.
        std::uint64_t lfNext = bits.lf >> 1;
        if (count == 64 && block + 64 < size && bytes[block + 64] == '\n') lfNext |= 1ULL << 63;
        std::uint64_t ends = bits.lf | (bits.cr & ~lfNext);
        const std::uint64_t lfAfterCr = bits.lf & ((bits.cr << 1) | crBefore);
        crBefore = bits.cr >> 63;
        while (ends != 0) {
            const int bit = std::countr_zero(ends);
            ends &= ends - 1;
            const std::size_t end = block + static_cast<std::size_t>(bit);
            const std::size_t contentEnd = end - ((lfAfterCr >> bit) & 1);
            line(lineStart, contentEnd - lineStart);
            lineStart = end + 1;
        }
    }
    if (lineStart < size) line(lineStart, size - lineStart);
}

}  // namespace zelvaret
