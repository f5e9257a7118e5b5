// What is drawn over the finished 3D view (rain and snow streaks, the overlay pictures in its lower
// corners) and the small picture of the view that a saved game keeps.
#include "view3d/FreeFillers.h"
#include "view3d/OverlayRows.h"
#include "view3d/Renderer3D.h"

#include "display/FixedMath.h"

#include <algorithm>
#include <cstdlib>

// --- weather ---

i32 CRenderer3D::WeatherRandom() {
    // Both paths give a value in 0..32767: a generator set in weatherRandom is used with its
    // result clamped, and otherwise randomState_ takes one multiply-add step and bits 16..30 of
    // the new state are returned.
    if (weatherRandom) return std::clamp(weatherRandom->Next(), 0, 32767);
    randomState_ = randomState_ * 214013u + 2531011u;
    return static_cast<i32>((randomState_ >> 16) & 0x7FFF);
}

i32 CRenderer3D::RandomBetween(i32 low, i32 high) {
    // The 64-bit product keeps the draw times the range from overflowing, and the division maps 0
    // to low and 32767 to high exactly; for example, low 0, high 100 and a draw of 16383 give
    // 1638300 / 32767 = 49.
    return low + static_cast<i32>((static_cast<i64>(WeatherRandom()) * (high - low)) / 32767);
}

void CRenderer3D::SetWeatherParameters(const CWeatherParameters& p) {
    i32 angle = p.angle;
    // Negative angles are wrapped by one turn first. Shifting the 16.16 angle right by 12 keeps
    // four fraction bits, so the product with 12867 stays inside 32 bits even at 360 degrees (5760
    // * 12867 = 74,113,920); for example, 90 << 16 gives 1440 * 12867 / 180 = 102,936.
    if (angle < 0) angle += 360 << 16;
    const i32 radians = ((angle >> 12) * 12867) / 180;
    slantSine = SinFixed(radians);
    slantCosine = CosFixed(radians);
    weatherColour = p.colour;
    weatherValue = p.value;
    // drift is the sideways distance, in pixels, that the slant covers over the view's height;
    // SpawnParticle widens its entry range by it. Lengths and speeds scale with the view's width
    // against 380 columns, and the shifts by 8 keep each product inside 32 bits.
    const i64 W = std::max(viewWidth, 1), H = viewHeight;
    drift = static_cast<i32>(std::abs((H * slantSine) >> 16));
    lengthMin = static_cast<i32>((((W * p.a) / 380) >> 8) * (slantCosine >> 8));
    lengthMax = static_cast<i32>((((W * p.b) / 380) >> 8) * (slantCosine >> 8));
    speedMin = static_cast<i32>((((p.d >> 8) * W) / 380) << 8);
    speedMax = static_cast<i32>((((p.e >> 8) * W) / 380) << 8);
}

