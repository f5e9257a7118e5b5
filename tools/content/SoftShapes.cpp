/*
 * Builds coverage masks, which are canvases of white whose alpha holds how much of each texel a
 * shape covers, for ellipses, polygons, strokes, tapered limbs and half-planes. Plus, Minus and
 * Within combine masks texel by texel, reading the second mask at the first one's coordinates.
 * Painter then uses a mask on its own canvas: Lay fills it with light from the upper left, Wash
 * and Strands tint texels already painted, and Outline rims the painted shape.
 */
#include "tools/content/SoftShapes.h"

#include <algorithm>
#include <cmath>

namespace soft {

namespace {

const Rgba kWhite = Rgb(0xFFFFFF);

// Coverage is clamped to 0..1 and stored as alpha, so 0.5 becomes lround(127.5) = 128.
void SetCover(Canvas& m, int x, int y, float a) {
    m.Set(x, y, Rgba{255, 255, 255, static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f))});
}

// The part of a picture that a mask covers, grown by a margin and kept inside the picture.
struct Region {
    // The defaults make x1 < x0, so a default Region is empty.
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
    bool Empty() const { return x1 < x0 || y1 < y0; }
};

// Takes the bounding box of every texel with any alpha, grows it by the margin and clips it to the
// picture. A lone texel at (10, 5) with margin 3 gives x 7..13 and y 2..8. With nothing covered,
// x0 stays at Width and x1 at -1, so the result is empty.
Region CoveredRegion(const Canvas& m, int margin) {
    Region r{m.Width(), m.Height(), -1, -1};
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x)
            if (m.Get(x, y).a > 0) r.x0 = std::min(r.x0, x), r.y0 = std::min(r.y0, y), r.x1 = std::max(r.x1, x), r.y1 = std::max(r.y1, y);
    if (r.Empty()) return r;
    r.x0 = std::max(0, r.x0 - margin), r.y0 = std::max(0, r.y0 - margin);
    r.x1 = std::min(m.Width() - 1, r.x1 + margin), r.y1 = std::min(m.Height() - 1, r.y1 + margin);
    return r;
}

// Two passes of a box blur each way over a region of the mask, the region's edges held (the region
// reaches past the shape by more than the blur, so only the picture's own edges matter).
std::vector<float> Blur(const Canvas& m, const Region& g, int r) {
    // Works in region-local coordinates. Each pass averages 2r + 1 texels across and then 2r + 1
    // down, and clamped indices repeat the edge texel.
    const int w = g.Width(), h = g.Height();
    std::vector<float> a(static_cast<size_t>(w) * h), t(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = Cover(m, g.x0 + x, g.y0 + y);
    // With a radius of 0, the raw coverage is returned, so Lay with round 0 and Wash with soften 0
    // use the mask as it is.
    if (r <= 0) return a;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -r; k <= r; ++k) s += a[static_cast<size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
                t[static_cast<size_t>(y) * w + x] = s / static_cast<float>(2 * r + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -r; k <= r; ++k) s += t[static_cast<size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
                a[static_cast<size_t>(y) * w + x] = s / static_cast<float>(2 * r + 1);
            }
    }
    return a;
}

// A factor of 1 or less darkens the colour. Above 1 it mixes toward a warm white, at most 0.2 of
// the way: f = 1.25 gives 0.15, and any f of 1.34 or more gives 0.2.
Rgba Lit(Rgba colour, float f) {
    if (f <= 1) return Shade(colour, f);
    return Mix(colour, Rgb(0xFFF6E6), std::min(0.2f, (f - 1) * 0.6f));
}

}  // namespace

float Cover(const Canvas& m, int x, int y) { return static_cast<float>(m.Get(x, y).a) / 255.0f; }

Canvas Shapes::Blank() const { return Canvas(w_, h_, Rgba{255, 255, 255, 0}); }

