/*
 * Keeps a copy of an overlay picture's texels, each texel's colour, and each row's runs of texels
 * that are not clear, and rebuilds them only when the picture or its colours differ from what is
 * kept.
 */
#include "view3d/OverlayPicture.h"

#include <cstring>

bool COverlayPicture::Holds(const CTextureDesc& t, const std::array<u16, 256>& colours) const {
    // The sizes are compared first, so the memcmp over the kept count reads only as many texels as
    // t holds.
    return t.width == width_ && t.height == height_ && colours == colours_ &&
           std::memcmp(t.data, texels_.data(), texels_.size()) == 0;
}

void COverlayPicture::Take(const CTextureDesc& t, const std::array<u16, 256>& colours) {
    if (Holds(t, colours)) return;
    width_ = t.width, height_ = t.height;
    const size_t w = static_cast<size_t>(width_), count = w * static_cast<size_t>(height_);
    texels_.assign(t.data, t.data + count);
    colours_ = colours;
    pixels_.resize(count);
    runs_.clear();
    // A leading 0 makes row y's runs [rowRuns_[y], rowRuns_[y + 1]), and a picture with no rows
    // still has one entry.
    rowRuns_.assign(1, 0);
    for (size_t y = 0; y < static_cast<size_t>(height_); ++y) {
        const u8* texel = &texels_[y * w];
        u16* pixel = &pixels_[y * w];
        // For example, the colours clear, clear, red, red, clear give the single run {2, 4}.
        for (size_t x = 0; x < w;) {
            while (x < w && colours[texel[x]] == kTransparentPixel) pixel[x] = kTransparentPixel, ++x;
            const size_t begin = x;
            while (x < w && colours[texel[x]] != kTransparentPixel) pixel[x] = colours[texel[x]], ++x;
            if (x > begin) runs_.push_back(CRun{static_cast<u16>(begin), static_cast<u16>(x)});
        }
        rowRuns_.push_back(static_cast<u32>(runs_.size()));
    }
}
