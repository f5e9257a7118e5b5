// The machinery that every polygon filler of the 3D view shares: exact edge steppers, the edge walkers
// that follow the two sides of a convex polygon row by row, the coverage rule (a pixel belongs to a
// polygon when its centre lies in [top, bottom) and [left edge, right edge)), the span set-up of a
// coordinate, the fog factor and blend, and the flat fill. Screen coordinates are in sixteenths of a
// pixel relative to the view rectangle, vertices run clockwise on the screen (y down).
//
// Products that may pass 32 bits for wide views or deep scenes (stepper set-up, span steps) are taken
// in 64 bits and truncated as the 32-bit arithmetic would; where the 32-bit values fit the results are
// the same.
#pragma once

#include "core/Types.h"
#include "display/FrameTarget.h"

#include <climits>

// A vertex of a clipped polygon: screen x and y in 1/16 pixel, and its view-space depth.
struct CScreenVertex {
    i32 x = 0, y = 0, z = 0;
};

// A texture coordinate pair in 1/16 texel.
struct CUVPair {
    i32 u = 0, v = 0;
};

// Steps a quantity q along an edge exactly: `value` is q at the current sample with its fraction dropped
// towards the edge's starting value; the remainder is kept in `error` / `denominator`, so there is no
// drift however long the edge.
struct CEdgeStepper {
    i32 value = 0;
    i32 sign = 1;
    i32 step = 0;
    i32 errorIncrement = 0;
    i32 denominator = 1;
    i32 error = 0;
    u8 rising = 0;

    // Whether stepping changes anything: a quantity constant along its edge does not move.
    bool Moves() const { return step != 0 || errorIncrement != 0; }

    // Without a branch: whether the remainder carries is as good as random from row to row. The carry
    // is a mask, since the compiler turns a choice between two values back into a branch.
    [[gnu::always_inline]] void Step() {
        value += step;
        error += errorIncrement;
        const i32 carry = -static_cast<i32>(error >= denominator);
        value += sign & carry;
        error -= denominator & carry;
    }
};

// The general set-up of SetUpEdgeStepper, for the values whose products need 64 bits. By value, so
// that the stepper it sets up need not live in memory.
CEdgeStepper WideEdgeStepper(i32 y0, i32 y1, i32 q0, i32 q1);

// q from q0 at y0 to q1 at y1 (y0 < y1, 1/16 pixel), sampled at pixel centres from the first centre at
// or below y0. A constant q counts as falling. Inline for the usual edge, whose products fit 32 bits:
// every polygon sets up a few steppers per edge, and most of them are short.
[[gnu::always_inline]] inline void SetUpEdgeStepper(CEdgeStepper& s, i32 y0, i32 y1, i32 q0, i32 q1) {
    const i64 dy = static_cast<i64>(y1) - y0, dq = static_cast<i64>(q1) - q0;
    if (dy <= 0 || dy > INT_MAX || dq <= -(1 << 27) || dq >= (1 << 27)) {
        s = WideEdgeStepper(y0, y1, q0, q1);
        return;
    }
    s.denominator = static_cast<i32>(dy);
    if (dq == 0) {  // a quantity constant along the edge, as on the upright sides of a picture
        s.value = q0;
        s.sign = -1;
        s.rising = 0;
        s.step = s.error = s.errorIncrement = 0;
        return;
    }
    // The quotients truncate towards zero, so those of -|dq| are those of |dq| negated.
    const u32 d = static_cast<u32>(((y0 + 7) & ~15) + 8 - y0);  // 0..15
    const u32 adq = static_cast<u32>(dq < 0 ? -dq : dq), udy = static_cast<u32>(dy);
    const u32 first = adq * d, perSample = adq * 16;
    const i32 sign = dq > 0 ? 1 : -1;
    s.sign = sign;
    s.rising = dq > 0 ? 1 : 0;
    s.value = static_cast<i32>(q0 + sign * static_cast<i64>(first / udy));  // wraps as the wide set-up does
    s.step = sign * static_cast<i32>(perSample / udy);
    s.error = static_cast<i32>(first % udy);
    s.errorIncrement = static_cast<i32>(perSample % udy);
}
// The same with 1,024 units per sample, samples at multiples of 1,024 (the visible-cell scan); here a
// constant q counts as rising.
void SetUpCellEdgeStepper(CEdgeStepper& s, i32 y0, i32 y1, i32 q0, i32 q1);

