// The column fillers: upright faces drawn one screen column at a time, so that a wall's texture row
// (or an edge picture's column) stays constant down a column and only one coordinate is stepped.
// Walker A follows the upper side of the polygon from its leftmost to its rightmost vertex, walker B
// the lower side. Like the row fillers, each column is drawn by a loop made for its encoding and fog
// state when its coordinates stay inside the texture, and by a checked loop otherwise.
#include "view3d/FreeFillers.h"

#include "view3d/SpanLoops.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace {

// The quantities of one side along the major axis x: perspective-weighted (u * z, v * z, z, 8 f z)
// or, for the flat pictures of type 13, linear in screen space. A side keeps only what its filler
// reads, and steps only what moves along its edge.
template <bool Perspective, bool HasU, bool HasV, bool HasFog>
struct ColumnSide {
    CEdgeStepper U, V, W, F;
    bool uMoves = false, vMoves = false, fMoves = false;

    [[gnu::always_inline]] void SetUp(const CEdgeWalker& w, const CUVPair* uv, const i16* fog) {
        SetUp(w.vertices, w.from, w.to, uv, fog);
    }
    // The edge from vertex `from` to vertex `to`.
    [[gnu::always_inline]] void SetUp(const CScreenVertex* v, i32 from, i32 to, const CUVPair* uv,
                                      const i16* fog) {
        const CScreenVertex& a = v[from];
        const CScreenVertex& b = v[to];
        const CUVPair& ta = uv[from];
        const CUVPair& tb = uv[to];
        const i64 fa = 8 * static_cast<i64>(fog[from]), fb = 8 * static_cast<i64>(fog[to]);
        if constexpr (Perspective) {
            if constexpr (HasU)
                SetUpEdgeStepper(U, a.x, b.x, SaturateI32(static_cast<i64>(ta.u) * b.z),
                                 SaturateI32(static_cast<i64>(tb.u) * a.z));
            if constexpr (HasV)
                SetUpEdgeStepper(V, a.x, b.x, SaturateI32(static_cast<i64>(ta.v) * b.z),
                                 SaturateI32(static_cast<i64>(tb.v) * a.z));
            SetUpEdgeStepper(W, a.x, b.x, b.z, a.z);
            if constexpr (HasFog) SetUpEdgeStepper(F, a.x, b.x, SaturateI32(fa * b.z), SaturateI32(fb * a.z));
        } else {
            if constexpr (HasU) SetUpEdgeStepper(U, a.x, b.x, ta.u, tb.u);
            if constexpr (HasV) SetUpEdgeStepper(V, a.x, b.x, ta.v, tb.v);
            if constexpr (HasFog) {
                // Clear at both ends is clear along the whole edge (factor 32 from 1,024 on): no steps.
                if (fa >= 1024 && fb >= 1024)
                    F = CEdgeStepper{1024, -1, 0, 0, 1, 0, 0};
                else
                    SetUpEdgeStepper(F, a.x, b.x, SaturateI32(fa), SaturateI32(fb));
            }
        }
        uMoves = HasU && U.Moves(), vMoves = HasV && V.Moves(), fMoves = HasFog && F.Moves();
    }
    [[gnu::always_inline]] void Step() {
        if (HasU && uMoves) U.Step();
        if (HasV && vMoves) V.Step();
        if constexpr (Perspective) W.Step();
        if (HasFog && fMoves) F.Step();
    }
};

// Coverage of a column: rows from top to bottom - 1.
inline i32 ColumnTop(const CEdgeStepper& a) {
    i32 y = a.value;
    return (y + 7 + (((y & 15) == 8 && a.rising) ? 1 : 0)) >> 4;
}
inline i32 ColumnBottom(const CEdgeStepper& b) {
    i32 y = b.value, k = 0;
    if ((y & 15) == 8) k = b.rising ? 1 : (b.error != 0 ? -1 : 0);
    return (y + 7 + k) >> 4;
}

// Where a column span starts: the target's origin moved by x columns and y rows, as the span addresses
// have it for each orientation.
struct ColumnOrigin {
    u16* pixels;
    i64 xStep, yStep;
    bool valid;
    explicit ColumnOrigin(const CFrameTarget& t) : pixels(t.pixels), xStep(0), yStep(0), valid(true) {
        switch (t.orientation) {
        case 0: xStep = 1, yStep = t.pitch; break;
        case 1: xStep = -static_cast<i64>(t.pitch), yStep = 1; break;
        case 2: xStep = t.pitch, yStep = -1; break;
        default: valid = false; break;
        }
    }
};

