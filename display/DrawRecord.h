// The 2D drawing of a part of the screen kept as a list instead of drawn: the operations in order,
// with their arguments and the pictures they read, and the rectangle they would touch. Two records
// that hold the same operations draw the same pixels over the same frame, so a screen that records
// each of its parts every frame draws only the parts whose record changed, by replaying it.
#pragma once

#include "core/Types.h"
#include "display/ViewState.h"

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

class CDrawRecord {
public:
    void Clear() {
        bytes_.clear();
        areas_.clear();
    }
    bool Empty() const { return bytes_.empty(); }
    // What the operations would touch, cut to the frame (conservative: a picture's see-through texels
    // count): a few rectangles, so that a frame drawn round a rectangle does not count as over it.
    const std::vector<CDirtyRect>& Areas() const { return areas_; }
    bool SameAs(const CDrawRecord& other) const { return bytes_ == other.bytes_; }

private:
    friend class CRenderer;
    template <typename T>
    void Put(const T& value) {
        const u8* p = reinterpret_cast<const u8*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }
    void PutBytes(const void* data, size_t size) {
        const u8* p = static_cast<const u8*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }

    void PutPicture(const CPictureData& p);
    void AddArea(const CDirtyRect& r);

    std::vector<u8> bytes_;
    std::vector<CDirtyRect> areas_;
};
