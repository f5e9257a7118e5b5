// The yardstick that the frame benchmarks measure against: one plain textured pass over a view, a
// table lookup per pixel from a 256 x 256 texture with the coordinates stepped along each row. It is
// what the cheapest possible 3D view of that size would cost, on the core and at the pace of the run.
#pragma once

#include "core/Types.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace bench_support {

// A 256 x 256 texture of one byte per texel and its 256-entry table, for the plain textured loops.
struct PlainTexture {
    PlainTexture() : texels(256 * 256), table(256) {
        u32 seed = 5;
        for (u8& t : texels) t = static_cast<u8>((seed = seed * 1103515245u + 12345u) >> 16);
        for (u16& c : table) c = static_cast<u16>((seed = seed * 1103515245u + 12345u) >> 8);
    }
    std::vector<u8> texels;
    std::vector<u16> table;
};

// The plain textured loop: one span from `start`, `length` pixels `step` apart, each pixel a table
// lookup of the texel under (u, v), both stepped with 12 fraction bits and wrapped at 256.
inline void PlainSpan(const PlainTexture& t, u16* start, i32 length, i32 step, u32 u, u32 v, u32 du, u32 dv) {
    const u8* __restrict texels = t.texels.data();
    const u16* __restrict table = t.table.data();
    for (i32 k = 0; k < length; ++k, start += step, u += du, v += dv)
        *start = table[texels[((v >> 4) & 0xFF00) | ((u >> 12) & 0xFF)]];
}

// One plain textured pass over the whole view, row by row.
inline void PlainPass(const PlainTexture& t, u16* pixels, i32 w, i32 h) {
    for (i32 y = 0; y < h; ++y)
        PlainSpan(t, pixels + static_cast<size_t>(y) * w, w, 1, 0, y << 12, 3000, 700);
}

// The pass as a benchmark of its own: range(0) x range(1) pixels.
inline void BM_PlainTexturedPass(benchmark::State& state) {
    const i32 w = static_cast<i32>(state.range(0)), h = static_cast<i32>(state.range(1));
    PlainTexture plain;
    std::vector<u16> view(static_cast<size_t>(w) * h);
    for (auto _ : state) {
        PlainPass(plain, view.data(), w, h);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace bench_support
