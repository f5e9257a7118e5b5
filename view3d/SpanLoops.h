// What the fillers' span loops share. A span settles once what stays the same along it (the texel row
// or column that the constant coordinate selects, the fog factor, whether its stepped coordinates stay
// inside the texture), so that each pixel costs a look-up, the blend when fogged, and a store: the
// encoding is known to the compiler, the readers below keep the row or column start and the
// parity-shifted colour table of their span, and nothing is clamped or checked per pixel. A span whose
// coordinates would leave the texture, or a texture whose table does not cover its texels, takes the
// fillers' checked loops instead.
#pragma once

#include "view3d/Renderer3D.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// GetSpanAddresses and GetColumnSpanAddresses, always inline: a filler asks for one span per row or
// column, and the compiler's budget for the larger fillers left the call in.
[[gnu::always_inline]] inline void SpanAddressesOf(const CFrameTarget& t, i32 x0, i32 y0, i32 x1, i32 y1,
                                                   CSpan& span) {
    const i64 pitch = t.pitch;
    switch (t.orientation) {
    case 0: span.start = t.pixels + (pitch * y0 + x0), span.end = t.pixels + (pitch * y1 + x1); return;
    case 1: span.start = t.pixels + (y0 - pitch * x0), span.end = t.pixels + (y1 - pitch * x1); return;
    case 2: span.start = t.pixels + (pitch * x0 - y0), span.end = t.pixels + (pitch * x1 - y1); return;
    default: return;
    }
}
[[gnu::always_inline]] inline void RowSpanAddresses(const CFrameTarget& t, i32 y, i32 x0, i32 x1,
                                                    CSpan& span) {
    SpanAddressesOf(t, x0, y, x1, y, span);
}
[[gnu::always_inline]] inline void ColumnSpanAddresses(const CFrameTarget& t, i32 x, i32 y0, i32 y1,
                                                       CSpan& span) {
    SpanAddressesOf(t, x, y0, x, y1, span);
}

// A texture whose colour is read at (x, y), both inside it, the row length its width, through a
// colour table: its own, or its own blended towards the fog colour (FoggedTable). `Block` is the byte
// of encoding 0 or the block index of encodings 1 and 2 (any other encoding reads as 2, like
// TextureTexel); `Colour` the table entry of a block at (x, y).
template <int Enc>
struct TexelsAt {
    const u8* data;
    const u16* table;
    i32 width;

    TexelsAt(const CTextureDesc& t, const u16* colours, i32 /*constant*/)
        : data(t.data), table(colours), width(t.width) {}
    [[gnu::always_inline]] u32 Block(i32 x, i32 y) const {
        if constexpr (Enc == 0) {
            return data[y * width + x];
        } else {
            const i32 k = (y >> 1) * (width >> 1) + (x >> 1);
            if constexpr (Enc == 1) return data[k];
            const u8* b = data + 2 * k;  // read as one 16-bit load
            return static_cast<u32>(b[0] | (b[1] << 8));
        }
    }
    [[gnu::always_inline]] u16 Colour(u32 block, i32 x, i32 y) const {
        if constexpr (Enc == 0) return table[block];
        return table[4 * block + 2 * static_cast<u32>(y & 1) + static_cast<u32>(x & 1)];
    }
    [[gnu::always_inline]] u16 At(i32 x, i32 y) const { return Colour(Block(x, y), x, y); }
    // At for coordinates with 20 fraction bits whose texel is known to lie inside: unsigned, the
    // index needs no widening, and the block and the texel within it come from the coordinates alone.
    [[gnu::always_inline]] u16 Inside(i64 u, i64 v) const {
        const u32 w = static_cast<u32>(width);
        const u32 x = static_cast<u32>(u >> 20), y = static_cast<u32>(v >> 20);
        if constexpr (Enc == 0) return table[data[y * w + x]];
        const u32 k = static_cast<u32>(v >> 21) * (w >> 1) + static_cast<u32>(u >> 21);
        u32 block;
        if constexpr (Enc == 1) {
            block = data[k];
        } else {
            const u8* b = data + 2 * static_cast<size_t>(k);
            block = static_cast<u32>(b[0] | (b[1] << 8));
        }
        return table[4 * block + 2 * (y & 1) + (x & 1)];
    }
};

