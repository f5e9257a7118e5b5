#include "view3d/OverlayRows.h"

#include "core/PictureRecord.h"

#include <bit>
#include <cstring>

namespace {

// Eight pixels in one vector register (the compilers' vector extension: SSE2 on x86-64), and the
// same register as two words.
using Pixels8 = u16 __attribute__((vector_size(16)));
using Words2 = u64 __attribute__((vector_size(16)));

static_assert(std::endian::native == std::endian::little, "eight texels are read as one word");

constexpr u64 kEveryByte = 0x0101010101010101ull;

// The eight texels of the next eight pixels as one word, the first pixel's in the low byte: one
// load tests them all at once and gives every index.
template <bool Mirrored>
u64 EightTexels(const u8* texel) {
    u64 v;
    if constexpr (Mirrored) {
        std::memcpy(&v, texel - 7, sizeof v);
        return __builtin_bswap64(v);
    } else {
        std::memcpy(&v, texel, sizeof v);
        return v;
    }
}

// Four texels' colours, the first in the low bits.
[[gnu::always_inline]] inline u64 FourColours(const u16 colours[256], u64 texels) {
    return u64{colours[texels & 0xFF]} | u64{colours[(texels >> 8) & 0xFF]} << 16 |
           u64{colours[(texels >> 16) & 0xFF]} << 32 | u64{colours[(texels >> 24) & 0xFF]} << 48;
}

// Eight texels onto neighbouring pixels: the colours gathered into a register and merged with the
// pixels under them, the see-through ones keeping theirs. The hand's outline crosses most rows
// several times, where a branch per texel would often be mispredicted.
void MergeEight(const u16 colours[256], u64 texels, u16* to) {
    // Built in registers: halves stored and loaded whole would wait for the stores each time.
    const Pixels8 c =
        reinterpret_cast<Pixels8>(Words2{FourColours(colours, texels), FourColours(colours, texels >> 32)});
    Pixels8 under;
    std::memcpy(&under, to, sizeof under);
    const Pixels8 clear = c == kTransparentPixel;
    under = (under & clear) | (c & ~clear);
    std::memcpy(to, &under, sizeof under);
}

template <bool Mirrored>
void Row(const u16 colours[256], i32 clearIndex, const u8* texel, u16* to, i64 step, i32 n) {
    constexpr i32 advance = Mirrored ? -1 : 1;
    // Most of a hand's rectangle is see-through, in long stretches of one index: eight texels of it
    // are passed over with one test of a word; the others are drawn eight at a time.
    const bool anyClear = clearIndex >= 0 && clearIndex < 256;
    const u64 clear = anyClear ? static_cast<u64>(clearIndex) * kEveryByte : 0;
    i32 k = 0;
    for (; k + 8 <= n; k += 8, texel += 8 * advance, to += 8 * step) {
        const u64 texels = EightTexels<Mirrored>(texel);
        if (anyClear && texels == clear) continue;
        if (step == 1)
            MergeEight(colours, texels, to);
        else
            BlitOverlayRowPlain(colours, texel, advance, to, step, 8);
    }
    BlitOverlayRowPlain(colours, texel, advance, to, step, n - k);
}

}  // namespace

void BlitOverlayRowPlain(const u16 colours[256], const u8* texel, i32 advance, u16* to, i64 step, i32 n) {
    for (; n > 0; --n, texel += advance, to += step)
        if (const u16 colour = colours[*texel]; colour != kTransparentPixel) *to = colour;
}

void BlitOverlayRow(const u16 colours[256], i32 clearIndex, const u8* texel, i32 advance, u16* to, i64 step,
                    i32 n) {
    if (advance < 0)
        Row<true>(colours, clearIndex, texel, to, step, n);
    else
        Row<false>(colours, clearIndex, texel, to, step, n);
}