void CRenderer3D::SpawnParticle(CWeatherParticle& p, bool fresh) {
    const i64 W = viewWidth, H = viewHeight;
    // Both bounds are shifted down by 6 before the draw, and the result is scaled back by 64, so
    // the length is a multiple of 64; for example, bounds 1000 and 2000 give 15..31, and a draw of
    // 0 gives 960.
    p.length = static_cast<i32>(
        ((static_cast<i64>(WeatherRandom()) * ((lengthMax >> 6) - (lengthMin >> 6))) / 32767 +
         (lengthMin >> 6)) *
        64);
    if (fresh) {
        // A fresh particle may start anywhere in the view in 16.16: the largest draw gives 10208 *
        // 2048 = 319 << 16 for a width of 320, which is the last column.
        p.x = static_cast<i32>(((WeatherRandom() * (W * 32 - 32)) / 32767) * 2048);
        p.y = static_cast<i32>(((WeatherRandom() * (H * 32 - 32)) / 32767) * 2048);
    } else {
        // A respawn picks x0 over the view's width plus drift. Inside the view, the particle
        // starts in the top band of W / 20 rows.
        const i64 x0 = ((WeatherRandom() * ((W + drift) * 32 - 1)) / 32767) * 2048;
        if (x0 < W * 65536) {
            p.x = static_cast<i32>(x0);
            p.y = static_cast<i32>(((WeatherRandom() * ((W * 32) / 20)) / 32767) * 2048);
        } else {
            // Entering from the side the slant drifts from.
            p.y = drift > 0 ? static_cast<i32>((((x0 - W * 65536) >> 8) * H / drift) << 8) : 0;
            const i64 in = static_cast<i64>(RandomBetween(0, static_cast<i32>((W * 32) / 20))) * 2048;
            // A negative sine moves particles left, so they enter at the right edge, half a pixel
            // inside; otherwise they enter at the left.
            p.x = static_cast<i32>(slantSine < 0 ? W * 65536 - in - 32768 : in);
        }
    }
    // The speed is drawn between the bounds shifted by 8, and then split along the slant: the sine
    // gives the sideways step and the cosine the downward step.
    const i64 v =
        (static_cast<i64>(WeatherRandom()) * ((speedMax >> 8) - (speedMin >> 8))) / 32767 + (speedMin >> 8);
    p.dx = static_cast<i32>((slantSine >> 8) * v);
    p.dy = static_cast<i32>((slantCosine >> 8) * v);
}

void CRenderer3D::StartWeatherParticles(i32 count, const CWeatherParameters& p) {
    SetWeatherParameters(p);
    count = std::clamp(count, 0, kMaxWeatherParticles);
    // Every slot up to count is refilled with a fresh particle, so no earlier particle survives.
    particleCount = wantedParticles = count;
    for (i32 i = 0; i < count; ++i) SpawnParticle(particles[static_cast<size_t>(i)], true);
}

void CRenderer3D::ChangeWeatherParticles(i32 count, const CWeatherParameters& p) {
    SetWeatherParameters(p);
    count = std::clamp(count, 0, kMaxWeatherParticles);
    // Raising the count spawns the new particles at once. Lowering it only sets wantedParticles,
    // and MoveWeatherParticles drops the surplus as particles leave the view.
    if (count >= particleCount) {
        for (i32 i = particleCount; i < count; ++i) SpawnParticle(particles[static_cast<size_t>(i)], true);
        particleCount = count;
    }
    wantedParticles = count;
}

void CRenderer3D::MoveWeatherParticles(i32 elapsed) {
    const i32 W = viewWidth, H = viewHeight;
    for (i32 i = 0; i < particleCount;) {
        CWeatherParticle& p = particles[static_cast<size_t>(i)];
        // Steps are scaled by elapsed >> 6, so an elapsed value under 64 moves nothing.
        p.y += (p.dy >> 10) * (elapsed >> 6);
        p.x += (p.dx >> 10) * (elapsed >> 6);
        if ((p.y >> 16) > H - 1 || (p.x >> 16) < 0 || (p.x >> 16) > W - 1) {
            // The surplus is removed by shifting the later particles down, keeping their order; i
            // stays put, so the particle moved into this slot is tested next.
            if (particleCount > wantedParticles) {
                std::copy(particles.begin() + i + 1, particles.begin() + particleCount,
                          particles.begin() + i);
                --particleCount;
                continue;
            }
            SpawnParticle(p, false);
        }
        ++i;
    }
}

void CRenderer3D::DrawWeatherParticles(bool firstGroup) {
    if (!target3D.pixels) return;
    // The first group takes 90% of the particles and the second the rest; for example, 25
    // particles split at 22, giving 0..21 and 22..24.
    const i32 split = particleCount * 9 / 10;
    const i32 from = firstGroup ? 0 : split, to = firstGroup ? split : particleCount;
    const i32 W = viewWidth, H = viewHeight;
    // One draw per call: (j + i) % 3 shifts each streak by -1, 0 or +1 columns, differently per
    // particle and per call (j is never negative).
    const i32 j = WeatherRandom();
    for (i32 i = from; i < to; ++i) {
        const CWeatherParticle& p = particles[static_cast<size_t>(i)];
        i32 x = p.x;
        // Rows run from y to y + length in 16.16, and x moves by slantSine per row, so the streak
        // leans with the slant.
        for (i32 row = p.y >> 16; row < (p.y + p.length) >> 16; ++row, x += slantSine) {
            const i32 column = (x >> 16) - 1 + (j + i) % 3;
            // Row 0 and column 0 are never drawn.
            if (row > 0 && row < H && column > 0 && column < W)
                target3D.pixels[FrameOffset(target3D, column, row)] = weatherColour;
        }
    }
}

