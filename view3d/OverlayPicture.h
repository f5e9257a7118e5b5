// A picture drawn over the view on every frame (what the player holds), kept as its colours and the
// runs of texels that are not clear, so that a frame copies runs instead of looking up and testing
// each texel. What is kept is a copy of the texels and of the colours it was made from: a picture
// whose memory is read anew, or whose palette changes in place, is seen to differ and made again.
#pragma once

#include "core/Types.h"
#include "display/Picture.h"

#include <array>
#include <vector>

class COverlayPicture {
public:
    // Makes the kept picture the encoding-0 picture `t` with `colours` (its table read for each of the
    // 256 indices), unless it is that already.
    void Take(const CTextureDesc& t, const std::array<u16, 256>& colours);

    // Row y's colours, one per texel.
    const u16* Row(i32 y) const { return &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)]; }
    // Row y's runs of texels that are not clear, each [begin, end) in columns, left to right.
    struct CRun {
        u16 begin, end;
    };
    const CRun* RunsBegin(i32 y) const { return runs_.data() + rowRuns_[static_cast<size_t>(y)]; }
    const CRun* RunsEnd(i32 y) const { return runs_.data() + rowRuns_[static_cast<size_t>(y) + 1]; }

private:
    bool Holds(const CTextureDesc& t, const std::array<u16, 256>& colours) const;

    i32 width_ = 0, height_ = 0;
    std::vector<u8> texels_;
    std::array<u16, 256> colours_{};
    std::vector<u16> pixels_;
    std::vector<CRun> runs_;
    std::vector<u32> rowRuns_;  // where each row's runs begin in runs_, and the end after the last row
};
