// The 2D drawing of a part of the screen kept as a list instead of drawn: the operations in order,
// with their arguments and the pictures they read, and the rectangle they would touch. Two records
// that hold the same operations draw the same pixels over the same frame, so a screen that records
// each of its parts every frame draws only the parts whose record changed, by replaying it.
#pragma once

#include "core/Types.h"
#include "display/ViewState.h"

#include <algorithm>
#include <cstring>
#include <vector>

struct CPictureData;

// The operations a record holds, each followed by its arguments as the renderer wrote them.
enum class CDrawOp : u8 {
    kFillRect = 1,
    kPicture,
    kPictureHalfTransparent,
    kPictureTransparent,
    kPictureTransparentMirrored,
    kPictureStretched,
    kPictureTiled,
    kPictureTiledTransparent,
    kShrink,
    kPictureRotated,
    kPixels16,
    kText,
    kGlyph,
};

// The ground that rectangles cover, as rectangles that do not overlap, into `out` (cleared first):
// a part drawn again over each of them is drawn once on every pixel, and a half-transparent picture
// blends once.
void DisjointCover(const std::vector<CDirtyRect>& rects, std::vector<CDirtyRect>& out);

class CDrawRecord {
public:
    void Clear() {
        used_ = 0;
        areas_.clear();
    }
    bool Empty() const { return used_ == 0; }
    // What the operations would touch, cut to the frame (conservative: a picture's see-through texels
    // count): a few rectangles, so that a frame drawn round a rectangle does not count as over it.
    const std::vector<CDirtyRect>& Areas() const { return areas_; }
    bool SameAs(const CDrawRecord& other) const {
        return used_ == other.used_ && (used_ == 0 || std::memcmp(bytes_.data(), other.bytes_.data(), used_) == 0);
    }

private:
    friend class CRenderer;
    // Every part over the view is recorded on every tick, a value at a time: an append is a check of
    // the room and a copy. The buffer only grows, so that a record cleared and written again each
    // tick allocates nothing once it has held its largest frame.
    template <typename T>
    void Put(const T& value) {
        PutBytes(&value, sizeof value);
    }
    void PutBytes(const void* data, size_t size) {
        if (size == 0) return;
        if (bytes_.size() - used_ < size) bytes_.resize(std::max(bytes_.size() * 2, used_ + size + 256));
        std::memcpy(bytes_.data() + used_, data, size);
        used_ += size;
    }

    void PutPicture(const CPictureData& p);
    void AddArea(const CDirtyRect& r);

    std::vector<u8> bytes_;  // the first used_ bytes are the record
    size_t used_ = 0;
    std::vector<CDirtyRect> areas_;
};