// --- overlays ---

void CRenderer3D::BlitOverlay(const CTextureDesc& t, i32 x, i32 y, i32 sourceX, i32 width, i32 height,
                              bool mirrored) {
    // Cut to the view rectangle on all four sides.
    const i32 c0 = std::max(0, -x), c1 = std::min(width, viewWidth - x);
    // c0..c1 and r0..r1 are the visible columns and rows, counted from the overlay's own corner at
    // (x, y).
    const i32 r0 = std::max(0, -y), r1 = std::min(height, viewHeight - y);
    // A table may be missing (a palette without colours): its texels then draw black, as the look-up
    // gives them.
    if (c0 >= c1 || r0 >= r1 || !t.data || t.width <= 0 || t.height <= 0) return;
    // The hand covers a good part of the view on every frame: the row and the address are worked out
    // once per row, and the row drawn by the target's step, its clear stretches passed over.
    const i64 step = FrameOffset(target3D, 1, 0) - FrameOffset(target3D, 0, 0);
    // These are the picture columns of the first and last visible columns; mirrored reads right to
    // left, so with sourceX 0, width 100 and no cut, first is 99 and last is 0.
    const i32 first = mirrored ? sourceX + width - 1 - c0 : sourceX + c0;
    const i32 last = mirrored ? sourceX + width - c1 : sourceX + c1 - 1;
    if (t.encoding != 0 || std::min(first, last) < 0 || std::max(first, last) >= t.width) {
        // Columns clamped to the picture, or blocks of 2 x 2 texels: the look-up as the fillers do it.
        for (i32 r = r0; r < r1; ++r) {
            // Rows are addressed once, and then stepped by the target's distance between
            // neighbouring columns, so the frame's orientation costs nothing per pixel.
            u16* p = target3D.pixels + FrameOffset(target3D, x + c0, y + r);
            for (i32 c = c0; c < c1; ++c, p += step) {
                const i32 sx = mirrored ? sourceX + width - 1 - c : sourceX + c;
                u16 colour;
                if (PictureTexelAt(t, sx, r, false, colour)) *p = colour;
            }
        }
        return;
    }
    // Every index's colour, an index past the table black as the look-up gives it; the first
    // see-through index, whose stretches the rows pass over.
    u16 colours[256];
    i32 clearIndex = -1;
    for (u32 i = 0; i < 256; ++i) {
        // Indices at or past tableCount are black. clearIndex stays -1 when no entry is
        // kTransparentPixel.
        colours[i] = i < t.tableCount ? t.table[i] : 0;
        if (clearIndex < 0 && colours[i] == kTransparentPixel) clearIndex = static_cast<i32>(i);
    }
    const i32 advance = mirrored ? -1 : 1;
    for (i32 r = r0; r < r1; ++r) {
        u16* p = target3D.pixels + FrameOffset(target3D, x + c0, y + r);
        // The row is clamped to the picture's last row, since the height asked for may exceed the
        // picture's own.
        const u8* texel = t.data + static_cast<size_t>(std::min(r, t.height - 1)) * static_cast<u32>(t.width) + first;
        BlitOverlayRow(colours, clearIndex, texel, advance, p, step, c1 - c0);
    }
}

