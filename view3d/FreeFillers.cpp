// The row fillers: ground types 1..5 under every heading, ceilings, block models, upright pictures and
// the background. They share the row loop of Fillers.h; what differs is which edge quantities they
// step and how a pixel picks its texel. Each span is drawn by a loop made for its polygon type, the
// first texture's encoding and its fog state (SpanLoops.h); the checked loops below it serve the spans
// whose coordinates would leave the texture and the textures whose table does not cover their texels.
#include "view3d/FreeFillers.h"

#include "view3d/SpanLoops.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>

namespace {

// The steppers of one side: u * z, v * z, the depth and 8 * fog * z, weighted so that their quotients
// are the perspective-correct values at the edge. A side steps only the quantities its filler reads.
template <bool HasU, bool HasV, bool HasFog>
struct PerspectiveSide {
    CEdgeStepper U, V, W, F;

    void SetUp(const CEdgeWalker& w, const CUVPair* uv, const i16* fogWeights) {
        SetUp(w.vertices, w.from, w.to, uv, fogWeights);
    }
    // The edge from vertex `from` to vertex `to`.
    [[gnu::always_inline]] void SetUp(const CScreenVertex* v, i32 from, i32 to, const CUVPair* uv,
                                      const i16* fogWeights) {
        const CScreenVertex& a = v[from];
        const CScreenVertex& b = v[to];
        const CUVPair& ta = uv[from];
        const CUVPair& tb = uv[to];
        if constexpr (HasU)
            SetUpEdgeStepper(U, a.y, b.y, SaturateI32(static_cast<i64>(ta.u) * b.z),
                             SaturateI32(static_cast<i64>(tb.u) * a.z));
        if constexpr (HasV)
            SetUpEdgeStepper(V, a.y, b.y, SaturateI32(static_cast<i64>(ta.v) * b.z),
                             SaturateI32(static_cast<i64>(tb.v) * a.z));
        SetUpEdgeStepper(W, a.y, b.y, b.z, a.z);
        if constexpr (HasFog) {
            i64 fa = 8 * static_cast<i64>(fogWeights[from]), fb = 8 * static_cast<i64>(fogWeights[to]);
            SetUpEdgeStepper(F, a.y, b.y, SaturateI32(fa * b.z), SaturateI32(fb * a.z));
        }
    }
    [[gnu::always_inline]] void Step() {
        if constexpr (HasU) U.Step();
        if constexpr (HasV) V.Step();
        W.Step();
        if constexpr (HasFog) F.Step();
    }
};

// The same quantities stepped linearly in screen space (the pictures and the background): u on both
// sides, v and the fog on the left. The upright sides of a picture keep u and the fog constant, so a
// side steps only what moves along its edge.
template <bool Left>
struct LinearSide {
    CEdgeStepper U, V, F;
    bool uMoves = false, vMoves = false, fMoves = false;