// A column walker's indices brought to the edge that holds column x, as WalkEdgeTo walks them; false
// where the walk stops (the end vertex reached, with `EndTest`, or a walk that would not end).
template <bool Forward, bool EndTest>
[[gnu::always_inline]] inline bool WalkColumnEdge(const CScreenVertex* v, i32 count, i32 end, i32& from,
                                                  i32& to, i32 x) {
    i32 guard = 0;
    while (x >= v[to].x) {
        if (EndTest && from == end) break;
        from = to;
        to = Forward ? (to + 1 == count ? 0 : to + 1) : (to == 0 ? count - 1 : to - 1);
        if (++guard > count) return false;
    }
    return !EndTest || from != end;
}

// The corner at the upper left of the usual edge picture, a quad whose left and right sides stand upright
// on the screen (vertices k, k + 1, k + 2, k + 3 at the upper left, upper right, lower right and lower
// left, indices modulo 4, each side longer than nothing), or -1. Such a quad's upper side is the one edge
// from k to k + 1 and its lower side the one from k + 3 to k + 2: the corners and the walks of the general
// loop find exactly these, for the cost of a few compares.
[[gnu::always_inline]] inline i32 UprightQuadCorner(const CScreenVertex* v) {
    // Upright sides pair vertices 0 and 3, 1 and 2 (the upper left corner is 0 or 2) or 0 and 1, 2 and
    // 3 (it is 1 or 3); the corner so found must then lie left of its neighbour and above the others.
    const i32 x0 = v[0].x, x1 = v[1].x, x2 = v[2].x, x3 = v[3].x;
    const bool sides03 = (x0 == x3) & (x1 == x2), sides01 = (x0 == x1) & (x2 == x3);
    const i32 k = sides03 ? (x0 < x1 ? 0 : 2) : (x1 < x2 ? 1 : 3);
    const CScreenVertex &ul = v[k], &ur = v[(k + 1) & 3], &lr = v[(k + 2) & 3], &ll = v[(k + 3) & 3];
    const bool upright = (sides03 | sides01) & (ul.x < ur.x) & (ul.y < ll.y) & (ur.y < lr.y);
    return upright ? k : -1;
}

// The column loop with everything it steps held in local variables rather than in walkers, so that
// the compiler keeps them in registers: the columns between two vertices (of either side) cost the steps
// of what moves, their coverage and their span, and the walk and the set-up happen only where a side
// passes a vertex. `column` gets (x, top, bottom, upper y, lower y, upper side, lower side) of every
// column with top < bottom.
template <typename Upper, typename Lower, typename Column>
[[gnu::always_inline]] inline u32 ColumnRuns(const CFillArgs& args, Column&& column) {
    const CScreenVertex* v = args.vertices;
    const i32 count = args.count;
    CEdgeStepper ya, yb;
    Upper a;
    Lower b;
    bool yaMoves = true, ybMoves = true;  // level edges keep their y
    u32 written = 0;
    auto setUpA = [&](i32 from, i32 to) __attribute__((always_inline)) {
        SetUpEdgeStepper(ya, v[from].x, v[to].x, v[from].y, v[to].y);
        a.SetUp(v, from, to, args.texCoords, args.fog);
        yaMoves = ya.Moves();
    };
    auto setUpB = [&](i32 from, i32 to) __attribute__((always_inline)) {
        SetUpEdgeStepper(yb, v[from].x, v[to].x, v[from].y, v[to].y);
        b.SetUp(v, from, to, args.texCoords, args.fog);
        ybMoves = yb.Moves();
    };
    // The columns from x on while x < until, both sides set up for the first; x after the last.
    auto run = [&](i32 x, i32 until) __attribute__((always_inline)) {
        for (;;) {
            const i32 top = ColumnTop(ya), bottom = ColumnBottom(yb);
            if (top < bottom) {
                column(x >> 4, top, bottom, ya.value, yb.value, a, b);
                written += static_cast<u32>(bottom - top);
            }
            x += 16;
            if (x >= until) return x;
            if (yaMoves) ya.Step();
            a.Step();
            if (ybMoves) yb.Step();
            b.Step();
        }
    };
    if (count == 4) {
        if (const i32 k = UprightQuadCorner(v); k >= 0) {
            const i32 x = FirstCentre(v[k].x), right = v[(k + 1) & 3].x;
            if (x >= right) return 0;
            setUpA(k, (k + 1) & 3);
            setUpB((k + 3) & 3, (k + 2) & 3);
            run(x, right);
            return written;
        }
    }
    i32 aFrom, aEnd, bFrom, bEnd;
    {
        CEdgeWalker A, B;
        InitEdgeWalkersOf<true>(v, count, A, B);
        aFrom = A.start, aEnd = A.end, bFrom = B.start, bEnd = B.end;
    }
    i32 aTo = aFrom, bTo = bFrom;
    const i32 right = v[aEnd].x;
    i32 x = FirstCentre(v[aFrom].x);
    while (x < right) {
        if (x >= v[aTo].x) {
            if (!WalkColumnEdge<true, true>(v, count, aEnd, aFrom, aTo, x)) break;
            setUpA(aFrom, aTo);
        } else {
            if (yaMoves) ya.Step();
            a.Step();
        }
        if (x >= v[bTo].x) {
            if (!WalkColumnEdge<false, false>(v, count, bEnd, bFrom, bTo, x)) break;
            setUpB(bFrom, bTo);
        } else {
            if (ybMoves) yb.Step();
            b.Step();
        }
        x = run(x, std::min({right, v[aTo].x, v[bTo].x}));
    }
    return written;
}