// One texel row y of a texture: the row's start and, for the block encodings, the table shifted by the
// row's parity, taken once per span.
template <int Enc>
struct TexelRow {
    const u8* row;
    const u16* table;

    TexelRow(const CTextureDesc& t, const u16* colours, i32 y) {
        if constexpr (Enc == 0) {
            row = t.data + y * t.width;
            table = colours;
        } else {
            row = t.data + (Enc == 1 ? 1 : 2) * ((y >> 1) * (t.width >> 1));
            table = colours + 2 * (y & 1);
        }
    }
    [[gnu::always_inline]] u32 Block(i32 x, i32 /*y*/) const {
        if constexpr (Enc == 0) return row[x];
        if constexpr (Enc == 1) return row[x >> 1];
        const u8* b = row + 2 * (x >> 1);
        return static_cast<u32>(b[0] | (b[1] << 8));
    }
    [[gnu::always_inline]] u16 Colour(u32 block, i32 x, i32 /*y*/) const {
        if constexpr (Enc == 0) return table[block];
        return table[4 * block + static_cast<u32>(x & 1)];
    }
    [[gnu::always_inline]] u16 At(i32 x, i32 y) const { return Colour(Block(x, y), x, y); }
};

// One texel column x of a texture: the column's start, the distance between its texels (or blocks) and,
// for the block encodings, the table shifted by the column's parity.
template <int Enc>
struct TexelColumn {
    const u8* column;
    const u16* table;
    i32 stride;

    TexelColumn(const CTextureDesc& t, const u16* colours, i32 x) {
        if constexpr (Enc == 0) {
            column = t.data + x;
            table = colours;
            stride = t.width;
        } else {
            column = t.data + (Enc == 1 ? 1 : 2) * (x >> 1);
            table = colours + (x & 1);
            stride = (Enc == 1 ? 1 : 2) * (t.width >> 1);
        }
    }
    [[gnu::always_inline]] u32 Block(i32 /*x*/, i32 y) const {
        if constexpr (Enc == 0) return column[y * stride];
        if constexpr (Enc == 1) return column[(y >> 1) * stride];
        const u8* b = column + (y >> 1) * stride;
        return static_cast<u32>(b[0] | (b[1] << 8));
    }
    [[gnu::always_inline]] u16 Colour(u32 block, i32 /*x*/, i32 y) const {
        if constexpr (Enc == 0) return table[block];
        return table[4 * block + 2 * static_cast<u32>(y & 1)];
    }
    [[gnu::always_inline]] u16 At(i32 x, i32 y) const { return Colour(Block(x, y), x, y); }
};

// Mask bits (one per 2 x 2 texels, 16 bytes per two rows) read at (x, y), along a row y, or down a column x.
struct MaskAt {
    const u8* bits;
    MaskAt(const u8* b, i32 /*constant*/) : bits(b) {}
    [[gnu::always_inline]] bool At(i32 x, i32 y) const {
        return (bits[16 * (y >> 1) + (x >> 4)] >> ((x >> 1) & 7)) & 1;
    }
};
struct MaskRow {
    const u8* row;
    MaskRow(const u8* bits, i32 y) : row(bits ? bits + 16 * (y >> 1) : nullptr) {}
    [[gnu::always_inline]] bool At(i32 x, i32 /*y*/) const { return (row[x >> 4] >> ((x >> 1) & 7)) & 1; }
};
struct MaskColumn {
    const u8* column;
    i32 shift;
    MaskColumn(const u8* bits, i32 x) : column(bits ? bits + (x >> 4) : nullptr), shift((x >> 1) & 7) {}
    [[gnu::always_inline]] bool At(i32 /*x*/, i32 y) const { return (column[16 * (y >> 1)] >> shift) & 1; }
};