    void SetUp(const CEdgeWalker& w, const CUVPair* uv, const i16* fogWeights) {
        SetUp(w.vertices, w.from, w.to, uv, fogWeights);
    }
    [[gnu::always_inline]] void SetUp(const CScreenVertex* v, i32 from, i32 to, const CUVPair* uv,
                                      const i16* fogWeights) {
        const CScreenVertex& a = v[from];
        const CScreenVertex& b = v[to];
        SetUpEdgeStepper(U, a.y, b.y, uv[from].u, uv[to].u);
        uMoves = U.Moves();
        if constexpr (Left) {
            SetUpEdgeStepper(V, a.y, b.y, uv[from].v, uv[to].v);
            SetUpEdgeStepper(F, a.y, b.y, 8 * fogWeights[from], 8 * fogWeights[to]);
            vMoves = V.Moves(), fMoves = F.Moves();
        }
    }
    [[gnu::always_inline]] void Step() {
        if (uMoves) U.Step();
        if constexpr (Left) {
            if (vMoves) V.Step();
            if (fMoves) F.Step();
        }
    }
};

// The row loop of every row filler: walks both sides, keeps their steppers, and hands each non-empty
// span (row, first, last + 1) to `span`, which returns false to stop the polygon. With
// `StopWhenReversed` a row whose span is reversed (its right side left of its left side) ends the
// polygon: a face seen from behind draws nothing from there on.
template <typename LeftSide, typename RightSide, bool StopWhenReversed = false, typename Span>
u32 RowLoop(const CFillArgs& args, Span&& span) {
    const CScreenVertex* v = args.vertices;
    CEdgeWalker left, right;
    InitEdgeWalkersOf<false>(v, args.count, left, right);
    LeftSide ls;
    RightSide rs;
    const i32 bottom = v[left.end].y;
    u32 written = 0;
    bool leftMoves = true, rightMoves = true;  // upright edges keep their x
    for (i32 y = FirstCentre(v[left.start].y); y < bottom; y += 16) {
        if (y >= v[left.to].y) {
            if (!WalkEdgeTo<false, false, true>(left, y)) break;
            ls.SetUp(left, args.texCoords, args.fog);
            leftMoves = left.x.Moves();
        } else {
            if (leftMoves) left.x.Step();
            ls.Step();
        }
        if (y >= v[right.to].y) {
            if (!WalkEdgeTo<false, true, false>(right, y)) break;
            rs.SetUp(right, args.texCoords, args.fog);
            rightMoves = right.x.Moves();
        } else {
            if (rightMoves) right.x.Step();
            rs.Step();
        }
        const i32 first = SpanFirst(left.x), last1 = SpanEnd(right.x);
        if (first >= last1) {
            if (StopWhenReversed && first > last1) break;
            continue;
        }
        if (!span(y, first, last1, left, right, ls, rs)) break;
        written += static_cast<u32>(last1 - first);
    }
    return written;
}

// A row walker's indices brought to the edge that holds row y, as WalkEdgeTo walks them; false where
// the walk stops (the end vertex reached, with `EndTest`, or a walk that would not end).
template <bool Forward, bool EndTest>
[[gnu::always_inline]] inline bool WalkRowEdge(const CScreenVertex* v, i32 count, i32 end, i32& from, i32& to,
                                               i32 y) {
    i32 guard = 0;
    while (y >= v[to].y) {
        if (EndTest && from == end) break;
        from = to;
        to = Forward ? (to + 1 == count ? 0 : to + 1) : (to == 0 ? count - 1 : to - 1);
        if (++guard > count) return false;
    }
    return !EndTest || from != end;
}

// RowLoop with everything it steps held in local variables rather than in walkers, so that the
// compiler keeps them in registers: the rows between two vertices (of either side) cost the steps of
// what moves, their coverage and their span, and the walk and the set-up happen only where a side
// passes a vertex. `span` gets (y, first, last + 1, left x, right x, left side, right side) of every
// non-empty row and returns false to stop the polygon.
template <typename LeftSide, typename RightSide, bool StopWhenReversed = false, typename Span>
[[gnu::always_inline]] inline u32 RowRuns(const CFillArgs& args, Span&& span) {
    const CScreenVertex* v = args.vertices;
    const i32 count = args.count;
    i32 lFrom, lEnd, rFrom, rEnd;
    {
        CEdgeWalker left, right;
        InitEdgeWalkersOf<false>(v, count, left, right);
        lFrom = left.start, lEnd = left.end, rFrom = right.start, rEnd = right.end;
    }
    i32 lTo = lFrom, rTo = rFrom;
    CEdgeStepper xl, xr;
    LeftSide ls;
    RightSide rs;
    bool xlMoves = true, xrMoves = true;  // upright edges keep their x
    const i32 bottom = v[lEnd].y;
    u32 written = 0;
    i32 y = FirstCentre(v[lFrom].y);
    while (y < bottom) {
        if (y >= v[lTo].y) {
            if (!WalkRowEdge<false, true>(v, count, lEnd, lFrom, lTo, y)) break;
            SetUpEdgeStepper(xl, v[lFrom].y, v[lTo].y, v[lFrom].x, v[lTo].x);
            ls.SetUp(v, lFrom, lTo, args.texCoords, args.fog);
            xlMoves = xl.Moves();
        } else {
            if (xlMoves) xl.Step();
            ls.Step();
        }
        if (y >= v[rTo].y) {
            if (!WalkRowEdge<true, false>(v, count, rEnd, rFrom, rTo, y)) break;
            SetUpEdgeStepper(xr, v[rFrom].y, v[rTo].y, v[rFrom].x, v[rTo].x);
            rs.SetUp(v, rFrom, rTo, args.texCoords, args.fog);
            xrMoves = xr.Moves();
        } else {
            if (xrMoves) xr.Step();
            rs.Step();
        }
        const i32 until = std::min({bottom, v[lTo].y, v[rTo].y});
        for (;;) {
            const i32 first = SpanFirst(xl), last1 = SpanEnd(xr);
            if (first < last1) {
                if (!span(y, first, last1, xl.value, xr.value, ls, rs)) return written;
                written += static_cast<u32>(last1 - first);
            } else if (StopWhenReversed && first > last1) {
                return written;
            }
            y += 16;
            if (y >= until) break;
            if (xlMoves) xl.Step();
            ls.Step();
            if (xrMoves) xr.Step();
            rs.Step();
        }
    }
    return written;
}

// The encoding a loop is made for: 0, 1, and 2 for every other (read as two-byte blocks).
template <typename Fill>
u32 ByEncoding(const CTextureDesc& t, Fill&& fill) {
    switch (t.encoding) {
    case 0: return fill(std::integral_constant<int, 0>{});
    case 1: return fill(std::integral_constant<int, 1>{});
    default: return fill(std::integral_constant<int, 2>{});
    }
}

enum class Axis { kFree, kRowConstant, kColumnConstant };

// Ground texel choice of polygon types 1..5 at texel (x, y) of texture 1's layout, the checked way.
inline bool MaskAtChecked(const CMaskDesc* m, i32 x, i32 y) { return m && m->bits && MaskBit(*m, x, y); }

template <int Type>
inline u16 GroundColour(const CFillArgs& a, i32 x, i32 y) {
    const CTextureDesc& t1 = *a.textures[0];
    if constexpr (Type == 1) {
        return TextureTexel(t1, x, y);
    } else if constexpr (Type == 2) {
        return MaskAtChecked(a.masks[0], x, y) ? TextureTexel(*a.textures[1], x, y) : TextureTexel(t1, x, y);
    } else if constexpr (Type == 3) {
        if (MaskAtChecked(a.masks[1], x, y)) return TextureTexel(*a.textures[2], x, y);
        return MaskAtChecked(a.masks[0], x, y) ? TextureTexel(*a.textures[1], x, y) : TextureTexel(t1, x, y);
    } else if constexpr (Type == 4) {
        u16 c = TextureTexel(*a.textures[1], x, y);
        return c != kTransparentPixel ? c : TextureTexel(t1, x, y);
    } else {
        u16 c = TextureTexel(*a.textures[2], x, y);
        if (c != kTransparentPixel) return c;
        return MaskAtChecked(a.masks[0], x, y) ? TextureTexel(*a.textures[1], x, y) : TextureTexel(t1, x, y);
    }
}

// The same choice through the span's readers.
template <int Type, typename Texels, typename Mask>
inline u16 GroundPick(const Texels& t1, const Texels& t2, const Texels& t3, const Mask& a, const Mask& b,
                      i32 x, i32 y) {
    if constexpr (Type == 1) {
        return t1.At(x, y);
    } else if constexpr (Type == 2) {
        return a.At(x, y) ? t2.At(x, y) : t1.At(x, y);
    } else if constexpr (Type == 3) {
        if (b.At(x, y)) return t3.At(x, y);
        return a.At(x, y) ? t2.At(x, y) : t1.At(x, y);
    } else if constexpr (Type == 4) {
        const u16 c = t2.At(x, y);
        return c != kTransparentPixel ? c : t1.At(x, y);
    } else {
        const u16 c = t3.At(x, y);
        if (c != kTransparentPixel) return c;
        return a.At(x, y) ? t2.At(x, y) : t1.At(x, y);
    }
}

constexpr int GroundTextures(int type) { return type == 1 ? 1 : (type == 2 || type == 4 ? 2 : 3); }
constexpr int GroundMasks(int type) { return type == 3 ? 2 : (type == 2 || type == 5 ? 1 : 0); }

template <int Type>
bool GroundUsable(const CFillArgs& a) {
    for (int k = 0; k < GroundTextures(Type); ++k)
        if (!UsableTexture(a.textures[k])) return false;
    return a.count >= 3;
}

// Whether the span loops may read the polygon's textures and masks without checks: every table covers
// its texels and every mask the type reads is there.
template <int Type>
bool GroundReadsUnchecked(const CFillArgs& a) {
    for (int k = 0; k < GroundTextures(Type); ++k)
        if (!TextureTableCoversTexels(*a.textures[k])) return false;
    for (int k = 0; k < GroundMasks(Type); ++k)
        if (!a.masks[k] || !a.masks[k]->bits) return false;
    return true;
}

// One span of a ground polygon: its pixels, the stepped coordinates (12 fraction bits; the constant one
// is left alone), the constant texel row or column, and the fog factor.
struct GroundSpan {
    u16* p;
    i32 n, step;
    i32 u, du, v, dv;
    i32 constant;
    i32 fog;
};

template <int Type, Axis Mode, int Enc, bool Fog>
void GroundLoop(const CFillArgs& args, const GroundSpan& s, const u16* const* colours) {
    using Texels = std::conditional_t<
        Mode == Axis::kRowConstant, TexelRow<Enc>,
        std::conditional_t<Mode == Axis::kColumnConstant, TexelColumn<Enc>, TexelsAt<Enc>>>;
    using Mask = std::conditional_t<Mode == Axis::kRowConstant, MaskRow,
                                    std::conditional_t<Mode == Axis::kColumnConstant, MaskColumn, MaskAt>>;
    const Texels t1(*args.textures[0], colours[0], s.constant);
    const Texels t2 = GroundTextures(Type) >= 2 ? Texels(*args.textures[1], colours[1], s.constant) : t1;
    const Texels t3 = GroundTextures(Type) >= 3 ? Texels(*args.textures[2], colours[2], s.constant) : t1;
    const Mask a(GroundMasks(Type) >= 1 ? args.masks[0]->bits : nullptr, s.constant);
    const Mask b(GroundMasks(Type) >= 2 ? args.masks[1]->bits : nullptr, s.constant);
    const u32 fogColour = args.fogColour;
    const i32 f = s.fog, step = s.step, du = s.du, dv = s.dv;
    i32 u = s.u, v = s.v;
    u16* p = s.p;
    if constexpr (Type == 1 && Mode == Axis::kFree && Enc == 0) {
#if defined(__SSE2__) && defined(__x86_64__)
        if (step == 1) {
            // Along a row of the frame, as the game draws, the indices need not go through memory:
            // four a step come out of the vector two at a time and their colours go out in one store.
            // The ground is most of a turning frame's pixels, and the round trip and the loop around
            // each pixel cost it about a fifth of its time.
            const u8* const data = t1.data;
            const u16* const table = t1.table;
            auto lanes = [](i32 c, i32 d) {
                const u32 c0 = static_cast<u32>(c), d0 = static_cast<u32>(d);
                return _mm_setr_epi32(static_cast<i32>(c0), static_cast<i32>(c0 + d0),
                                      static_cast<i32>(c0 + 2 * d0), static_cast<i32>(c0 + 3 * d0));
            };
            __m128i U = lanes(u, du), V = lanes(v, dv);
            const __m128i stepU = _mm_set1_epi32(static_cast<i32>(4 * static_cast<u32>(du)));
            const __m128i stepV = _mm_set1_epi32(static_cast<i32>(4 * static_cast<u32>(dv)));
            const __m128i w = _mm_set1_epi32(t1.width);
            auto colour = [&](u64 index) { return u64{Shade<Fog>(table[data[index]], fogColour, f)}; };
            auto four = [&](__m128i atU, __m128i atV) __attribute__((always_inline)) {
                const __m128i index =
                    _mm_add_epi32(_mm_madd_epi16(_mm_srai_epi32(atV, 12), w), _mm_srai_epi32(atU, 12));
                const u64 low = static_cast<u64>(_mm_cvtsi128_si64(index));
                const u64 high = static_cast<u64>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index)));
                return colour(low & 0xFFFFFFFF) | colour(low >> 32) << 16 | colour(high & 0xFFFFFFFF) << 32 |
                       colour(high >> 32) << 48;
            };
            // Eight pixels a turn: at four, the loop's own count, test and branch were a tenth of
            // each pixel's instructions.
            const __m128i stepU8 = _mm_add_epi32(stepU, stepU), stepV8 = _mm_add_epi32(stepV, stepV);
            i32 k = 0;
            for (; k + 8 <= s.n; k += 8) {
                const u64 first = four(U, V);
                const u64 second = four(_mm_add_epi32(U, stepU), _mm_add_epi32(V, stepV));
                std::memcpy(p + k, &first, sizeof first);
                std::memcpy(p + k + 4, &second, sizeof second);
                U = _mm_add_epi32(U, stepU8), V = _mm_add_epi32(V, stepV8);
            }
            if (k + 4 <= s.n) {
                const u64 last = four(U, V);
                std::memcpy(p + k, &last, sizeof last);
                k += 4;
            }
            // The last pixels as the lanes would have stepped them: inside the texture, nothing wraps.
            for (; k < s.n; ++k) {
                const i32 x =
                    static_cast<i32>(static_cast<u32>(u) + static_cast<u32>(k) * static_cast<u32>(du)) >> 12;
                const i32 y =
                    static_cast<i32>(static_cast<u32>(v) + static_cast<u32>(k) * static_cast<u32>(dv)) >> 12;
                p[k] = static_cast<u16>(colour(static_cast<u64>(y * t1.width + x)));
            }
            return;
        }