template <typename Fill>
u32 ByEncoding(const CTextureDesc& t, Fill&& fill) {
    switch (t.encoding) {
    case 0: return fill(std::integral_constant<int, 0>{});
    case 1: return fill(std::integral_constant<int, 1>{});
    default: return fill(std::integral_constant<int, 2>{});
    }
}

// A wall column: texture row fixed, u stepped down it; type 9's decal shows the wall through its
// see-through texels; type 8 moves its fog value down the column and blends every pixel.
// A pit side's column through the tables of a FogRamp: the texel's colour as its fog factor blends it.
template <int Enc>
void PitRampLoop(const TexelRow<Enc>& ramp, u16* p, i32 n, i32 step, i32 u, i32 du, i32 f, i32 df) {
    for (; n > 0; --n, p += step, u += du, f += df) {
        const i32 x = u >> 12;
        const u32 block = ramp.Block(x, 0);
        const u32 index = Enc == 0 ? block : 4 * block + static_cast<u32>(x & 1);
        *p = ramp.table[static_cast<u32>(f >> 5) * FogRamp::kEntries + index];
    }
}

// Out of line, and counted by its end pointer: inlined into the column loop, it found no register
// left for the step of u and read it back from the stack at every pixel.
template <int Type, int Enc, bool Fog>
[[gnu::noinline]] void WallLoop(const TexelRow<Enc>& wall, const TexelRow<Enc>& decal, u16* p, i32 n, i32 step,
                                i32 u, i32 du, u32 fogColour, i32 f, i32 df) {
    if (n <= 0) return;
    for (u16* const end = p + static_cast<std::ptrdiff_t>(n) * step; p != end; p += step, u += du) {
        const i32 x = u >> 12;
        u16 c;
        if constexpr (Type == 9) {
            c = decal.At(x, 0);
            if (c == kTransparentPixel) c = wall.At(x, 0);
        } else {
            c = wall.At(x, 0);
        }
        if constexpr (Type == 8) {
            *p = Fog ? FogBlend(c, fogColour, f >> 5) : c;
            f += df;
        } else {
            *p = Shade<Fog>(c, fogColour, f);
        }
    }
}

