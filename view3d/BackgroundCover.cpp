#include "view3d/BackgroundCover.h"

void CBackgroundCover::Begin(i32 width, i32 rows) {
    width_ = std::max(width, 0), rows_ = std::max(rows, 0);
    words_ = (width_ + 63) / 64;
    top_.assign(static_cast<size_t>(width_), 0);
    bottom_.assign(static_cast<size_t>(width_), 0);
    covered_ = false;
}

bool CBackgroundCover::Finish() {
    if (!covered_) return false;
    // A column's bit turns on at its top row and off at its bottom row: the columns' events sorted by
    // row, then the rows' bits one after the other. The cost is the columns and the rows' words, not
    // the pixels covered.
    eventsAt_.assign(static_cast<size_t>(rows_) + 2, 0);
    for (i32 x = 0; x < width_; ++x) {
        const i32 t = top_[static_cast<size_t>(x)], b = bottom_[static_cast<size_t>(x)];
        if (t >= b) continue;
        ++eventsAt_[static_cast<size_t>(t) + 1];
        ++eventsAt_[static_cast<size_t>(b) + 1];
    }
    for (size_t r = 1; r < eventsAt_.size(); ++r) eventsAt_[r] += eventsAt_[r - 1];
    events_.resize(static_cast<size_t>(eventsAt_.back()));
    std::vector<i32>& next = eventsAt_;  // filled from each row's start, then shifted back below
    for (i32 x = 0; x < width_; ++x) {
        const i32 t = top_[static_cast<size_t>(x)], b = bottom_[static_cast<size_t>(x)];
        if (t >= b) continue;
        events_[static_cast<size_t>(next[static_cast<size_t>(t)]++)] = x;
        events_[static_cast<size_t>(next[static_cast<size_t>(b)]++)] = x;
    }
    // next[r] is now where row r + 1's events begin.
    bits_.resize(static_cast<size_t>(rows_) * static_cast<size_t>(words_));
    std::vector<u64>& now = row_;
    now.assign(static_cast<size_t>(words_), 0);
    i32 from = 0;
    for (i32 y = 0; y < rows_; ++y) {
        for (; from < next[static_cast<size_t>(y)]; ++from) {
            const i32 x = events_[static_cast<size_t>(from)];
            now[static_cast<size_t>(x >> 6)] ^= u64{1} << (x & 63);
        }
        std::copy(now.begin(), now.end(), bits_.begin() + static_cast<std::ptrdiff_t>(y) * words_);
    }
    return true;
}