#endif
        // The texels' indices found for a run of pixels at a time (TexelIndices), then looked up.
        constexpr i32 kRun = 64;
        u32 index[kRun];
        const u8* const data = t1.data;
        const u16* const table = t1.table;
        for (i32 left = s.n; left > 0;) {
            const i32 n = std::min(left, kRun);
            TexelIndices(index, n, u, du, v, dv, t1.width);
            for (i32 k = 0; k < n; ++k, p += step) *p = Shade<Fog>(table[data[index[k]]], fogColour, f);
            left -= n;
            // The next run's first pixel lies inside the texture, so its coordinates fit 32 bits.
            if (left > 0) u += n * du, v += n * dv;
        }
        return;
    }
    for (i32 k = s.n; k > 0; --k, p += step) {
        const i32 x = Mode == Axis::kColumnConstant ? 0 : u >> 12;
        const i32 y = Mode == Axis::kRowConstant ? 0 : v >> 12;
        *p = Shade<Fog>(GroundPick<Type>(t1, t2, t3, a, b, x, y), fogColour, f);
        if constexpr (Mode != Axis::kColumnConstant) u += du;
        if constexpr (Mode != Axis::kRowConstant) v += dv;
    }
}

// The checked loop: every texel index clamped to the texture, every colour index to its table.
template <int Type, Axis Mode>
void CheckedGroundLoop(const CFillArgs& args, GroundSpan s, i32 xMax, i32 yMax) {
    u16* p = s.p;
    for (i32 k = s.n; k > 0; --k, p += s.step, s.u += s.du, s.v += s.dv) {
        const i32 tx = Mode == Axis::kColumnConstant ? s.constant : std::clamp(s.u >> 12, 0, xMax);
        const i32 ty = Mode == Axis::kRowConstant ? s.constant : std::clamp(s.v >> 12, 0, yMax);
        const u16 c = GroundColour<Type>(args, tx, ty);
        *p = s.fog == 32 ? c : FogBlend(c, args.fogColour, s.fog);
    }
}

