// The rows of an overlay picture of one byte per texel (the hands over the 3D view), drawn over the
// view: each texel's colour from a 256-entry table, a see-through colour leaving the pixel as it was.
#pragma once

#include "core/Types.h"

// One row: n texels from `texel` on, `advance` (1, or -1 for a mirrored picture) apart in the
// picture, onto pixels `step` apart from `to`. `clearIndex` is an index whose colour is see-through,
// or -1 when there is none.
void BlitOverlayRow(const u16 colours[256], i32 clearIndex, const u8* texel, i32 advance, u16* to, i64 step,
                    i32 n);
// The same row a texel at a time: what BlitOverlayRow must draw.
void BlitOverlayRowPlain(const u16 colours[256], const u8* texel, i32 advance, u16* to, i64 step, i32 n);