// Wall faces: one texture row per column (v at the upper edge), u perspective-correct at both ends
// and linear between them. Type 7 plain, 9 with a decal whose see-through texels show the wall, 8 the
// pit sides with their fog changing down the column.
template <int Type, int Enc>
u32 FillWallOf(const CFillArgs& args) {
    const CTextureDesc& t = *args.textures[0];
    const i32 uMax = t.width * 16 - 1, vMax = t.height * 16 - 1;
    const i32 step = args.target->yStep;
    const bool unchecked =
        TextureTableCoversTexels(t) && (Type != 9 || TextureTableCoversTexels(*args.textures[1]));
    // Plain walls blend their table once for the columns of one fog factor; the decal's see-through
    // test and the pit sides' fog down each column blend per pixel.
    const u32 entries = unchecked ? TableEntriesUsed(t) : 0;
    FoggedTable fogged;
    struct NoRamp {};
    std::conditional_t<Type == 8, FogRamp, NoRamp> ramp;
    const i64 uPast = static_cast<i64>(t.width) << 12;  // the first u past the texture's last column
    const ColumnOrigin origin(*args.target);
    if (!origin.valid) return 0;
    using Upper = ColumnSide<true, true, true, true>;
    using Lower = ColumnSide<true, true, false, Type == 8>;
    return ColumnRuns<Upper, Lower>(
        args, [&](i32 x, i32 top, i32 bottom, i32 yA, i32 yB, const Upper& a,
                  const Lower& b) __attribute__((always_inline)) {
            const i32 n = bottom - top;
            const CSpan span{origin.pixels + (x * origin.xStep + top * origin.yStep),
                             origin.pixels + (x * origin.xStep + bottom * origin.yStep)};
            const i32 uA = std::clamp(StepperQuotient(a.U, a.W), 0, uMax),
                      uB = std::clamp(StepperQuotient(b.U, b.W), 0, uMax);
            const i32 row = std::clamp(StepperQuotient(a.V, a.W), 0, vMax) >> 4;
            const i32 du = SpanCoordinateStep(uA, uB, yA, yB);
            i32 u = SpanCoordinateStart(uA, top, yA, du);
            i32 f, df = 0;
            if constexpr (Type == 8) {
                const i32 fA = std::clamp(StepperQuotient(a.F, a.W), 0, 1024),
                          fB = std::clamp(StepperQuotient(b.F, b.W), 0, 1024);
                df = yB != yA ? static_cast<i32>((static_cast<i64>(fB - fA) << 4) / (yB - yA)) : 0;
                f = fA;
            } else {
                f = FogFactor(a.F.value, a.W.value);
            }
            // The wall's and the decal's texel rows, the wall's table blended by f where that pays (f
            // is 32 then).
            auto texelRows = [&](i32 & f) __attribute__((always_inline)) {
                const u16* colours = t.table;
                if (Type == 7 && f != 32 && fogged.For(t, entries, args.fogColour, f, n)) {
                    colours = fogged.Colours();
                    f = 32;
                }
                const TexelRow<Enc> wall(t, colours, row);
                return std::pair{
                    wall, Type == 9 ? TexelRow<Enc>(*args.textures[1], args.textures[1]->table, row) : wall};
            };
            // The usual column of a wall: u inside the texture from the first pixel to the last, one loop.
            if (Type != 8 && unchecked) {
                const i64 last = u + static_cast<i64>(du) * (n - 1);
                if (std::min<i64>(u, last) >= 0 && std::max<i64>(u, last) < uPast) {
                    const auto [wall, decal] = texelRows(f);
                    if (f == 32)
                        WallLoop<Type, Enc, false>(wall, decal, span.start, n, step, u, du, args.fogColour, f,
                                                   0);
                    else
                        WallLoop<Type, Enc, true>(wall, decal, span.start, n, step, u, du, args.fogColour, f,
                                                  0);
                    return;
                }
            }
            // The pit sides' fog value is clamped like a coordinate: its factor (value >> 5) to 0..32.
            SteppedCoordinate cu, cf;
            if (unchecked && cu.Split(u, du, n, t.width - 1) && (Type != 8 || cf.Split(f, df, n, 32, 5))) {
                // Named, not bound: the runs' lambda below takes them in, which structured bindings
                // cannot be for every compiler the game is built with.
                const auto rows = texelRows(f);
                const TexelRow<Enc>& wall = rows.first;
                const TexelRow<Enc>& decal = rows.second;
                if constexpr (Type == 8) {
                    if (ramp.Prepare(t, entries, args.fogColour, cf.ValueAt(0) >> 5, cf.ValueAt(n - 1) >> 5,
                                     n)) {
                        const TexelRow<Enc> shaded(t, ramp.Tables(), row);
                        ForEachRun(n, cu, &cf, [&](i32 k, i32 count) {
                            PitRampLoop<Enc>(shaded, span.start + k * step, count, step, cu.ValueAt(k),
                                             cu.StepAt(k), cf.ValueAt(k), cf.StepAt(k));
                        });
                        return;
                    }
                }
                ForEachRun(n, cu, Type == 8 ? &cf : nullptr, [&](i32 k, i32 count) {
                    u16* p = span.start + k * step;
                    const i32 runF = Type == 8 ? cf.ValueAt(k) : f, runDf = Type == 8 ? cf.StepAt(k) : 0;
                    if (Type == 8 || f != 32)
                        WallLoop<Type, Enc, true>(wall, decal, p, count, step, cu.ValueAt(k), cu.StepAt(k),
                                                  args.fogColour, runF, runDf);
                    else
                        WallLoop<Type, Enc, false>(wall, decal, p, count, step, cu.ValueAt(k), cu.StepAt(k),
                                                   args.fogColour, runF, runDf);
                });
                return;
            }
            if constexpr (Type == 8) {
                for (u16* p = span.start; p != span.end; p += step, u += du, f += df)
                    *p = FogBlend(ClampedTexel(t, u >> 12, row), args.fogColour, std::clamp(f >> 5, 0, 32));
                return;
            }
            for (u16* p = span.start; p != span.end; p += step, u += du) {
                u16 c;
                if constexpr (Type == 9) {
                    c = ClampedTexel(*args.textures[1], u >> 12, row);
                    if (c == kTransparentPixel) c = ClampedTexel(t, u >> 12, row);
                } else {
                    c = ClampedTexel(t, u >> 12, row);
                }
                *p = f == 32 ? c : FogBlend(c, args.fogColour, f);
            }
        });
}