// Ground types 1..5. kFree: both coordinates stepped along the span; kColumnConstant (headings 90 and
// 270 degrees): the texture column u taken at the left edge, v stepped; kRowConstant (0 and 180): the
// row v at the left edge, u stepped.
template <int Type, Axis Mode, int Enc>
u32 FillGroundOf(const CFillArgs& args) {
    const CTextureDesc& t = *args.textures[0];
    const i32 uMax = t.width * 16 - 1, vMax = t.height * 16 - 1;
    const i32 xMax = t.width - 1, yMax = t.height - 1;
    const i32 step = args.target->xStep;
    const bool unchecked = GroundReadsUnchecked<Type>(args);
    // Types 4 and 5 test their overlay's own colour for see-through, so they blend per pixel.
    constexpr int kTextures = GroundTextures(Type);
    constexpr bool kFogTables = Type <= 3;
    FoggedTable fogged[kFogTables ? kTextures : 1];
    u32 entries[kTextures];
    for (int k = 0; k < kTextures; ++k) entries[k] = unchecked ? TableEntriesUsed(*args.textures[k]) : 0;
    using Left = PerspectiveSide<true, true, true>;
    using Right = PerspectiveSide<Mode != Axis::kColumnConstant, Mode != Axis::kRowConstant, false>;
    return RowRuns<Left, Right>(args, [&](i32 y, i32 first, i32 last1, i32 xL, i32 xR, const Left& ls,
                                          const Right& rs) __attribute__((always_inline)) {
        const CSideQuotients byLeft(ls.W), byRight(rs.W);
        const CSpanSteps steps(xL, xR);
        const i32 uL = std::clamp(byLeft.Of(ls.U), 0, uMax), vL = std::clamp(byLeft.Of(ls.V), 0, vMax);
        CSpan span;
        RowSpanAddresses(*args.target, y >> 4, first, last1, span);
        GroundSpan s{span.start, last1 - first, step, 0, 0, 0, 0, 0, byLeft.Fog(ls.F)};
        if constexpr (Mode != Axis::kColumnConstant) {
            const i32 uR = std::clamp(byRight.Of(rs.U), 0, uMax);
            s.du = steps.Of(uL, uR);
            s.u = SpanCoordinateStart(uL, first, xL, s.du);
        } else {
            s.constant = uL >> 4;
        }
        if constexpr (Mode != Axis::kRowConstant) {
            const i32 vR = std::clamp(byRight.Of(rs.V), 0, vMax);
            s.dv = steps.Of(vL, vR);
            s.v = SpanCoordinateStart(vL, first, xL, s.dv);
        } else {
            s.constant = vL >> 4;
        }
        // The stepped coordinates: u along a row, v along a column, both under the free heading.
        constexpr bool kStepsU = Mode != Axis::kColumnConstant, kStepsV = Mode != Axis::kRowConstant;
        SteppedCoordinate cu, cv;
        if (!unchecked || (kStepsU && !cu.Split(s.u, s.du, s.n, xMax)) ||
            (kStepsV && !cv.Split(s.v, s.dv, s.n, yMax))) {
            CheckedGroundLoop<Type, Mode>(args, s, xMax, yMax);
            return true;
        }
        // Unfogged spans (the near ground) skip the blend altogether, and so do fogged ones whose
        // tables come blended.
        const u16* colours[3] = {};
        for (int k = 0; k < kTextures; ++k) colours[k] = args.textures[k]->table;
        bool blend = s.fog != 32;
        if (kFogTables && blend) {
            bool ready = true;
            for (int k = 0; k < kTextures && ready; ++k)
                ready = fogged[k].For(*args.textures[k], entries[k], args.fogColour, s.fog, s.n) != nullptr;
            if (ready) {
                blend = false;
                for (int k = 0; k < kTextures; ++k) colours[k] = fogged[k].Colours();
            }
        }
        ForEachRun(s.n, kStepsU ? cu : cv, kStepsU && kStepsV ? &cv : nullptr, [&](i32 k, i32 count) {
            // Built field by field, not copied from `s`: the copy read `s` back in wider pieces than
            // its fields were stored in, and every span waited for the stores to reach the cache.
            GroundSpan run{s.p + k * step, count, step, 0, 0, 0, 0, s.constant, s.fog};
            if constexpr (kStepsU) run.u = cu.ValueAt(k), run.du = cu.StepAt(k);
            if constexpr (kStepsV) run.v = cv.ValueAt(k), run.dv = cv.StepAt(k);
            if (blend)
                GroundLoop<Type, Mode, Enc, true>(args, run, colours);
            else
                GroundLoop<Type, Mode, Enc, false>(args, run, colours);
        });
        return true;
    });
}

