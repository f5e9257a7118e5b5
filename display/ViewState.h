// The view state of the main game view, as far as the video output and the 2D drawing use it: the
// frame buffer that the renderer draws into, the rectangle of the 3D view and the flag word. The 3D
// view keeps the rest of its state here as well.
#pragma once

#include "core/Types.h"

#include <algorithm>
#include <cstddef>

struct CFrameBufferDesc {
    u16* pixels = nullptr;
    i32 width = 0;
    i32 height = 0;
    i32 pitch = 0;  // in pixels
    i32 orientation = 0;
};

// A rectangle of the frame that drawing touched (left, top, right, bottom; right and bottom
// exclusive), grown by every drawing into it; empty when nothing was drawn.
struct CDirtyRect {
    i32 left = 0, top = 0, right = 0, bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    void Clear() { *this = CDirtyRect{}; }
    void Add(const CDirtyRect& r) {
        if (r.Empty()) return;
        if (Empty()) {
            *this = r;
            return;
        }
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    }
    void Add(i32 x, i32 y, i32 width, i32 height) { Add(CDirtyRect{x, y, x + width, y + height}); }
    bool Intersects(const CDirtyRect& r) const {
        return !Empty() && !r.Empty() && left < r.right && r.left < right && top < r.bottom && r.top < bottom;
    }
    bool operator==(const CDirtyRect&) const = default;
};

// What drawing touched as a few rectangles rather than one: the 3D view and a compass that turned
// beside it are two, not one across the panel between them. Beyond kMost, the rectangle that grows
// least takes the next one in.
struct CDirtyAreas {
    static constexpr size_t kMost = 4;
    CDirtyRect rects[kMost];
    size_t count = 0;

    bool Empty() const { return count == 0; }
    void Clear() { count = 0; }
    void Add(const CDirtyRect& r) {
        if (r.Empty()) return;
        for (size_t i = 0; i < count; ++i) {
            const CDirtyRect& a = rects[i];
            if (a.left <= r.left && a.top <= r.top && a.right >= r.right && a.bottom >= r.bottom) return;
        }
        if (count < kMost) {
            rects[count++] = r;
            return;
        }
        auto size = [](const CDirtyRect& a) {
            return static_cast<i64>(a.right - a.left) * (a.bottom - a.top);
        };
        size_t best = 0;
        i64 least = 0;
        for (size_t i = 0; i < count; ++i) {
            CDirtyRect joined = rects[i];
            joined.Add(r);
            const i64 growth = size(joined) - size(rects[i]);
            if (i == 0 || growth < least) best = i, least = growth;
        }
        rects[best].Add(r);
    }
    CDirtyRect Bounds() const {
        CDirtyRect b;
        for (size_t i = 0; i < count; ++i) b.Add(rects[i]);
        return b;
    }
};

struct CViewState {
    CFrameBufferDesc frameBuffer;
    // Bit 0x0002: something was drawn in 2D over the frame since the flag was last cleared.
    u16 flags = 0;
    // The 3D view's rectangle in the game screen.
    u32 viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    // What the 2D drawing and the 3D view wrote into the frame buffer (logical coordinates): since the
    // frame was last presented, which is all a present need show; and since the main game view last
    // drew, which tells the view what others drew over it meanwhile.
    CDirtyAreas unpresented;
    CDirtyRect drawnSinceView;
    void MarkDrawn(const CDirtyRect& r) {
        unpresented.Add(r);
        drawnSinceView.Add(r);
    }
};

inline constexpr u16 kViewFlagDrawn2D = 0x0002;