template <int Type>
u32 FillWall(const CFillArgs& args) {
    if (!UsableTexture(args.textures[0]) || args.count < 3) return 0;
    if (Type == 9 && !UsableTexture(args.textures[1])) return 0;
    return ByEncoding(*args.textures[0],
                      [&](auto enc) { return FillWallOf<Type, decltype(enc)::value>(args); });
}

// An edge picture's column: picture column fixed, v stepped down it; see-through texels (0xFFFF,
// block index 0, texel index 0 of encoding 0) leave the pixel.
// v is stepped in 64 bits, which spares the widening of each texel row for the address: its values
// stay inside the picture, so they are those of 32-bit steps.
template <int Enc, bool Fog>
[[gnu::always_inline]] inline void EdgePictureLoop(const TexelColumn<Enc>& t, u16* p, i32 n, i32 step, i32 v32,
                                                   i32 dv32, u32 fogColour, i32 f) {
    const u8* const column = t.column;
    const u16* const table = t.table;
    const i64 stride = t.stride, dv = dv32;
    for (i64 v = v32; n > 0; --n, p += step, v += dv) {
        const i64 y = v >> 12;
        u32 block;
        if constexpr (Enc == 0) {
            block = column[y * stride];
        } else if constexpr (Enc == 1) {
            block = column[(y >> 1) * stride];
        } else {
            const u8* b = column + (y >> 1) * stride;
            block = static_cast<u32>(b[0] | (b[1] << 8));
        }
        if (block == 0) continue;
        const u16 c = Enc == 0 ? table[block] : table[4 * block + 2 * static_cast<u32>(y & 1)];
        if (c == kTransparentPixel) continue;
        *p = Shade<Fog>(c, fogColour, f);
    }
}

// The columns of an edge picture whose v would leave the picture somewhere: the runs that stay inside
// and the held texels before and after them, or the checked loop.
template <int Enc>
[[gnu::noinline]] void EdgePictureColumnAtEdges(const CTextureDesc& t, bool unchecked, u16* start, u16* end,
                                                i32 n, i32 step, i32 column, i32 v, i32 dv, u32 fogColour,
                                                i32 f) {
    SteppedCoordinate cv;
    if (unchecked && cv.Split(v, dv, n, t.height - 1)) {
        const TexelColumn<Enc> texels(t, t.table, std::clamp(column, 0, t.width - 1));
        ForEachRun(n, cv, nullptr, [&](i32 k, i32 count) {
            u16* p = start + k * step;
            if (f == 32)
                EdgePictureLoop<Enc, false>(texels, p, count, step, cv.ValueAt(k), cv.StepAt(k), fogColour, f);
            else
                EdgePictureLoop<Enc, true>(texels, p, count, step, cv.ValueAt(k), cv.StepAt(k), fogColour, f);
        });
        return;
    }
    for (u16* p = start; p != end; p += step, v += dv) {
        u16 c;
        if (!PictureTexelAt(t, column, v >> 12, true, c)) continue;
        *p = f == 32 ? c : FogBlend(c, fogColour, f);
    }
}

// StepperQuotient(q, w) clamped to 0..last, without the division where the clamp decides: for a
// positive depth, a weighted coordinate of 0 or less gives 0 (v along the upper edge of every upright
// picture), and one of (last + 1) * w or more gives last (v along its lower edge).
[[gnu::always_inline]] inline i32 ClampedQuotient(const CEdgeStepper& q, const CEdgeStepper& w, i32 last) {
    if (w.value > 0) {
        if (q.value <= 0) return 0;
        if (q.value >= (static_cast<i64>(last) + 1) * w.value) return last;
        return q.value / w.value;
    }
    return std::clamp(StepperQuotient(q, w), 0, last);
}