template <int Type, Axis Mode>
u32 FillGround(const CFillArgs& args) {
    if (!GroundUsable<Type>(args)) return 0;
    return ByEncoding(*args.textures[0],
                      [&](auto enc) { return FillGroundOf<Type, Mode, decltype(enc)::value>(args); });
}

// The pictures (type 11 and level edge pictures) and the background: coordinates stepped linearly in
// screen space, the texture row taken at the left edge, fog per span from the left edge's weight. The
// pictures leave their see-through texels (colour 0xFFFF, block index 0) alone.
template <bool SeeThrough, int Enc, bool Fog>
void LinearLoop(const TexelRow<Enc>& t, u16* p, i32 n, i32 step, i32 u, i32 du, u32 fogColour, i32 f) {
    for (; n > 0; --n, p += step, u += du) {
        const i32 x = u >> 12;
        const u32 block = t.Block(x, 0);
        if (SeeThrough && Enc != 0 && block == 0) continue;
        const u16 c = t.Colour(block, x, 0);
        if (SeeThrough && c == kTransparentPixel) continue;
        *p = Shade<Fog>(c, fogColour, f);
    }
}

// The spans of a picture or the background whose u would leave the texture somewhere: the runs that
// stay inside and the held texels before and after them, or the checked loop.
template <bool SeeThrough, int Enc>
[[gnu::noinline]] void LinearSpanAtEdges(const CTextureDesc& t, FoggedTable& fogged, u32 entries, bool unchecked,
                                         u16* start, u16* end, i32 n, i32 step, i32 row, i32 u, i32 du,
                                         u32 fogColour, i32 f) {
    SteppedCoordinate cu;
    if (unchecked && cu.Split(u, du, n, t.width - 1)) {
        const u16* colours = t.table;
        if (!SeeThrough && f != 32 && fogged.For(t, entries, fogColour, f, n)) {
            colours = fogged.Colours();
            f = 32;
        }
        const TexelRow<Enc> texels(t, colours, std::clamp(row, 0, t.height - 1));
        ForEachRun(n, cu, nullptr, [&](i32 k, i32 count) {
            u16* p = start + k * step;
            if (f == 32)
                LinearLoop<SeeThrough, Enc, false>(texels, p, count, step, cu.ValueAt(k), cu.StepAt(k), fogColour,
                                                   f);
            else
                LinearLoop<SeeThrough, Enc, true>(texels, p, count, step, cu.ValueAt(k), cu.StepAt(k), fogColour,
                                                  f);
        });
        return;
    }
    for (u16* p = start; p != end; p += step, u += du) {
        u16 c;
        if constexpr (SeeThrough) {
            if (!PictureTexelAt(t, u >> 12, row, false, c)) continue;
        } else {
            c = ClampedTexel(t, u >> 12, row);
        }
        *p = f == 32 ? c : FogBlend(c, fogColour, f);
    }
}

