/*
 * Draws a picture centred in the widget and a frame cut from a frame picture round it, and gives a
 * key by which redrawing can be skipped while nothing drawn has changed. Draw first takes the
 * widget's own bounds as the frame. When the picture has a size, it narrows the frame to the
 * picture plus kBorder on every side. The frame picture's outer kBorder band gives the four
 * corners, and its middle strips are repeated along each edge. The rectangle Draw leaves in
 * frameX..frameHeight is what the header exposes for tests.
 */
#include "world/HandFrames.h"

#include <algorithm>

#include "core/KeyHash.h"
#include "core/RecordHolder.h"
#include "display/Video.h"
#include "ui/WidgetHelpers.h"

void CHandFrame::Draw() {
    if (!video) return;
    // Without a picture of positive size the frame follows the widget's edges.
    frameX = x, frameY = y, frameWidth = w, frameHeight = h;
    i32 pw = 0, ph = 0;
    PictureSizeOf(picture, pw, ph);
    if (pw > 0 && ph > 0) {
        // For a widget at x with w=100 and a 60-wide picture, px = x+20, and the frame then starts
        // at x+12 with width 76.
        const i32 px = x + (static_cast<i32>(w) - pw) / 2, py = y + (static_cast<i32>(h) - ph) / 2;
        video->DrawPictureTransparent(picture, px, py);
        frameX = px - kBorder, frameY = py - kBorder, frameWidth = pw + 2 * kBorder, frameHeight = ph + 2 * kBorder;
    }
    i32 fw = 0, fh = 0;
    PictureSizeOf(framePicture, fw, fh);
    constexpr i32 b = kBorder;
    // A frame picture no larger than two borders has no middle to repeat: runX would be 0 or less
    // and the edge loops would never advance. So nothing is drawn, as also when the frame itself
    // is smaller than two borders.
    if (fw <= 2 * b || fh <= 2 * b || frameWidth < 2 * b || frameHeight < 2 * b) return;
    const i32 right = frameX + frameWidth - b, bottom = frameY + frameHeight - b;
    auto part = [&](i32 dx, i32 dy, i32 sx, i32 sy, i32 pw2, i32 ph2) {
        if (pw2 > 0 && ph2 > 0) video->DrawPicturePartTransparent(framePicture, dx, dy, sx, sy, pw2, ph2);
    };
    // The edges, repeated along the frame's length from the picture's middle part.
    const i32 runX = fw - 2 * b, runY = fh - 2 * b;
    // Each step copies up to runX columns, and the last piece is cut to what remains. For
    // frameWidth 76 and fw 40, the span of 60 is drawn as 24, 24 and 12.
    for (i32 at = frameX + b; at < right; at += runX) {
        const i32 n = std::min(runX, right - at);
        part(at, frameY, b, 0, n, b);
        part(at, bottom, b, fh - b, n, b);
    }
    for (i32 at = frameY + b; at < bottom; at += runY) {
        const i32 n = std::min(runY, bottom - at);
        part(frameX, at, 0, b, b, n);
        part(right, at, fw - b, b, b, n);
    }
    // The corners come last, over the ends of the edges.
    part(frameX, frameY, 0, 0, b, b);
    part(right, frameY, fw - b, 0, b, b);
    part(frameX, bottom, 0, fh - b, b, b);
    part(right, bottom, fw - b, fh - b, b, b);
}

bool CHandFrame::DrawingKey(u64& key) {
    if (!video) return false;
    CKeyHash hash;
    // The pictures by their holders, which stay while no picture is loaded or let go.
    hash.Pointer(game);
    hash.Pointer(video);
    hash.Word(CRecordHolder::PictureGeneration());
    hash.Pointer(picture);
    hash.Pointer(framePicture);
    // Each pair is packed 16 bits apiece: x=10, y=20 gives 0x0014000A.
    hash.Pair(static_cast<u32>(x) | static_cast<u32>(y) << 16, static_cast<u32>(w) | static_cast<u32>(h)
                                                                                         << 16);
    key = hash.value;
    return true;
}