// The texel index y * width + x of each of n pixels, x = u >> 12 and y = v >> 12 with u and v stepped
// by du and dv from one pixel to the next, every texel inside a texture of `width` columns (both
// coordinates under 2^15 texels). `index` holds n rounded up to a multiple of four; the entries past n
// are left undefined. With SSE2, four pixels at a time: a free-heading span otherwise spends half of
// each pixel's instructions finding its texel, a few of them on the loop around one pixel.
inline void TexelIndices(u32* index, i32 n, i32 u, i32 du, i32 v, i32 dv, i32 width) {
#if defined(__SSE2__)
    // Lane k starts at pixel k; 32-bit lanes wrap past the span's end, where nothing is read.
    auto lanes = [](i32 c, i32 d) {
        const u32 c0 = static_cast<u32>(c), d0 = static_cast<u32>(d);
        return _mm_setr_epi32(static_cast<i32>(c0), static_cast<i32>(c0 + d0), static_cast<i32>(c0 + 2 * d0),
                              static_cast<i32>(c0 + 3 * d0));
    };
    __m128i U = lanes(u, du), V = lanes(v, dv);
    const __m128i stepU = _mm_set1_epi32(static_cast<i32>(4 * static_cast<u32>(du)));
    const __m128i stepV = _mm_set1_epi32(static_cast<i32>(4 * static_cast<u32>(dv)));
    // y and the width are under 2^15: each lane's high half is 0, so the pairwise 16-bit products
    // make y * width.
    const __m128i w = _mm_set1_epi32(width);
    for (i32 k = 0; k < n; k += 4) {
        const __m128i x = _mm_srai_epi32(U, 12), y = _mm_srai_epi32(V, 12);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + k), _mm_add_epi32(_mm_madd_epi16(y, w), x));
        U = _mm_add_epi32(U, stepU), V = _mm_add_epi32(V, stepV);
    }
#else
    for (i32 k = 0; k < n; ++k)
        index[k] = static_cast<u32>(((v + static_cast<i64>(k) * dv) >> 12) * width +
                                    ((u + static_cast<i64>(k) * du) >> 12));
#endif
}

// The table entries that a texture's texels reach, its table covering them.
inline u32 TableEntriesUsed(const CTextureDesc& t) {
    const u64 all = t.encoding == 0 ? 256 : t.encoding == 1 ? 1024 : 262144;
    const u64 reach = t.maxIndex == CPictureData::kUnknownIndex
                          ? all
                          : (t.encoding == 0 ? u64{t.maxIndex} + 1 : 4 * u64{t.maxIndex} + 4);
    return static_cast<u32>(std::min({all, reach, u64{t.tableCount}}));
}

// A texture's colour table blended towards the fog colour by one fog factor, so that a fogged span
// reads its colours ready blended: the blend is paid once per table entry, not once per pixel. It is
// kept for the spans that follow with the same factor, as the rows of a polygon mostly do.
class FoggedTable {
public:
    static constexpr u32 kEntries = 1024;

    // The table of `t` (whose texels reach `entries` entries) blended by factor f, or null when a
    // span of n pixels would not pay for blending it.
    const u16* For(const CTextureDesc& t, u32 entries, u32 fogColour, i32 f, i32 n) {
        if (t.table == source_ && f == factor_ && fogColour == fog_) return colours_;
        if (entries > kEntries || entries > 4 * static_cast<u32>(n)) return nullptr;
        for (u32 i = 0; i < entries; ++i) colours_[i] = FogBlend(t.table[i], fogColour, f);
        source_ = t.table, factor_ = f, fog_ = fogColour;
        return colours_;
    }

    // The table For last made.
    const u16* Colours() const { return colours_; }

private:
    const u16* source_ = nullptr;
    i32 factor_ = -1;
    u32 fog_ = 0;
    u16 colours_[kEntries];
};

// A texture's colour table blended by each fog factor 0..32 that a polygon asks for, for the pit sides
// whose fog changes from pixel to pixel down a column: factor k's table starts at Tables() + k *
// kEntries. Each factor is blended once per polygon, when a column that needs it pays for it.
class FogRamp {
public:
    static constexpr u32 kEntries = 256;