// Each of the four sub-rows adds a quarter of the pixel's horizontal overlap with the ellipse's
// half-width at that row. With cx = 10, rx = 3 and dy = 0, pixel 12 (centre 12.5) gets 3 - 2.5 +
// 0.5 = 1, and pixel 13 gets 0.
Canvas Shapes::Ellipse(float cx, float cy, float rx, float ry) const {
    Canvas m = Blank();
    // Sampled four times a row, so that thin ellipses keep their ends.
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            float cov = 0;
            for (int s = 0; s < 4; ++s) {
                const float dy = (static_cast<float>(y) + 0.125f + 0.25f * static_cast<float>(s) - cy) / ry;
                if (std::fabs(dy) >= 1) continue;
                const float half = rx * std::sqrt(1 - dy * dy);
                cov += std::clamp(half - std::fabs(static_cast<float>(x) + 0.5f - cx) + 0.5f, 0.0f, 1.0f) / 4;
            }
            if (cov > 0) SetCover(m, x, y, cov);
        }
    return m;
}

Canvas Shapes::Poly(const std::vector<Pt>& points) const {
    Canvas m = Blank();
    m.Polygon(points, kWhite);
    return m;
}

Canvas Shapes::Stroke(Pt a, Pt b, float thickness) const {
    Canvas m = Blank();
    m.Line(a, b, thickness, kWhite);
    return m;
}

Canvas Shapes::Limb(Pt a, Pt b, float ta, float tb) const {
    Canvas m = Blank();
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const float reach = std::max(ta, tb) / 2 + 1;
    const int x0 = static_cast<int>(std::min(a.x, b.x) - reach), x1 = static_cast<int>(std::max(a.x, b.x) + reach);
    const int y0 = static_cast<int>(std::min(a.y, b.y) - reach), y1 = static_cast<int>(std::max(a.y, b.y) + reach);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
            const float d = std::hypot(a.x + t * dx - px, a.y + t * dy - py);
            const float r = (ta + (tb - ta) * t) / 2;
            const float cov = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
            if (cov > 0) SetCover(m, x, y, std::max(cov, Cover(m, x, y)));
        }
    return m;
}

// The polygon reaches one unit past the left, right and top edges, so the border texels are fully
// covered.
Canvas Shapes::Above(float y) const {
    const float w = static_cast<float>(w_);
    return Poly({{-1, -1}, {w + 1, -1}, {w + 1, y}, {-1, y}});
}

Canvas Shapes::Below(float y) const {
    const float w = static_cast<float>(w_), h = static_cast<float>(h_);
    return Poly({{-1, y}, {w + 1, y}, {w + 1, h + 1}, {-1, h + 1}});
}

// Plus takes the larger coverage, Minus scales a by what b leaves uncovered, and Within multiplies
// the two. For two texels at 0.5, these give 0.5, 0.25 and 0.25.
Canvas Plus(Canvas a, const Canvas& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) SetCover(a, x, y, std::max(Cover(a, x, y), Cover(b, x, y)));
    return a;
}

Canvas Minus(Canvas a, const Canvas& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) SetCover(a, x, y, Cover(a, x, y) * (1 - Cover(b, x, y)));
    return a;
}

Canvas Within(Canvas a, const Canvas& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) SetCover(a, x, y, Cover(a, x, y) * Cover(b, x, y));
    return a;
}

