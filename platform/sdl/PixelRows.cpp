/*
 * Widens RGB565 rows to 0xFFRRGGBB. Widen converts one pixel; WidenRgb565Row takes eight a step
 * through SSE2 where that is compiled in, then the same formula pixel by pixel for the rest, so
 * both paths give equal values.
 */
#include "platform/sdl/PixelRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

inline uint32_t Widen(uint16_t p) {
    // Example: r=31 gives 248 + (899 >> 7) = 255; g=32 gives 128 + (688 >> 9) = 129.
    const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    const uint32_t r8 = 8 * r + ((29 * r) >> 7), g8 = 4 * g + ((21 * g + 16) >> 9),
                   b8 = 8 * b + ((29 * b) >> 7);
    return 0xFF000000u | r8 << 16 | g8 << 8 | b8;
}

}  // namespace

void WidenRgb565Row(const uint16_t* from, uint32_t* to, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Eight pixels a step in 16-bit lanes (every product fits), then interleaved into 32-bit pixels:
    // the low word green and blue, the high word 0xFF and red.
    const __m128i mask5 = _mm_set1_epi16(31), mask6 = _mm_set1_epi16(63);
    const __m128i k29 = _mm_set1_epi16(29), k21 = _mm_set1_epi16(21), k16 = _mm_set1_epi16(16);
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(0xFF00));
    // With count=21 this loop takes two steps of eight and the scalar loop the last five; a count
    // below eight skips it.
    for (; i + 8 <= count; i += 8) {
        // Unaligned loads and stores: neither row needs any alignment.
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i r = _mm_srli_epi16(p, 11);
        const __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), mask6);
        const __m128i b = _mm_and_si128(p, mask5);
        const __m128i r8 = _mm_add_epi16(_mm_slli_epi16(r, 3), _mm_srli_epi16(_mm_mullo_epi16(r, k29), 7));
        // The largest value before shifting, 21 * 63 + 16 = 1339, stays well inside 16 bits.
        const __m128i g8 = _mm_add_epi16(_mm_slli_epi16(g, 2),
                                         _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(g, k21), k16), 9));
        const __m128i b8 = _mm_add_epi16(_mm_slli_epi16(b, 3), _mm_srli_epi16(_mm_mullo_epi16(b, k29), 7));
        const __m128i low = _mm_or_si128(_mm_slli_epi16(g8, 8), b8);
        const __m128i high = _mm_or_si128(alpha, r8);
        // unpacklo pairs lanes 0..3 of low and high into four 32-bit pixels, unpackhi lanes 4..7.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 4), _mm_unpackhi_epi16(low, high));
    }
#endif
    for (; i < count; ++i) to[i] = Widen(from[i]);
}

}  // namespace plat
