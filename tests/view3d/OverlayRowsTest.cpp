// The overlay rows passed over and merged eight texels at a time against the same rows
// drawn a texel at a time: every pixel the same, none written outside the row.
#include "view3d/OverlayRows.h"

#include "core/PictureRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// How a row's texels are picked. kRuns alternates clear and opaque runs of 1 to 40 texels, and
// kOneOpaque puts a single opaque texel among clear ones.
enum class Texels { kRandom, kRuns, kAllClear, kOneOpaque, kAlternating };

struct RowCase {
    const char* name;
    std::vector<u32> clearIndices;  // the indices whose colour is see-through
    Texels texels;
};

// kLongest is the longest row drawn. kGuard counts both the opaque texels padding each side of the
// row and the spare pixels before the row's first pixel.
constexpr i32 kLongest = 180;
constexpr i32 kGuard = 40;

// A row of texels of the kind asked for, clear texels of every clear index among them.
std::vector<u8> MakeTexels(std::mt19937& random, const RowCase& c, i32 n) {
    std::vector<u8> texels(static_cast<size_t>(n));
    // Draws random bytes until one is not a clear index, so the result always maps to a
    // non-see-through colour.
    auto opaque = [&] {
        for (;;) {
            const u8 t = static_cast<u8>(random());
            if (std::find(c.clearIndices.begin(), c.clearIndices.end(), t) == c.clearIndices.end()) return t;
        }
    };
    // With no clear indices this falls back to an opaque texel, so the "nothing clear" cases hold
    // only opaque texels.
    auto clear = [&]() -> u8 {
        return c.clearIndices.empty() ? opaque()
                                      : static_cast<u8>(c.clearIndices[random() % c.clearIndices.size()]);
    };
    // The position of kOneOpaque's single opaque texel. Testing n > 0 first avoids a modulo by
    // zero on empty rows.
    const i32 lone = n > 0 ? static_cast<i32>(random() % static_cast<u32>(n)) : 0;
    bool inClear = random() % 2 != 0;
    i32 runLeft = 0;
    for (i32 i = 0; i < n; ++i) {
        u8& t = texels[static_cast<size_t>(i)];
        switch (c.texels) {
        case Texels::kRandom: t = random() % 2 ? clear() : opaque(); break;
        case Texels::kRuns:
            // A run starts with runLeft set to r and flips again only once runLeft reaches 0, so
            // it is r + 1 texels long. For example, r = 0 gives a run of one texel and r = 39
            // gives 40.
            if (runLeft-- <= 0) inClear = !inClear, runLeft = static_cast<i32>(random() % 40);
            t = inClear ? clear() : opaque();
            break;
        case Texels::kAllClear: t = clear(); break;
        case Texels::kOneOpaque: t = i == lone ? opaque() : clear(); break;
        case Texels::kAlternating: t = i % 2 ? clear() : opaque(); break;
        }
    }
    return texels;
}

TEST(OverlayRows, EightAtATimeDrawsWhatATexelAtATimeDraws) {
    const RowCase cases[] = {
        {"index 0 clear, random", {0}, Texels::kRandom},
        {"index 0 clear, runs", {0}, Texels::kRuns},
        {"index 255 clear, runs", {255}, Texels::kRuns},
        {"index 0 clear, all clear", {0}, Texels::kAllClear},
        {"index 0 clear, one opaque texel", {0}, Texels::kOneOpaque},
        {"index 0 clear, alternating", {0}, Texels::kAlternating},
        {"three clear indices, runs", {3, 17, 200}, Texels::kRuns},
        {"three clear indices, all clear", {3, 17, 200}, Texels::kAllClear},
        {"three clear indices, random", {3, 17, 200}, Texels::kRandom},
        {"nothing clear, random", {}, Texels::kRandom},
        {"nothing clear, runs", {}, Texels::kRuns},
    };
    const i32 lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 47, 48, 100, 176, kLongest};
    const i64 steps[] = {1, -1, 3, -7};
    std::mt19937 random(46);
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        u16 colours[256];
        for (u16& colour : colours) colour = static_cast<u16>(random() % 0xFFFF);  // never see-through
        for (u32 i : c.clearIndices) colours[i] = kTransparentPixel;
        // The first clear index, as the overlay passes it; and none, which must draw the same.
        const i32 firstClear = c.clearIndices.empty() ? -1 : static_cast<i32>(c.clearIndices.front());
        // Each row is drawn twice: once with the case's first clear index and once with -1, the
        // "none" the comment above requires to draw the same.
        for (const i32 clearIndex : {firstClear, -1})
            for (const i32 n : lengths)
                for (const i32 advance : {1, -1})
                    for (const i64 step : steps)
                        for (int round = 0; round < 4; ++round) {
                            const std::vector<u8> texels = MakeTexels(random, c, n);
                            // Opaque guard texels either side, which a row must never read into a pixel.
                            std::vector<u8> picture(kGuard, 1);
                            picture.insert(picture.end(), texels.begin(), texels.end());
                            picture.insert(picture.end(), kGuard, 1);
                            // With a negative advance, reading starts at the row's last texel and
                            // moves back towards the first. The std::max keeps an empty row at its
                            // start.
                            const u8* first =
                                picture.data() + kGuard + (advance > 0 ? 0 : std::max(n - 1, 0));
                            // Rows of up to kLongest pixels spaced at most 7 apart fit in kLongest
                            // * 8 pixels, leaving at least kGuard pixels spare before the row's
                            // first pixel.
                            const size_t span = static_cast<size_t>(kLongest) * 8 + 2 * kGuard;
                            std::vector<u16> under(span);
                            for (u16& p : under) p = static_cast<u16>(random());
                            std::vector<u16> fast = under, plain = under;
                            // A negative step starts near the buffer's end so the pixels run
                            // backwards yet stay inside it.
                            const size_t start = step > 0 ? kGuard : span - kGuard - 1;
                            // Both blits draw over the same random pixels. Comparing the whole
                            // buffers therefore checks each row pixel and also any write outside
                            // the row.
                            BlitOverlayRow(colours, clearIndex, first, advance, fast.data() + start, step, n);
                            BlitOverlayRowPlain(colours, first, advance, plain.data() + start, step, n);
                            // ASSERT stops at the first mismatch and reports the length,
                            // direction, step, clear index and round that produced it.
                            ASSERT_EQ(fast, plain) << n << " texels, advance " << advance << ", step " << step
                                                   << ", clear index " << clearIndex << ", round " << round;
                        }
    }
}

}  // namespace