template <bool SeeThrough, int Enc>
u32 FillLinearOf(const CFillArgs& args) {
    const CTextureDesc& t = *args.textures[0];
    const CFrameTarget& target = *args.target;
    const i32 step = target.xStep;
    const bool unchecked = TextureTableCoversTexels(t);
    const u32 entries = unchecked ? TableEntriesUsed(t) : 0;
    const i64 uPast = static_cast<i64>(t.width) << 12;  // the first u right of the picture
    FoggedTable fogged;
    SpanStepMemo steps;
    return RowRuns<LinearSide<true>, LinearSide<false>>(
        args, [&](i32 y, i32 first, i32 last1, i32 xL, i32 xR, const LinearSide<true>& ls,
                  const LinearSide<false>& rs) __attribute__((always_inline)) {
            const i32 row = ls.V.value >> 4;
            i32 f0 = ls.F.value >> 5;
            if (static_cast<u32>(f0) > 32) f0 = 32;
            const i32 du = steps.Step(ls.U.value, rs.U.value, xL, xR);
            const i32 u0 = SpanCoordinateStart(ls.U.value, first, xL, du);
            // The pixels k .. k + n - 1 of the span: the whole span, or a run that no wall covers.
            auto draw = [&](i32 k, i32 n) __attribute__((always_inline)) {
                i32 f = f0;
                const i32 u = static_cast<i32>(u0 + static_cast<i64>(du) * k);
                CSpan span;
                RowSpanAddresses(target, y >> 4, first + k, first + k + n, span);
                const i64 last = u + static_cast<i64>(du) * (n - 1);
                if (unchecked && std::min<i64>(u, last) >= 0 && std::max<i64>(u, last) < uPast) {
                    // The background blends its table once for the spans of one fog factor; the
                    // pictures test their own colours for see-through and blend per pixel. The checked
                    // loops clamp the row too; it is the same for the whole span.
                    const u16* colours = t.table;
                    if (!SeeThrough && f != 32 && fogged.For(t, entries, args.fogColour, f, n)) {
                        colours = fogged.Colours();
                        f = 32;
                    }
                    const TexelRow<Enc> texels(t, colours, std::clamp(row, 0, t.height - 1));
                    if (f == 32)
                        LinearLoop<SeeThrough, Enc, false>(texels, span.start, n, step, u, du, args.fogColour,
                                                           f);
                    else
                        LinearLoop<SeeThrough, Enc, true>(texels, span.start, n, step, u, du, args.fogColour,
                                                          f);
                    return;
                }
                LinearSpanAtEdges<SeeThrough, Enc>(t, fogged, entries, unchecked, span.start, span.end, n,
                                                   step, row, u, du, args.fogColour, f);
            };
            if (!SeeThrough && args.cover)
                args.cover->ForEachUncoveredRun(y >> 4, first, last1 - first, draw);
            else
                draw(0, last1 - first);
            return true;
        });
}

template <bool SeeThrough>
u32 FillLinear(const CFillArgs& args) {
    if (!UsableTexture(args.textures[0]) || args.count < 3) return 0;
    return ByEncoding(*args.textures[0],
                      [&](auto enc) { return FillLinearOf<SeeThrough, decltype(enc)::value>(args); });
}

// Linear edge quantities of the block models: 2^25 / z and u, v scaled by 2^18 / z (and the plain fog).
template <bool Left>
struct ReciprocalSide {
    CEdgeStepper U, V, W, F;

    void SetUp(const CEdgeWalker& w, const CUVPair* uv, const i16* fogWeights) {
        SetUp(w.vertices, w.from, w.to, uv, fogWeights);
    }
    [[gnu::always_inline]] void SetUp(const CScreenVertex* v, i32 from, i32 to, const CUVPair* uv,
                                      const i16* fogWeights) {
        const CScreenVertex& a = v[from];
        const CScreenVertex& b = v[to];
        const i64 za = std::max(1, a.z), zb = std::max(1, b.z);
        SetUpEdgeStepper(W, a.y, b.y, SaturateI32(33554432 / za), SaturateI32(33554432 / zb));
        SetUpEdgeStepper(U, a.y, b.y, SaturateI32((static_cast<i64>(uv[from].u) << 18) / za),
                         SaturateI32((static_cast<i64>(uv[to].u) << 18) / zb));
        SetUpEdgeStepper(V, a.y, b.y, SaturateI32((static_cast<i64>(uv[from].v) << 18) / za),
                         SaturateI32((static_cast<i64>(uv[to].v) << 18) / zb));
        if constexpr (Left) SetUpEdgeStepper(F, a.y, b.y, 8 * fogWeights[from], 8 * fogWeights[to]);
    }
    [[gnu::always_inline]] void Step() {
        U.Step();
        V.Step();
        W.Step();
        if constexpr (Left) F.Step();
    }
};

// Whether c_k = c0 + k * a1 + a2 * k * (k - 1) / 2, the parabola the span loop steps, keeps its texel
// index c_k >> 20 in 0..last for k = 0 .. n - 1. Its steps a1 + k * a2 change sign at most once: the
// extremes are the ends and, where the steps turn, the value at the first step of the other sign.
bool ParabolaInside(i64 c0, i64 a1, i64 a2, i64 n, i32 last) {
    auto at = [&](i64 k) { return c0 + k * a1 + a2 * (k * (k - 1) / 2); };
    const i64 end = at(n - 1);
    i64 lo = std::min(c0, end), hi = std::max(c0, end);
    if (n > 2 && (a1 < 0) != (a1 + (n - 2) * a2 < 0)) {
        const i64 turn = a2 > 0 ? (a2 - 1 - a1) / a2 : a1 / -a2 + 1;
        const i64 extreme = at(turn);
        lo = std::min(lo, extreme), hi = std::max(hi, extreme);
    }
    return lo >= 0 && (hi >> 20) <= last;
}

