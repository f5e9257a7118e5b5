// The pixels of the view that walls drawn after the background are sure to write, so that the
// background (the sky's quads, drawn first of all) need not fill them: where a town's houses stand
// against the sky, two thirds of the sky's pixels would be drawn only to be drawn over. No filler reads
// the pixels it draws over, so a pixel written later anyway may be left out before without a change.
//
// Each column keeps one run of rows [top, bottom) that walls write (the union of runs that meet, or
// the longer one), exactly as the wall fillers cover them; the rows keep the columns so covered as bits.
#pragma once

#include "core/Types.h"

#include <algorithm>
#include <bit>
#include <vector>

class CBackgroundCover {
public:
    // A cover of nothing, for the rows 0 .. rows - 1 of a view `width` columns wide.
    void Begin(i32 width, i32 rows);
    // Column x's rows top .. bottom - 1 are written later.
    void AddColumn(i32 x, i32 top, i32 bottom) {
        if (x < 0 || x >= width_) return;
        top = std::max(top, 0), bottom = std::min(bottom, rows_);
        if (top >= bottom) return;
        i32 t = top_[static_cast<size_t>(x)], b = bottom_[static_cast<size_t>(x)];
        if (t >= b) {
            t = top, b = bottom;
        } else if (top <= b && bottom >= t) {
            t = std::min(t, top), b = std::max(b, bottom);
        } else if (bottom - top > b - t) {
            t = top, b = bottom;
        }
        top_[static_cast<size_t>(x)] = static_cast<i16>(t),
        bottom_[static_cast<size_t>(x)] = static_cast<i16>(b);
        covered_ = true;
    }
    // Makes the rows' bits from the columns' runs; false when nothing is covered.
    bool Finish();

    // Calls run(k, count) for each run of the n pixels of row y from column `first` on (pixel k in
    // column first + k) that nothing covers, left to right.
    template <typename Run>
    void ForEachUncoveredRun(i32 y, i32 first, i32 n, Run&& run) const {
        if (y < 0 || y >= rows_) {
            run(0, n);
            return;
        }
        const u64* row = &bits_[static_cast<size_t>(y) * static_cast<size_t>(words_)];
        const i32 end = first + n;
        for (i32 x = first; x < end;) {
            x = Next(row, x, end, true);
            if (x >= end) return;
            const i32 covered = Next(row, x, end, false);
            run(x - first, covered - x);
            x = covered;
        }
    }

private:
    // The first column from x on (before `end`, else `end`) whose bit is clear (`clear`) or set.
    i32 Next(const u64* row, i32 x, i32 end, bool clear) const {
        while (x < end) {
            if (x >= width_) return clear ? x : end;
            const u64 word = (clear ? ~row[x >> 6] : row[x >> 6]) >> (x & 63);
            if (word != 0) return std::min(end, x + std::countr_zero(word));
            x = (x | 63) + 1;
        }
        return end;
    }

    i32 width_ = 0, rows_ = 0, words_ = 0;
    bool covered_ = false;
    std::vector<i16> top_, bottom_;
    std::vector<u64> bits_;
    std::vector<i32> eventsAt_, events_;
    std::vector<u64> row_;
};