// Flat pictures on a cell edge seen at a slant: one picture column per screen column, v stepped down
// it; see-through texels (0xFFFF, block index 0, and texel index 0 of encoding 0) leave the pixel.
template <bool Perspective, int Enc>
u32 FillEdgePictureOf(const CFillArgs& args) {
    const CTextureDesc& t = *args.textures[0];
    const i32 uMax = t.width * 16 - 1, vMax = t.height * 16 - 1;
    const i32 step = args.target->yStep;
    const ColumnOrigin origin(*args.target);
    if (!origin.valid) return 0;
    const bool unchecked = TextureTableCoversTexels(t);
    const i64 vPast = static_cast<i64>(t.height) << 12;  // the first v below the picture
    SpanStepMemo steps;
    using Upper = ColumnSide<Perspective, true, true, true>;
    using Lower = ColumnSide<Perspective, false, true, false>;
    return ColumnRuns<Upper, Lower>(args, [&](i32 x, i32 top, i32 bottom, i32 yA, i32 yB, const Upper& a,
                                              const Lower& b) __attribute__((always_inline)) {
        i32 column, vA, vB, f;
        if constexpr (Perspective) {
            column = ClampedQuotient(a.U, a.W, uMax) >> 4;
            vA = ClampedQuotient(a.V, a.W, vMax);
            vB = ClampedQuotient(b.V, b.W, vMax);
            f = FogFactor(a.F.value, a.W.value);
        } else {
            column = a.U.value >> 4;
            vA = a.V.value;
            vB = b.V.value;
            f = a.F.value >> 5;
            if (static_cast<u32>(f) > 32) f = 32;
        }
        const i32 dv = Perspective ? SpanCoordinateStep(vA, vB, yA, yB) : steps.Step(vA, vB, yA, yB);
        const i32 v = SpanCoordinateStart(vA, top, yA, dv);
        const i32 n = bottom - top;
        u16* const start = origin.pixels + (x * origin.xStep + top * origin.yStep);
        // The usual column: v inside the picture from the first pixel to the last.
        const i64 last = v + static_cast<i64>(dv) * (n - 1);
        if (unchecked && std::min<i64>(v, last) >= 0 && std::max<i64>(v, last) < vPast) {
            const TexelColumn<Enc> texels(t, t.table, std::clamp(column, 0, t.width - 1));
            if (f == 32)
                EdgePictureLoop<Enc, false>(texels, start, n, step, v, dv, args.fogColour, f);
            else
                EdgePictureLoop<Enc, true>(texels, start, n, step, v, dv, args.fogColour, f);
            return;
        }
        u16* const end = origin.pixels + (x * origin.xStep + bottom * origin.yStep);
        EdgePictureColumnAtEdges<Enc>(t, unchecked, start, end, n, step, column, v, dv, args.fogColour, f);
    });
}

template <bool Perspective>
u32 FillEdgePicture(const CFillArgs& args) {
    if (!UsableTexture(args.textures[0]) || args.count < 3) return 0;
    return ByEncoding(*args.textures[0],
                      [&](auto enc) { return FillEdgePictureOf<Perspective, decltype(enc)::value>(args); });
}

// A side that steps nothing: the columns' coverage alone.
struct NoSide {
    [[gnu::always_inline]] void SetUp(const CScreenVertex*, i32, i32, const CUVPair*, const i16*) {}
    [[gnu::always_inline]] void Step() {}
};

}  // namespace

void CoverWallColumns(const CScreenVertex* vertices, i32 count, CBackgroundCover& cover) {
    if (count < 3) return;
    CFillArgs args;
    args.vertices = vertices;
    args.count = count;
    ColumnRuns<NoSide, NoSide>(args, [&](i32 x, i32 top, i32 bottom, i32, i32, const NoSide&, const NoSide&) {
        cover.AddColumn(x, top, bottom);
    });
}

u32 FillColumnPolygon7(const CFillArgs& a) { return FillWall<7>(a); }
u32 FillColumnPolygon8(const CFillArgs& a) { return FillWall<8>(a); }
u32 FillColumnPolygon9(const CFillArgs& a) { return FillWall<9>(a); }
u32 FillColumnPolygon13(const CFillArgs& a) { return FillEdgePicture<false>(a); }
u32 FillColumnPolygon14(const CFillArgs& a) { return FillEdgePicture<true>(a); }
