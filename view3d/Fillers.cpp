#include "view3d/Fillers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The quotients truncate towards zero, so those of -|dq| are those of |dq| negated: one division gives
// each quotient and its remainder.
void SetUp(CEdgeStepper& s, i32 d, i32 y0, i32 y1, i32 q0, i32 q1, i64 unit, bool rising) {
    i64 dy = static_cast<i64>(y1) - y0;
    const i64 dq = static_cast<i64>(q1) - q0;
    if (dy <= 0) dy = 1;  // callers never pass an empty edge; keep a division by zero out regardless
    s.denominator = static_cast<i32>(dy);
    s.rising = rising ? 1 : 0;
    s.sign = rising ? 1 : -1;
    if (dq == 0) {  // a quantity constant along the edge, as on the upright sides of a picture
        s.value = q0;
        s.step = s.error = s.errorIncrement = 0;
        return;
    }
    const u64 adq = static_cast<u64>(dq < 0 ? -dq : dq), udy = static_cast<u64>(dy);
    const u64 first = adq * static_cast<u64>(d), perSample = adq * static_cast<u64>(unit);
    u64 firstWhole, stepWhole, firstRest, stepRest;
    if (perSample <= UINT32_MAX && first <= UINT32_MAX && udy <= UINT32_MAX) {  // the faster 32-bit division
        const u32 a = static_cast<u32>(first), b = static_cast<u32>(perSample), c = static_cast<u32>(udy);
        firstWhole = a / c, firstRest = a % c, stepWhole = b / c, stepRest = b % c;
    } else {
        firstWhole = first / udy, firstRest = first % udy, stepWhole = perSample / udy,
        stepRest = perSample % udy;
    }
    s.value = static_cast<i32>(q0 + (dq < 0 ? -static_cast<i64>(firstWhole) : static_cast<i64>(firstWhole)));
    s.step = static_cast<i32>(dq < 0 ? -static_cast<i64>(stepWhole) : static_cast<i64>(stepWhole));
    s.error = static_cast<i32>(firstRest);
    s.errorIncrement = static_cast<i32>(stepRest);
}

// A row of one colour sixteen bytes at a time: the compiler makes a loop of two-byte stores of
// std::fill on 16-bit pixels.
void FillRow(u16* p, std::ptrdiff_t n, u16 colour) {
    const u64 four = colour * 0x0001000100010001ull;
    const u64 eight[2] = {four, four};
    for (; n >= 8; n -= 8, p += 8) std::memcpy(p, eight, sizeof eight);
    for (; n > 0; --n) *p++ = colour;
}

}  // namespace

CEdgeStepper WideEdgeStepper(i32 y0, i32 y1, i32 q0, i32 q1) {
    i32 d = ((y0 + 7) & ~15) + 8 - y0;
    CEdgeStepper s;
    SetUp(s, d, y0, y1, q0, q1, 16, static_cast<i64>(q1) - q0 > 0);
    return s;
}

void SetUpCellEdgeStepper(CEdgeStepper& s, i32 y0, i32 y1, i32 q0, i32 q1) {
    i32 d = ((y0 + 1023) & ~1023) - y0;
    SetUp(s, d, y0, y1, q0, q1, 1024, static_cast<i64>(q1) - q0 >= 0);
}

void InitEdgeWalkers(const CScreenVertex* v, i32 n, bool columns, CEdgeWalker& a, CEdgeWalker& b) {
    a = CEdgeWalker{};
    b = CEdgeWalker{};
    if (columns)
        InitEdgeWalkersOf<true>(v, n, a, b);
    else
        InitEdgeWalkersOf<false>(v, n, a, b);
}

bool StepEdgeBackward(CEdgeWalker& w, i32 y) { return WalkEdgeTo<false, false, true>(w, y); }
bool StepEdgeForward(CEdgeWalker& w, i32 y) { return WalkEdgeTo<false, true, false>(w, y); }
bool StepColumnEdgeForward(CEdgeWalker& w, i32 x) { return WalkEdgeTo<true, true, true>(w, x); }
bool StepColumnEdgeBackward(CEdgeWalker& w, i32 x) { return WalkEdgeTo<true, false, false>(w, x); }

u32 FillFlatPolygon(const CFrameTarget& target, i32 n, const CScreenVertex* v, u16 colour) {
    if (n < 3) return 0;
    CEdgeWalker left, right;
    InitEdgeWalkers(v, n, false, left, right);
    const i32 bottom = v[left.end].y;
    i32 y = FirstCentre(v[left.start].y);
    u32 written = 0;
    for (; y < bottom; y += 16) {
        if (y >= v[left.to].y) {
            if (!StepEdgeBackward(left, y)) break;
        } else {
            left.x.Step();
        }
        if (y >= v[right.to].y) {
            if (!StepEdgeForward(right, y)) break;
        } else {
            right.x.Step();
        }
        i32 first = SpanFirst(left.x);
        i32 last1 = SpanEnd(right.x);
        if (first >= last1) continue;
        CSpan span;
        GetSpanAddresses(target, y >> 4, first, last1, span);
        if (target.xStep == 1)
            FillRow(span.start, span.end - span.start, colour);
        else
            for (u16* p = span.start; p != span.end; p += target.xStep) *p = colour;
        written += static_cast<u32>(last1 - first);
    }
    return written;
}