    // Makes the tables of the factors from..to (in either order) that are not made yet; false when the
    // texture's table is too large or a column of n pixels would not pay for them.
    bool Prepare(const CTextureDesc& t, u32 entries, u32 fogColour, i32 from, i32 to, i32 n) {
        if (entries > kEntries) return false;
        if (from > to) std::swap(from, to);
        const u64 wanted = ((u64{2} << to) - 1) & ~((u64{1} << from) - 1), missing = wanted & ~made_;
        if (!missing) return true;
        if (static_cast<u64>(std::popcount(missing)) * entries > 2 * static_cast<u64>(n)) return false;
        for (i32 k = from; k <= to; ++k)
            if (missing >> k & 1)
                for (u32 i = 0; i < entries; ++i) colours_[k][i] = FogBlend(t.table[i], fogColour, k);
        made_ |= missing;
        return true;
    }
    const u16* Tables() const { return &colours_[0][0]; }

private:
    u64 made_ = 0;
    u16 colours_[33][kEntries];
};

// The colour stored: the texel, or the texel moved towards the fog colour.
template <bool Fog>
[[gnu::always_inline]] inline u16 Shade(u16 colour, u32 fogColour, i32 f) {
    if constexpr (Fog) return FogBlend(colour, fogColour, f);
    return colour;
}

// A coordinate stepped along a span, c + k * step at pixel k (k = 0 .. n - 1), whose texel index
// (value >> shift) the checked loops clamp to 0..last. The values run one way, so the pixels whose
// index lies inside are one run [begin, end), and those before and after it take the clamped index:
// the span loops draw each run with the coordinate stepped or held, and need no clamp per pixel.
struct SteppedCoordinate {
    i64 start = 0, step = 0;
    i32 begin = 0, end = 0;
    i64 before = 0, after = 0;  // the held values of the pixels before `begin` and from `end` on

    // False when a value would leave 32 bits, where the checked loops' arithmetic would wrap. Always
    // inlined: it runs for every span, and a call costs the short spans of the pictures a tenth.
    [[gnu::always_inline]] bool Split(i64 c, i64 d, i32 n, i32 last, int shift = 12) {
        start = c, step = d;
        const i64 tail = c + d * (n - 1), lo = std::min(c, tail), hi = std::max(c, tail);
        if (lo >= 0 && hi < ((static_cast<i64>(last) + 1) << shift)) {  // the usual span, inside throughout
            begin = 0, end = n;
            return true;
        }
        return SplitAtEdges(c, d, n, last, shift, lo, hi);
    }
    bool Whole(i32 n) const { return begin == 0 && end == n; }
    i32 ValueAt(i32 k) const {
        return static_cast<i32>(k < begin ? before : (k < end ? start + k * step : after));
    }
    i32 StepAt(i32 k) const { return k >= begin && k < end ? static_cast<i32>(step) : 0; }

private:
    bool SplitAtEdges(i64 c, i64 d, i32 n, i32 last, int shift, i64 lo, i64 hi) {
        if (lo < INT_MIN || hi > INT_MAX) return false;
        const i64 top = static_cast<i64>(last) << shift, past = (static_cast<i64>(last) + 1) << shift;
        if (d > 0) {
            begin = c >= 0 ? 0 : static_cast<i32>(std::min<i64>(n, (d - 1 - c) / d));
            end = c >= past ? 0 : static_cast<i32>(std::min<i64>(n, (past - c + d - 1) / d));
            before = 0, after = top;
        } else if (d < 0) {
            begin = c < past ? 0 : static_cast<i32>(std::min<i64>(n, (c - past) / -d + 1));
            end = c < 0 ? 0 : static_cast<i32>(std::min<i64>(n, c / -d + 1));
            before = top, after = 0;
        } else {
            begin = end = 0;
            before = after = c < 0 ? 0 : top;
        }
        end = std::max(end, begin);
        return true;
    }
};

// Calls run(k, count) for the runs of a span's n pixels over which each of the coordinates (b may be
// absent) is either stepped inside its texture or held at its clamped value.
template <typename Run>
void ForEachRun(i32 n, const SteppedCoordinate& a, const SteppedCoordinate* b, Run&& run) {
    if (a.Whole(n) && (!b || b->Whole(n))) {
        run(0, n);
        return;
    }
    i32 cuts[6] = {0, n, a.begin, a.end, b ? b->begin : 0, b ? b->end : 0};
    std::sort(std::begin(cuts), std::end(cuts));
    for (int i = 0; i + 1 < 6; ++i)
        if (cuts[i] < cuts[i + 1]) run(cuts[i], cuts[i + 1] - cuts[i]);
}