// One side of a polygon as the row (or column) loop walks it.
struct CEdgeWalker {
    i32 count = 0;
    const CScreenVertex* vertices = nullptr;
    i32 start = 0;  // where this side begins (top)
    i32 end = 0;    // where it ends (bottom)
    i32 from = 0;
    i32 to = 0;
    CEdgeStepper x;  // the coordinate across the major axis
    i32 spanBound = 0;
};

inline constexpr i32 kWalkerDone = INT_MAX;

namespace edge_walk {
template <bool Columns>
inline i32 Major(const CScreenVertex& v) {
    return Columns ? v.x : v.y;
}
template <bool Columns>
inline i32 Minor(const CScreenVertex& v) {
    return Columns ? v.y : v.x;
}
}  // namespace edge_walk

// InitEdgeWalkers with the axis known to the compiler.
template <bool Columns>
[[gnu::always_inline]] inline void InitEdgeWalkersOf(const CScreenVertex* v, i32 n, CEdgeWalker& a, CEdgeWalker& b) {
    using edge_walk::Major;
    using edge_walk::Minor;
    i32 tl = 0, tr = 0, bl = 0, br = 0;
    i32 tlM = Major<Columns>(v[0]), tlm = Minor<Columns>(v[0]);
    i32 trM = tlM, trm = tlm, blM = tlM, blm = tlm, brM = tlM, brm = tlm;
    for (i32 i = 1; i < n; ++i) {
        const i32 M = Major<Columns>(v[i]), m = Minor<Columns>(v[i]);
        if (M < tlM || (M == tlM && m < tlm)) tl = i, tlM = M, tlm = m;
        if (M < trM || (M == trM && m > trm)) tr = i, trM = M, trm = m;
        if (M > blM || (M == blM && m < blm)) bl = i, blM = M, blm = m;
        if (M > brM || (M == brM && m > brm)) br = i, brM = M, brm = m;
    }
    a.count = b.count = n;
    a.vertices = b.vertices = v;
    a.start = tl;
    a.end = bl;
    b.start = tr;
    b.end = br;
    a.from = a.to = tl;
    b.from = b.to = tr;
    a.spanBound = b.spanBound = 0;
}

// Walks w to the edge that holds `at` on the major axis and sets up its stepper; `Forward` picks the
// direction, `EndTest` whether reaching the end vertex stops the walk (span bound kWalkerDone, false).
template <bool Columns, bool Forward, bool EndTest>
inline bool WalkEdgeTo(CEdgeWalker& w, i32 at) {
    using edge_walk::Major;
    using edge_walk::Minor;
    const CScreenVertex* v = w.vertices;
    i32 guard = 0;
    while (at >= Major<Columns>(v[w.to])) {
        if (EndTest && w.from == w.end) break;
        w.from = w.to;
        w.to = Forward ? (w.to + 1 == w.count ? 0 : w.to + 1) : (w.to == 0 ? w.count - 1 : w.to - 1);
        // A walk without the end test finds a vertex below `at` for every polygon the loops hand it; a
        // degenerate one must still not walk for ever.
        if (++guard > w.count) {
            w.spanBound = kWalkerDone;
            return false;
        }
    }
    if (EndTest && w.from == w.end) {
        w.spanBound = kWalkerDone;
        return false;
    }
    const CScreenVertex& a = v[w.from];
    const CScreenVertex& b = v[w.to];
    SetUpEdgeStepper(w.x, Major<Columns>(a), Major<Columns>(b), Minor<Columns>(a), Minor<Columns>(b));
    return true;
}

// Finds the top-left, top-right, bottom-left and bottom-right vertices (ties to the lower index) and
// starts walker a on top-left .. bottom-left and walker b on top-right .. bottom-right. `columns`
// swaps the roles of x and y (the column fillers).
void InitEdgeWalkers(const CScreenVertex* vertices, i32 count, bool columns, CEdgeWalker& a, CEdgeWalker& b);
// Bring a row walker to the edge that holds row y (walking to lower, respectively higher, indices) and
// set up its x stepper. The backward walk stops at its end vertex (span bound kWalkerDone, result
// false); the forward one has no such test.
bool StepEdgeBackward(CEdgeWalker& w, i32 y);
bool StepEdgeForward(CEdgeWalker& w, i32 y);
// The same for column walkers (major axis x, stepper along y): the forward walk stops at its end
// vertex, the backward one has no such test.
bool StepColumnEdgeForward(CEdgeWalker& w, i32 x);
bool StepColumnEdgeBackward(CEdgeWalker& w, i32 x);