// ParabolaInside for both coordinates of a span. Where neither parabola turns, as on almost every span,
// the extremes are the ends, and the four range tests take one branch.
[[gnu::always_inline]] inline bool ParabolasInside(i64 u0, i64 a1u, i64 a2u, i64 v0, i64 a1v, i64 a2v, i64 n,
                                                   i32 lastU, i32 lastV) {
    if (n > 2 && (((a1u < 0) != (a1u + (n - 2) * a2u < 0)) || ((a1v < 0) != (a1v + (n - 2) * a2v < 0))))
        return ParabolaInside(u0, a1u, a2u, n, lastU) && ParabolaInside(v0, a1v, a2v, n, lastV);
    const i64 k = n - 1, bend = k * (k - 1) / 2;
    const u64 uEnd = static_cast<u64>(u0 + k * a1u + a2u * bend);
    const u64 vEnd = static_cast<u64>(v0 + k * a1v + a2v * bend);
    const u64 uPast = (static_cast<u64>(lastU) + 1) << 20, vPast = (static_cast<u64>(lastV) + 1) << 20;
    // A negative value, taken as unsigned, lies past every texture.
    return (static_cast<u64>(u0) < uPast) & (uEnd < uPast) & (static_cast<u64>(v0) < vPast) & (vEnd < vPast);
}

template <int Enc, bool Fog>
void ParabolaLoop(const TexelsAt<Enc>& t, u16* p, i64 n, i32 step, i64 u, i64 v, i64 a1u, i64 a1v, i64 a2u,
                  i64 a2v, u32 fogColour, i32 f) {
    for (; n > 0; --n, p += step) {
        *p = Shade<Fog>(t.Inside(u, v), fogColour, f);
        u += a1u, v += a1v, a1u += a2u, a1v += a2v;
    }
}

// The block models' filler: per span the perspective-correct coordinates at the first pixel, at the
// middle of the edges and at the last pixel, and a parabola through them (20 fraction bits).
template <int Enc>
u32 FillModelOf(const CFillArgs& args) {
    const CTextureDesc& t = *args.textures[0];
    const i64 uLimit = (static_cast<i64>(t.width) << 20) - 1, vLimit = (static_cast<i64>(t.height) << 20) - 1;
    const i32 step = args.target->xStep;
    const bool unchecked = TextureTableCoversTexels(t);
    const u32 entries = unchecked ? TableEntriesUsed(t) : 0;
    FoggedTable fogged;
    return RowLoop<ReciprocalSide<true>, ReciprocalSide<false>, true>(
        args, [&](i32 y, i32 first, i32 last1, const CEdgeWalker& left, const CEdgeWalker& right,
                  const ReciprocalSide<true>& ls, const ReciprocalSide<false>& rs) {
            const i64 xL = left.x.value, xR = right.x.value;
            const i64 n = last1 - first;
            const i64 UL = ls.U.value, UR = rs.U.value, VL = ls.V.value, VR = rs.V.value;
            const i64 WL = ls.W.value, WR = rs.W.value;
            // The divisions form three stages: the steps across the span, the coordinates at its ends
            // and middle, the parabola. The depth step goes first, as both end depths wait on it; the
            // u quotients by the end depths stay on the integer divider, free by then, and the v
            // quotients and those whose divisor the span's start gives go through reciprocals, so
            // that they do not queue behind one another.
            i64 sU = 0, sV = 0, sW = 0;
            if (xR != xL) {
                sW = Quotient((WR - WL) << 4, xR - xL);
                sU = Quotient((UR - UL) << 4, xR - xL);
                sV = Quotient((VR - VL) << 4, xR - xL);
            }
            const i64 o0 = static_cast<i64>(first) * 16 + 8 - xL;
            const i64 o1 = xR - static_cast<i64>(last1) * 16 + 8;
            i64 W0 = WL + ((o0 * sW) >> 4), W1 = WR - ((o1 * sW) >> 4), Wm = (WL + WR) >> 1;
            if (W0 <= 0) W0 = 1;
            if (W1 <= 0) W1 = 1;
            if (Wm <= 0) Wm = 1;
            auto clampTo = [](i64 value, i64 limit) { return std::clamp<i64>(value, 0, limit); };
            const i64 uS = clampTo(Quotient(((UL << 4) + sU * o0) << 4, W0) << 15, uLimit);
            const CExactDivisor byW0(W0), byW1(W1);
            const i64 vS = clampTo(byW0.Divide(((VL << 4) + sV * o0) << 4) << 15, vLimit);
            const i64 uE = clampTo(Quotient(((UR << 4) - sU * o1) << 4, W1) << 15, uLimit);
            const i64 vE = clampTo(byW1.Divide(((VR << 4) - sV * o1) << 4) << 15, vLimit);
            const CExactDivisor byWm(Wm), byN(n), byN2(n * n);
            const i64 uM = clampTo(byWm.Divide((UL + UR) << 7) << 15, uLimit);
            const i64 vM = clampTo(byWm.Divide((VL + VR) << 7) << 15, vLimit);
            const i64 a2u = byN2.Divide((uE - 2 * uM + uS) * 4),
                      a2v = byN2.Divide((vE - 2 * vM + vS) * 4);
            i64 a1u = (a2u >> 1) - byN.Divide(3 * uS - 4 * uM + uE),
                a1v = (a2v >> 1) - byN.Divide(3 * vS - 4 * vM + vE);
            u32 f = static_cast<u32>(ls.F.value >> 5);
            if (f > 32) f = 32;
            i64 u = uS, v = vS;
            CSpan span;
            RowSpanAddresses(*args.target, y >> 4, first, last1, span);
            if (unchecked && ParabolasInside(uS, a1u, a2u, vS, a1v, a2v, n, t.width - 1, t.height - 1)) {
                const bool blended = f != 32 && fogged.For(t, entries, args.fogColour, static_cast<i32>(f),
                                                           static_cast<i32>(n));
                const TexelsAt<Enc> texels(t, blended ? fogged.Colours() : t.table, 0);
                if (f == 32 || blended)
                    ParabolaLoop<Enc, false>(texels, span.start, n, step, u, v, a1u, a1v, a2u, a2v,
                                             args.fogColour, 32);
                else
                    ParabolaLoop<Enc, true>(texels, span.start, n, step, u, v, a1u, a1v, a2u, a2v,
                                            args.fogColour, static_cast<i32>(f));
                return true;
            }
            for (u16* p = span.start; p != span.end; p += step) {
                u16 c = ClampedTexel(t, static_cast<i32>(std::clamp<i64>(u >> 20, 0, t.width - 1)),
                                     static_cast<i32>(std::clamp<i64>(v >> 20, 0, t.height - 1)));
                *p = f == 32 ? c : FogBlend(c, args.fogColour, static_cast<i32>(f));
                u += a1u, v += a1v, a1u += a2u, a1v += a2v;
            }
            return true;
        });
}

}  // namespace