// The margin leaves room for the blur and for the shadow's offset.
void Painter::Lay(const Canvas& m, Rgba colour, int round, float shadow) {
    const Region g = CoveredRegion(m, round + 4);
    if (g.Empty()) return;
    const int w = g.Width(), h = g.Height();
    if (shadow > 0) {
        // The shadow for texel (x, y) is read from (x - 1, y - 2), so it falls one texel right of
        // the shape and two below. It darkens what is already there and is drawn before the fill,
        // so it shows only beyond the shape.
        const std::vector<float> s = Blur(m, g, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float v = s[static_cast<size_t>(std::clamp(y - 2, 0, h - 1)) * w + std::clamp(x - 1, 0, w - 1)];
                if (v > 0.01f) c_.Set(g.x0 + x, g.y0 + y, Shade(c_.Get(g.x0 + x, g.y0 + y), 1 - shadow * v));
            }
    }
    // The blurred coverage serves as a height field. k scales its slope up by the blur's width, so
    // a wide rounding still shades the edges.
    const std::vector<float> hgt = Blur(m, g, round);
    const float k = 0.8f * static_cast<float>(2 * round + 1);
    // The light vector comes from the upper left and has a length close to 1. On a flat interior,
    // lit is 0.66 and the factor is 0.5 + 0.495 = 0.995, about the colour itself. Slopes that face
    // the light rise above 1 toward the highlight, and slopes that face away darken toward 0.5.
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    auto H = [&](int i, int j) { return hgt[static_cast<size_t>(std::clamp(j, 0, h - 1)) * w + std::clamp(i, 0, w - 1)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float cov = Cover(m, g.x0 + x, g.y0 + y);
            if (cov <= 0) continue;
            const float gx = (H(x + 1, y) - H(x - 1, y)) * 0.5f * k, gy = (H(x, y + 1) - H(x, y - 1)) * 0.5f * k;
            const float n = std::sqrt(gx * gx + gy * gy + 1);
            const float lit = std::max(0.0f, (-gx * lx - gy * ly + lz) / n);
            c_.Blend(g.x0 + x, g.y0 + y, Lit(colour, 0.5f + 0.75f * lit), cov);
        }
}

// Tints only texels that are already painted, and keeps their alpha. The mix amount is the
// softened mask times alpha, capped at 1.
void Painter::Wash(const Canvas& m, Rgba colour, float alpha, int soften) {
    const Region g = CoveredRegion(m, soften + 2);
    if (g.Empty()) return;
    const std::vector<float> s = Blur(m, g, soften);
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) {
            const float v = s[static_cast<size_t>(y) * g.Width() + x] * alpha;
            if (v <= 0) continue;
            const Rgba under = c_.Get(g.x0 + x, g.y0 + y);
            if (under.a == 0) continue;
            Rgba over = Mix(under, colour, std::min(1.0f, v));
            over.a = under.a;
            c_.Set(g.x0 + x, g.y0 + y, over);
        }
}

// The strands are spread over angle0..angle1, each jittered within its own slot. Each starts at
// 0..0.25 of the length and ends at 0.75..1.15 of it. The jitter comes from hashing the seed, so
// one seed always lays the same strands. The lines are clipped to the within mask and mixed only
// over painted texels.
void Painter::Strands(const Canvas& within, Pt from, float angle0, float angle1, float length, int count,
                      Rgba colour, float alpha, uint32_t seed, float thickness) {
    Canvas lines(c_.Width(), c_.Height(), Rgba{255, 255, 255, 0});
    for (int i = 0; i < count; ++i) {
        const float j1 = static_cast<float>(Hash(seed + 17 * i) % 1000) / 1000.0f;
        const float j2 = static_cast<float>(Hash(seed * 7 + 31 * i) % 1000) / 1000.0f;
        const float a = angle0 + (angle1 - angle0) * (static_cast<float>(i) + j1) / static_cast<float>(count);
        const float start = length * 0.25f * j2, end = length * (0.75f + 0.4f * j1);
        lines.Line({from.x + std::cos(a) * start, from.y + std::sin(a) * start},
                   {from.x + std::cos(a) * end, from.y + std::sin(a) * end}, thickness, kWhite);
    }
    lines = Within(lines, within);
    for (int y = 0; y < c_.Height(); ++y)
        for (int x = 0; x < c_.Width(); ++x) {
            const float v = Cover(lines, x, y) * alpha;
            const Rgba under = c_.Get(x, y);
            if (v <= 0 || under.a == 0) continue;
            Rgba over = Mix(under, colour, v);
            over.a = under.a;
            c_.Set(x, y, over);
        }
}

// Neighbours are read from a copy of the canvas, so rim texels just set do not count. The rim
// stays one texel thick, on texels below half alpha that touch an opaque texel in one of the four
// directions.
void Painter::Outline(Rgba rim) {
    const Canvas before = c_;
    for (int y = 0; y < c_.Height(); ++y)
        for (int x = 0; x < c_.Width(); ++x) {
            if (before.Get(x, y).a >= 128) continue;
            bool touches = false;
            for (int d = 0; d < 4 && !touches; ++d) {
                const int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                touches = before.Get(nx, ny).a >= 128;
            }
            if (touches) c_.Set(x, y, rim);
        }
}

}  // namespace soft