// First pixel of a span from the left edge's stepper and the pixel after its last from the right
// edge's (the coverage rule).
inline i32 SpanFirst(const CEdgeStepper& left) {
    i32 x = left.value;
    i32 a = ((x & 15) == 8 && left.error != 0 && left.rising) ? 1 : 0;
    return (x + 7 + a) >> 4;
}
inline i32 SpanEnd(const CEdgeStepper& right) {
    i32 x = right.value;
    i32 b = 0;
    if ((x & 15) == 8 && right.error != 0) b = right.rising ? 1 : -1;
    return (x + 7 + b) >> 4;
}

// The first row centre (1/16 pixel) at or below y.
inline i32 FirstCentre(i32 y) { return ((y + 7) & ~15) + 8; }

// Per-pixel change of a coordinate along a span, 12 fraction bits: ((cR - cL) << 12) / (xR - xL), 0 on
// a span of no width.
inline i32 SpanCoordinateStep(i32 cL, i32 cR, i32 xL, i32 xR) {
    if (xR == xL) return 0;
    const i64 dc = static_cast<i64>(cR) - cL, dx = static_cast<i64>(xR) - xL;
    // Coordinates inside a texture (under 2^19 sixteenths) and a span on the screen fit a 32-bit
    // division, which gives the same quotient.
    if (dc > -(1 << 19) && dc < (1 << 19) && dx >= INT_MIN && dx <= INT_MAX)
        return static_cast<i32>(dc * 4096) / static_cast<i32>(dx);
    return static_cast<i32>((dc * 4096) / dx);
}
// SpanCoordinateStep again without its division when the change and the width are those of the
// span before, as they are on every row of a picture that stands upright on the screen.
struct SpanStepMemo {
    i32 Step(i32 cL, i32 cR, i32 xL, i32 xR) {
        const i64 dc = static_cast<i64>(cR) - cL, dx = static_cast<i64>(xR) - xL;
        if (dc != dc_ || dx != dx_) dc_ = dc, dx_ = dx, step_ = SpanCoordinateStep(cL, cR, xL, xR);
        return step_;
    }

private:
    i64 dc_ = 0, dx_ = 0;
    i32 step_ = 0;  // SpanCoordinateStep of no width and no change
};

// The coordinate at the first pixel's centre, 12 fraction bits.
inline i32 SpanCoordinateStart(i32 cL, i32 first, i32 xL, i32 step) {
    const i64 offset = static_cast<i64>(first) * 16 + 8 - xL;
    return static_cast<i32>(static_cast<i64>(cL) * 256 + ((offset * step) >> 4));
}

// Spread form of an RGB565 colour: green in bits 21..26, red in 11..15, blue in 0..4.
[[gnu::always_inline]] inline u32 SpreadColour(u16 c) {
    return ((static_cast<u32>(c) << 16) | c) & 0x07E0F81Fu;
}
// The fixed fog colour, white in spread form.
inline constexpr u32 kFixedFogColour = 0x07E0F81Fu;

// Fog factor 0..32 from the stepped 8 * fog weight F and depth W of an edge: (F / W) >> 5, and 32 (no
// fog) when that is above 32 or negative. The clear spans of the near ground need no division.
inline i32 FogFactor(i32 f8z, i32 w) {
    if (w == 0) return 32;
    i32 f;
    if (w > 0) {  // the depths of the view; a 32-bit quotient cannot overflow here
        if (f8z >= static_cast<i64>(w) * 1024) return 32;
        f = (f8z / w) >> 5;
    } else {
        f = static_cast<i32>(static_cast<i64>(f8z) / w) >> 5;
    }
    return static_cast<u32>(f) > 32 ? 32 : f;
}
// The texel moved towards the fog colour: f = 0 gives the fog colour, 32 the texel.
[[gnu::always_inline]] inline u16 FogBlend(u16 texel, u32 fogSpread, i32 f) {
    u32 r = ((((SpreadColour(texel) - fogSpread) * static_cast<u32>(f)) >> 5) + fogSpread) & 0x07E0F81Fu;
    return static_cast<u16>((r >> 16) | (r & 0xFFFF));
}

// a / b truncated towards zero. One 64-bit division: the tests that would pick a 32-bit division where
// both fit cost more than the narrower division saves.
inline i64 Quotient(i64 a, i64 b) { return a / b; }