u32 FillFreePolygon1(const CFillArgs& a) { return FillGround<1, Axis::kFree>(a); }
u32 FillFreePolygon2(const CFillArgs& a) { return FillGround<2, Axis::kFree>(a); }
u32 FillFreePolygon3(const CFillArgs& a) { return FillGround<3, Axis::kFree>(a); }
u32 FillFreePolygon4(const CFillArgs& a) { return FillGround<4, Axis::kFree>(a); }
u32 FillFreePolygon5(const CFillArgs& a) { return FillGround<5, Axis::kFree>(a); }
u32 FillAxisPolygonU1(const CFillArgs& a) { return FillGround<1, Axis::kRowConstant>(a); }
u32 FillAxisPolygonU2(const CFillArgs& a) { return FillGround<2, Axis::kRowConstant>(a); }
u32 FillAxisPolygonU3(const CFillArgs& a) { return FillGround<3, Axis::kRowConstant>(a); }
u32 FillAxisPolygonU4(const CFillArgs& a) { return FillGround<4, Axis::kRowConstant>(a); }
u32 FillAxisPolygonU5(const CFillArgs& a) { return FillGround<5, Axis::kRowConstant>(a); }
u32 FillAxisPolygonV1(const CFillArgs& a) { return FillGround<1, Axis::kColumnConstant>(a); }
u32 FillAxisPolygonV2(const CFillArgs& a) { return FillGround<2, Axis::kColumnConstant>(a); }
u32 FillAxisPolygonV3(const CFillArgs& a) { return FillGround<3, Axis::kColumnConstant>(a); }
u32 FillAxisPolygonV4(const CFillArgs& a) { return FillGround<4, Axis::kColumnConstant>(a); }
u32 FillAxisPolygonV5(const CFillArgs& a) { return FillGround<5, Axis::kColumnConstant>(a); }
u32 FillLevelPolygon(const CFillArgs& a) { return FillLinear<true>(a); }
u32 FillBackgroundPolygon(const CFillArgs& a) { return FillLinear<false>(a); }

u32 FillFreePolygon10(const CFillArgs& args) {
    if (!UsableTexture(args.textures[0]) || args.count < 3) return 0;
    return ByEncoding(*args.textures[0], [&](auto enc) { return FillModelOf<decltype(enc)::value>(args); });
}

void RegisterPolygonFillers(CRenderer3D& r) {
    using F = CFillerId;
    r.SetFiller(F::kFree1, &FillFreePolygon1);
    r.SetFiller(F::kFree2, &FillFreePolygon2);
    r.SetFiller(F::kFree3, &FillFreePolygon3);
    r.SetFiller(F::kFree4, &FillFreePolygon4);
    r.SetFiller(F::kFree5, &FillFreePolygon5);
    r.SetFiller(F::kFree10, &FillFreePolygon10);
    r.SetFiller(F::kAxisU1, &FillAxisPolygonU1);
    r.SetFiller(F::kAxisU2, &FillAxisPolygonU2);
    r.SetFiller(F::kAxisU3, &FillAxisPolygonU3);
    r.SetFiller(F::kAxisU4, &FillAxisPolygonU4);
    r.SetFiller(F::kAxisU5, &FillAxisPolygonU5);
    r.SetFiller(F::kAxisV1, &FillAxisPolygonV1);
    r.SetFiller(F::kAxisV2, &FillAxisPolygonV2);
    r.SetFiller(F::kAxisV3, &FillAxisPolygonV3);
    r.SetFiller(F::kAxisV4, &FillAxisPolygonV4);
    r.SetFiller(F::kAxisV5, &FillAxisPolygonV5);
    r.SetFiller(F::kLevel, &FillLevelPolygon);
    r.SetFiller(F::kBackground, &FillBackgroundPolygon);
    r.SetFiller(F::kColumn7, &FillColumnPolygon7);
    r.SetFiller(F::kColumn8, &FillColumnPolygon8);
    r.SetFiller(F::kColumn9, &FillColumnPolygon9);
    r.SetFiller(F::kColumn13, &FillColumnPolygon13);
    r.SetFiller(F::kColumn14, &FillColumnPolygon14);
}