void CRenderer3D::DrawViewOverlays() {
    if (!viewState || !target3D.pixels || viewWidth <= 0 || viewHeight <= 0) return;
    const CViewState3D& vs = *viewState;
    // The view state's percentages are capped at 100.
    auto pct = [](u16 v) { return std::min<i32>(v, 100); };
    const i32 aH = pct(vs.overlayAHeight), aW = pct(vs.overlayAWidth);
    const i32 bH = pct(vs.overlayBHeight), bW = pct(vs.overlayBWidth);
    const i32 W = viewWidth, H = viewHeight;
    CTextureDesc a, b;
    if (vs.overlayB && LookUpTexture(vs.overlayB, vs.overlayBPalette, b)) {
        // Overlay B takes its bottom-right corner: the top-left part of the picture, vw by vh, is
        // cut from column 0 rather than scaled.
        const i32 vw = b.width * bW / 100, vh = b.height * bH / 100;
        BlitOverlay(b, W - vw, H - vh, 0, vw, vh, false);
        // With overlayFollow, A is placed relative to B's corner and drawn whole, and the usual
        // placement of A is skipped, even when A's look-up fails.
        if (vs.overlayFollow && vs.overlayA) {
            if (LookUpTexture(vs.overlayA, vs.overlayAPalette, a))
                BlitOverlay(a, vs.overlayAColumn - vw + W, vs.overlayARow - vh + H, 0, a.width, a.height,
                            false);
            return;
        }
    }
    if (vs.overlayA && LookUpTexture(vs.overlayA, vs.overlayAPalette, a)) {
        // A stands at the bottom-left and shows its top aH% of rows. Unmirrored, it shows its
        // rightmost aW% of columns; mirrored, it shows the full width.
        const i32 vh = a.height * aH / 100, vw = a.width * aW / 100;
        if (vs.overlayAMirrored)
            BlitOverlay(a, 0, H - vh, 0, a.width, vh, true);
        else
            BlitOverlay(a, 0, H - vh, ((100 - aW) * a.width) / 100, vw, vh, false);
    }
}

// --- thumbnail ---

void CRenderer3D::ScaleViewInto(u16* buffer, i32 x0, i32 y0, i32 width, i32 height) const {
    if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0 || !target3D.pixels) return;
    // These are 16.16 steps from thumbnail pixels to view pixels, giving nearest sampling; the min
    // clamps guard against rounding past the last row or column.
    const i64 stepX = (static_cast<i64>(viewWidth) << 16) / width,
              stepY = (static_cast<i64>(viewHeight) << 16) / height;
    for (i32 r = 0; r < height; ++r) {
        const i32 sy = std::min(static_cast<i32>((r * stepY) >> 16), viewHeight - 1);
        for (i32 c = 0; c < width; ++c) {
            const i32 sx = std::min(static_cast<i32>((c * stepX) >> 16), viewWidth - 1);
            // Buffer rows are kThumbnailWidth long, and (x0, y0) is the corner of the centred
            // picture.
            buffer[(y0 + r) * kThumbnailWidth + x0 + c] = target3D.pixels[FrameOffset(target3D, sx, sy)];
        }
    }
}

void CRenderer3D::MakeViewThumbnail(u16* buffer) {
    // The buffer is cleared first, so the bars beside a picture that keeps the view's shape stay
    // black.
    std::fill(buffer, buffer + kThumbnailWidth * kThumbnailHeight, static_cast<u16>(0));
    if (viewState) SetupView();
    const i32 W = viewWidth, H = viewHeight;
    if (W <= 0 || H <= 0 || !target3D.pixels) return;  // an empty view gives a black picture
    // tw is the width at full thumbnail height. When it fits, the picture is centred across;
    // otherwise it takes the full width with th rows, centred down. For example, a 320 x 160 view
    // into an 80 x 60 thumbnail gives tw 120, so th = 40, starting at row 10.
    const i32 tw = (W * kThumbnailHeight) / H;
    if (tw <= kThumbnailWidth) {
        ScaleViewInto(buffer, (kThumbnailWidth - tw) / 2, 0, tw, kThumbnailHeight);
    } else {
        const i32 th = (H * kThumbnailWidth) / W;
        ScaleViewInto(buffer, 0, (kThumbnailHeight - th) / 2, kThumbnailWidth, th);
    }
}