// a / b for several a by one b, exactly, with one division for them all: each quotient is a product by
// a floating-point reciprocal, truncated. The integer divider takes one division at a time, and the
// block models need thirteen per span in three dependent stages; products overlap, so the quotients
// whose divisor is known early no longer queue behind the others. (A floating-point division per
// quotient is no help: the moves between integer and floating-point registers make it slower than
// the integer division it would replace on the path from one stage to the next.)
//
// Why the truncated product is exact for |a| < 2^49 and 0 < |b| < 2^53 (both then held exactly by a
// double, as is c = 1 + 2^-50; e = 2^-53 bounds the relative error of one rounding): with A = |a|,
// B = |b|, Q = A / B and k = floor(Q),
//   r = fl(c / B) lies in [(1 - e) c / B, (1 + e) c / B], and p = fl(A * r) in
//   [(1 - e)^2 c Q, (1 + e)^2 c Q]. As (1 - e)^2 c > 1, p >= Q >= k. As (1 + e)^2 c < 1 + 2^-49,
//   p < Q + Q 2^-49 < Q + 1 / B (since A < 2^49) <= k + 1: the next integer above Q is at least 1 / B
//   away, Q being a multiple of 1 / B.
// So trunc(p) = k. Rounding to nearest is symmetric and the conversion truncates towards zero, so the
// signs of a and b carry through as they do in a / b. No correction step is needed; operands outside
// those bounds take the integer division.
class CExactDivisor {
public:
    static constexpr i64 kDividendBound = i64{1} << 49;
    static constexpr i64 kDivisorBound = i64{1} << 53;

    // The divisor's range is tested where it is used, so that the compiler drops the test for a
    // divisor it knows to be in range.
    [[gnu::always_inline]] explicit CExactDivisor(i64 b)
        : divisor_(b), reciprocal_(Reciprocal(b) ? (1.0 + 0x1p-50) / static_cast<double>(b) : 0.0) {}

    [[gnu::always_inline]] i64 Divide(i64 a) const {
        if (Reciprocal(divisor_) && a > -kDividendBound && a < kDividendBound) [[likely]]
            return static_cast<i64>(static_cast<double>(a) * reciprocal_);
        return a / divisor_;
    }

private:
    static bool Reciprocal(i64 b) { return b != 0 && b > -kDivisorBound && b < kDivisorBound; }

    i64 divisor_;
    double reciprocal_;  // unused where the quotients take the integer division
};

// A 64-bit product saturated to 32 bits (the weighted stepper ends of deep scenes).
inline i32 SaturateI32(i64 v) {
    return static_cast<i32>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
}
// The quotient of two steppers (a perspective-correct value at an edge); 0 for a zero depth.
inline i32 StepperQuotient(const CEdgeStepper& q, const CEdgeStepper& w) {
    return w.value != 0 ? q.value / w.value : 0;
}

// StepperQuotient and FogFactor for the quantities of one side, which share its depth: one reciprocal
// serves them all, where each quotient was a division of its own on the way to the span's first pixel.
class CSideQuotients {
public:
    [[gnu::always_inline]] explicit CSideQuotients(const CEdgeStepper& w) : w_(w.value), by_(w.value) {}

    [[gnu::always_inline]] i32 Of(const CEdgeStepper& q) const {
        return w_ != 0 ? static_cast<i32>(by_.Divide(q.value)) : 0;
    }
    // A quotient of 1,024 or more, or below 0, gives 32 as FogFactor's test does.
    [[gnu::always_inline]] i32 Fog(const CEdgeStepper& f8z) const {
        if (w_ == 0) return 32;
        const i32 f = static_cast<i32>(by_.Divide(f8z.value)) >> 5;
        return static_cast<u32>(f) > 32 ? 32 : f;
    }

private:
    i32 w_;
    CExactDivisor by_;
};

// SpanCoordinateStep for the coordinates of one span, which share its width, through one reciprocal.
// Any two i32 coordinates and edges keep the dividend and divisor within CExactDivisor's bounds.
class CSpanSteps {
public:
    [[gnu::always_inline]] CSpanSteps(i32 xL, i32 xR) : flat_(xL == xR), by_(static_cast<i64>(xR) - xL) {}

    [[gnu::always_inline]] i32 Of(i32 cL, i32 cR) const {
        return flat_ ? 0 : static_cast<i32>(by_.Divide((static_cast<i64>(cR) - cL) * 4096));
    }

private:
    bool flat_;
    CExactDivisor by_;
};

// The flat fill of polygon type 0: every covered pixel takes `colour`. Returns the pixels written.
u32 FillFlatPolygon(const CFrameTarget& target, i32 count, const CScreenVertex* vertices, u16 colour);
