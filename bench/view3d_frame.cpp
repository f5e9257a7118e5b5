// Frames of the 3D view on one core over fixed scenes of a synthetic world (a corridor, an open hall,
// a hall of pillars, and the busiest: the pillar hall dressed with roofs, masked moss, sprites with
// glows, item piles and pits), at the 380 x 320 view and the largest view the layouts give (480 x 400):
// frames per second, polygons emitted and drawn, pixels written and overdraw. BM_Frame looks as far as
// the surface's views reach (7 cells), BM_LongFrame as far as an underground map's can (15 cells). The
// ceiling beside them is a plain 16-bit span fill over the same frame, in the same run.
//
// Beside the frames, real yardsticks: a memset of the view, and one plain textured pass over the whole
// view (a table lookup per pixel from a 256 x 256 texture, the coordinates stepped along each row);
// every frame also reports "plain_passes", its time over that pass's, both timed back to back.
// BM_Filler then takes each textured filler alone, per encoding of its first texture, over the polygons
// that the four scenes and a hall of every ground and wall kind (in all three encodings) hand it, and
// reports "ratio": its time over a plain textured loop over exactly the pixels it covered, in the same
// run, and "agree" and "agree_fogged": the shares of the unfogged and of the fogged pixels where the
// plain loop reads the filler's texel (both drawn without fog for that check). The plain loop does the
// texel work the filler must do and no more: the textures and masks its polygon type reads, in its
// encoding, the fog blend on the spans the filler fogged, the see-through test where the type has one;
// its coordinates are stepped along the same texture axis from values found apart from the filler,
// kept inside the texture, so it needs no clamp and no bounds check.
#include "bench/scenes/ViewScene.cpp"
#include "bench/scenes/DressedScenes.h"
#include "bench/PlainPass.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>

namespace {

using bench_support::BM_PlainTexturedPass;
using bench_support::PlainPass;
using bench_support::PlainTexture;
using scene::DressHall;
using scene::DressKinds;
using scene::Hall;
using scene::PoseOf;
using scene::Reencode;
using scene::ScenePose;

// Processor time, not wall time: on a shared machine the time the process waits for a core is not
// its own.
template <class F>
double Seconds(int reps, F&& f) {
    const std::clock_t t0 = std::clock();
    for (int i = 0; i < reps; ++i) f();
    return static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
}

// Rounds of `own` and `base` back to back, own run for about ten milliseconds a round and base as
// many times, the one or the other first in turn; the median of own / base. Many rounds, each long
// enough that both run warm: on a shared machine the processor's pace drifts, and one round sees both
// at about one pace.
template <class A, class B>
double MedianRatio(A&& own, B&& base) {
    own(), base();
    const double once = std::max(Seconds(1, own), 1e-6);
    const int reps = std::clamp(static_cast<int>(0.01 / once), 2, 5000);
    std::vector<double> ratios;
    for (int round = 0; round < 21; ++round) {
        double o, b;
        if (round & 1) {
            o = Seconds(reps, own), b = Seconds(reps, base);
        } else {
            b = Seconds(reps, base), o = Seconds(reps, own);
        }
        if (b > 0) ratios.push_back(o / b);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios.empty() ? 0 : ratios[ratios.size() / 2];
}

// One scene's frames seen `cells` far, fog from 2 cells.
void Frames(benchmark::State& state, i32 cells) {
    const int which = static_cast<int>(state.range(0));
    ScenePose pose = PoseOf(which);
    const i32 w = static_cast<i32>(state.range(1)), h = static_cast<i32>(state.range(2));
    scene::Scene s(pose.map, w, h, 0);
    if (which == 3) DressHall(s);
    s.view->visibleDistance = cells * kFogStep;
    s.view->fogStart = 2 * kFogStep;
    s.Pose(pose.cx, pose.cy, 512, 512, pose.angle);
    for (auto _ : state) {
        s.Render();
        benchmark::DoNotOptimize(s.memory.data());
    }
    const CFrameStats& st = s.renderer->stats;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["polys_emitted"] = st.polygonsEmitted;
    state.counters["polys_drawn"] = st.polygonsDrawn;
    state.counters["polys_dropped"] = st.polygonsDropped;
    state.counters["pixels"] = static_cast<double>(st.pixelsWritten);
    state.counters["overdraw"] = static_cast<double>(st.pixelsWritten) / (w * h);
    state.counters["pixel_rate"] = benchmark::Counter(
        static_cast<double>(st.pixelsWritten) * state.iterations(), benchmark::Counter::kIsRate);
    PlainTexture plain;
    std::vector<u16> view(static_cast<size_t>(w) * h);
    state.counters["plain_passes"] = MedianRatio([&] { s.Render(); },
                                                 [&] {
                                                     PlainPass(plain, view.data(), w, h);
                                                     benchmark::DoNotOptimize(view.data());
                                                 });
}

// As far as the surface's views reach (7 cells).
void BM_Frame(benchmark::State& state) { Frames(state, 7); }

// As far as an underground map's view can reach (15 cells); every scene looks about north.
void BM_LongFrame(benchmark::State& state) { Frames(state, kMaxVisibleCells); }

// The yardsticks of a view: a memset of it, and one plain textured pass over it (bench/PlainPass.h).
void BM_ViewMemset(benchmark::State& state) {
    const i32 w = static_cast<i32>(state.range(0)), h = static_cast<i32>(state.range(1));
    std::vector<u16> view(static_cast<size_t>(w) * h);
    int value = 0;
    for (auto _ : state) {
        std::memset(view.data(), ++value, view.size() * 2);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// --- each filler alone over the polygons the scenes hand it, beside a plain loop over its spans ---

struct RecordedCall {
    CFillerId id;
    CFrameTarget target;
    std::vector<CScreenVertex> vertices;
    std::vector<CUVPair> uv;
    std::vector<i16> fog;
    u32 fogColour = 0;
    std::array<CTextureDesc, 3> textures{};
    std::array<CMaskDesc, 2> masks{};
    std::array<bool, 3> hasTexture{};
    std::array<bool, 2> hasMask{};

    CFillArgs Args() const {
        CFillArgs a;
        a.target = &target;
        a.count = static_cast<i32>(vertices.size());
        a.vertices = vertices.data();
        a.texCoords = uv.empty() ? nullptr : uv.data();
        a.fog = fog.empty() ? nullptr : fog.data();
        a.fogColour = fogColour;
        for (int k = 0; k < 3; ++k) a.textures[k] = hasTexture[k] ? &textures[k] : nullptr;
        for (int k = 0; k < 2; ++k) a.masks[k] = hasMask[k] ? &masks[k] : nullptr;
        return a;
    }
    int Encoding() const { return hasTexture[0] ? textures[0].encoding : 0; }
};

constexpr size_t kFillerCount = static_cast<size_t>(CFillerId::kCount);
std::array<CTexturedFiller, kFillerCount> gRealFillers{};
std::vector<RecordedCall>* gRecorded = nullptr;

template <size_t Id>
u32 RecordingFiller(const CFillArgs& a) {
    RecordedCall c;
    c.id = static_cast<CFillerId>(Id);
    c.target = *a.target;
    c.vertices.assign(a.vertices, a.vertices + a.count);
    if (a.texCoords) c.uv.assign(a.texCoords, a.texCoords + a.count);
    if (a.fog) c.fog.assign(a.fog, a.fog + a.count);
    c.fogColour = a.fogColour;
    for (int k = 0; k < 3; ++k)
        if ((c.hasTexture[k] = a.textures[k] != nullptr)) c.textures[k] = *a.textures[k];
    for (int k = 0; k < 2; ++k)
        if ((c.hasMask[k] = a.masks[k] != nullptr)) c.masks[k] = *a.masks[k];
    gRecorded->push_back(std::move(c));
    return gRealFillers[Id](a);
}

template <size_t... I>
void InstallRecorders(CRenderer3D& r, std::index_sequence<I...>) {
    ((gRealFillers[I] = r.Filler(static_cast<CFillerId>(I)),
      gRealFillers[I] ? r.SetFiller(static_cast<CFillerId>(I), &RecordingFiller<I>) : void()),
     ...);
}

// The plain loop's share of a filler's work, per pixel: which texels it reads and how it mixes them
// (the rules of the polygon types), and which texture coordinates change along a span.
enum class Rule { kOne, kMaskA, kMasksAB, kOverOne, kOverMask, kParabola, kPitFog, kClear, kClearZero };
enum class Walk { kU, kV, kBoth };

struct PlainKind {
    Rule rule;
    Walk walk;
    bool perspective;  // the coordinates follow perspective (else they are linear on the screen)
    bool columns;      // spans run down screen columns
};

PlainKind KindOf(CFillerId id) {
    using F = CFillerId;
    static constexpr Rule kGround[5] = {Rule::kOne, Rule::kMaskA, Rule::kMasksAB, Rule::kOverOne,
                                        Rule::kOverMask};
    const int k = static_cast<int>(id);
    if (id >= F::kAxisU1 && id <= F::kAxisU5)
        return {kGround[k - static_cast<int>(F::kAxisU1)], Walk::kU, true, false};
    if (id >= F::kAxisV1 && id <= F::kAxisV5)
        return {kGround[k - static_cast<int>(F::kAxisV1)], Walk::kV, true, false};
    if (id >= F::kFree1 && id <= F::kFree5)
        return {kGround[k - static_cast<int>(F::kFree1)], Walk::kBoth, true, false};
    switch (id) {
    case F::kFree10: return {Rule::kParabola, Walk::kBoth, true, false};
    case F::kColumn7: return {Rule::kOne, Walk::kU, true, true};
    case F::kColumn8: return {Rule::kPitFog, Walk::kU, true, true};
    case F::kColumn9: return {Rule::kOverOne, Walk::kU, true, true};
    case F::kColumn13: return {Rule::kClearZero, Walk::kV, false, true};
    case F::kColumn14: return {Rule::kClearZero, Walk::kV, true, true};
    case F::kLevel: return {Rule::kClear, Walk::kU, false, false};
    default: return {Rule::kOne, Walk::kU, false, false};
    }
}

// One span as the plain loop walks it: its pixels, whether the filler fogged it, and the texture
// coordinates at its first pixel with their change per pixel (12 fraction bits), kept inside the
// texture at both ends so that no texel index needs a clamp.
struct PlainRun {
    u16* start;
    i32 length;
    i32 step;
    bool fogged;
    i32 u, v, du, dv;
    i32 bend;          // the block models' second difference (0: their parabola is a line here)
    i32 fog, fogStep;  // the pit sides' fog down the column (32 times the factor)
};

struct PlainCall;
using PlainSpanLoop = void (*)(const PlainCall&, const PlainRun&);

struct PlainCall {
    CTextureDesc textures[3];
    const u8* masks[2];
    u32 fogColour;
    PlainSpanLoop clear, fogged;
    std::vector<PlainRun> spans;
};

template <int Enc>
inline u32 PlainIndex(const CTextureDesc& t, i32 x, i32 y) {
    if constexpr (Enc == 0) {
        return t.data[y * t.width + x];
    } else {
        const u8* block = t.data + (Enc == 1 ? 1 : 2) * ((y >> 1) * (t.width >> 1) + (x >> 1));
        const u32 b = Enc == 1 ? block[0] : static_cast<u32>(block[0] | (block[1] << 8));
        return 4 * b + 2 * static_cast<u32>(y & 1) + static_cast<u32>(x & 1);
    }
}
template <int Enc>
inline u16 PlainTexel(const CTextureDesc& t, i32 x, i32 y) {
    return t.table[PlainIndex<Enc>(t, x, y)];
}
inline bool PlainMask(const u8* bits, i32 x, i32 y) {
    return (bits[16 * (y >> 1) + (x >> 4)] >> ((x >> 1) & 7)) & 1;
}

// The plain textured loop over one span: a table look-up per texture the rule reads at (u, v), the
// fog blend when the filler fogged the span, a store; no clamp, no bounds check. Each starts on a
// cache line: where the linker happens to place these short loops (which moves with every change to
// the code of the game linked in before them) changed their time by a sixth and with it every ratio.
template <Rule R, Walk W, int Enc, bool Fog>
[[gnu::aligned(64)]] void PlainLoop(const PlainCall& c, const PlainRun& s) {
    const CTextureDesc t1 = c.textures[0], t2 = c.textures[1], t3 = c.textures[2];
    const u8* const maskA = c.masks[0];
    const u8* const maskB = c.masks[1];
    const u32 fogColour = c.fogColour;
    const i32 step = s.step;
    i32 u = s.u, v = s.v;
    i32 du = W == Walk::kV ? 0 : s.du, dv = W == Walk::kU ? 0 : s.dv;
    const i32 bend = s.bend, fogStep = s.fogStep;
    i32 fog = s.fog;
    u16* p = s.start;
    for (i32 k = 0; k < s.length; ++k, p += step) {
        const i32 x = u >> 12, y = v >> 12;
        u16 colour;
        bool draw = true;
        if constexpr (R == Rule::kOne || R == Rule::kParabola || R == Rule::kPitFog) {
            colour = PlainTexel<Enc>(t1, x, y);
        } else if constexpr (R == Rule::kMaskA) {
            colour = PlainMask(maskA, x, y) ? PlainTexel<Enc>(t2, x, y) : PlainTexel<Enc>(t1, x, y);
        } else if constexpr (R == Rule::kMasksAB) {
            colour = PlainMask(maskB, x, y)   ? PlainTexel<Enc>(t3, x, y)
                     : PlainMask(maskA, x, y) ? PlainTexel<Enc>(t2, x, y)
                                              : PlainTexel<Enc>(t1, x, y);
        } else if constexpr (R == Rule::kOverOne) {
            colour = PlainTexel<Enc>(t2, x, y);
            if (colour == kTransparentPixel) colour = PlainTexel<Enc>(t1, x, y);
        } else if constexpr (R == Rule::kOverMask) {
            colour = PlainTexel<Enc>(t3, x, y);
            if (colour == kTransparentPixel)
                colour = PlainMask(maskA, x, y) ? PlainTexel<Enc>(t2, x, y) : PlainTexel<Enc>(t1, x, y);
        } else {
            const u32 index = PlainIndex<Enc>(t1, x, y);
            colour = t1.table[index];
            const bool zero = Enc == 0 ? (R == Rule::kClearZero && index == 0) : index < 4;
            draw = !zero && colour != kTransparentPixel;
        }
        if (draw) {
            if constexpr (R == Rule::kPitFog)
                *p = FogBlend(colour, fogColour, fog >> 5);
            else
                *p = Fog ? FogBlend(colour, fogColour, 16) : colour;
        }
        u += du, v += dv;
        if constexpr (R == Rule::kParabola) du += bend, dv += bend;
        if constexpr (R == Rule::kPitFog) fog += fogStep;
    }
}

template <Rule R, Walk W>
PlainSpanLoop LoopOf(int encoding, bool fog) {
    switch (encoding) {
    case 0: return fog ? &PlainLoop<R, W, 0, true> : &PlainLoop<R, W, 0, false>;
    case 1: return fog ? &PlainLoop<R, W, 1, true> : &PlainLoop<R, W, 1, false>;
    default: return fog ? &PlainLoop<R, W, 2, true> : &PlainLoop<R, W, 2, false>;
    }
}

template <Rule R>
PlainSpanLoop LoopOf(Walk walk, int encoding, bool fog) {
    switch (walk) {
    case Walk::kU: return LoopOf<R, Walk::kU>(encoding, fog);
    case Walk::kV: return LoopOf<R, Walk::kV>(encoding, fog);
    default: return LoopOf<R, Walk::kBoth>(encoding, fog);
    }
}

PlainSpanLoop LoopOf(PlainKind kind, int encoding, bool fog) {
    switch (kind.rule) {
    case Rule::kOne: return LoopOf<Rule::kOne>(kind.walk, encoding, fog);
    case Rule::kMaskA: return LoopOf<Rule::kMaskA>(kind.walk, encoding, fog);
    case Rule::kMasksAB: return LoopOf<Rule::kMasksAB>(kind.walk, encoding, fog);
    case Rule::kOverOne: return LoopOf<Rule::kOverOne>(kind.walk, encoding, fog);
    case Rule::kOverMask: return LoopOf<Rule::kOverMask>(kind.walk, encoding, fog);
    case Rule::kParabola: return LoopOf<Rule::kParabola, Walk::kBoth>(encoding, fog);
    case Rule::kPitFog: return LoopOf<Rule::kPitFog, Walk::kU>(encoding, fog);
    case Rule::kClear: return LoopOf<Rule::kClear, Walk::kU>(encoding, fog);
    default: return LoopOf<Rule::kClearZero, Walk::kV>(encoding, fog);
    }
}

// The texture coordinates of a recorded polygon at a point of the screen, found apart from the fillers
// (in floating point): u / z, v / z and 1 / z (or u and v for the pictures drawn without perspective)
// are planes over the screen through the three corners that span the largest triangle.
class CoordinatePlanes {
public:
    CoordinatePlanes(const RecordedCall& c, bool perspective) : perspective_(perspective) {
        const size_t n = c.vertices.size();
        if (c.uv.size() < n) return;
        double best = 0;
        size_t a = 0, b = 1, d = 2;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                for (size_t k = j + 1; k < n; ++k) {
                    const CScreenVertex &p = c.vertices[i], &q = c.vertices[j], &r = c.vertices[k];
                    const double area = std::abs((double(q.x) - p.x) * (double(r.y) - p.y) -
                                                 (double(r.x) - p.x) * (double(q.y) - p.y));
                    if (area > best) best = area, a = i, b = j, d = k;
                }
        if (best <= 0) return;
        const size_t at[3] = {a, b, d};
        double x[3], y[3], q[3][3];
        for (int i = 0; i < 3; ++i) {
            const CScreenVertex& vertex = c.vertices[at[i]];
            const double z = perspective ? vertex.z : 1.0;
            if (z <= 0) return;
            x[i] = vertex.x, y[i] = vertex.y;
            q[0][i] = c.uv[at[i]].u / z, q[1][i] = c.uv[at[i]].v / z, q[2][i] = 1.0 / z;
        }
        const double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        for (int k = 0; k < 3; ++k) {
            const double d1 = q[k][1] - q[k][0], d2 = q[k][2] - q[k][0];
            plane_[k][0] = (d1 * (y[2] - y[0]) - d2 * (y[1] - y[0])) / det;
            plane_[k][1] = ((x[1] - x[0]) * d2 - (x[2] - x[0]) * d1) / det;
            plane_[k][2] = q[k][0] - plane_[k][0] * x[0] - plane_[k][1] * y[0];
        }
        ok_ = true;
    }
    // u and v (1/16 texel) at the centre of pixel (x, y); 0 for a polygon without area.
    void At(i32 px, i32 py, double& u, double& v) const {
        u = v = 0;
        if (!ok_) return;
        const double x = px * 16.0 + 8, y = py * 16.0 + 8;
        auto eval = [&](int k) { return plane_[k][0] * x + plane_[k][1] * y + plane_[k][2]; };
        const double w = perspective_ ? eval(2) : 1.0;
        if (w <= 0) return;
        u = eval(0) / w, v = eval(1) / w;
    }

private:
    bool perspective_;
    bool ok_ = false;
    double plane_[3][3] = {};
};

// Texel data and a table that draw every texel of every encoding opaque in one colour: the stand-in
// textures through which a call shows every pixel it covers, see-through texels included.
struct OpaqueTexels {
    std::vector<u8> data = std::vector<u8>(1 << 18, 1);
    std::vector<u16> table = std::vector<u16>(2048, 0x0001);
};

// Every scene of the frames at 480 x 400 and the kinds hall at three headings, and under the sky, in
// each encoding, one frame each, with the calls of each filler recorded; per call, the plain loop's work over exactly the
// pixels the call covers.
struct FillerCalls {
    std::vector<std::unique_ptr<scene::Scene>> scenes;
    std::vector<RecordedCall> calls;
    std::vector<PlainCall> plain;

    void Record(std::unique_ptr<scene::Scene> s) {
        gRecorded = &calls;
        InstallRecorders(*s->renderer, std::make_index_sequence<kFillerCount>{});
        s->Render();
        gRecorded = nullptr;
        scenes.push_back(std::move(s));
    }

    FillerCalls() {
        auto make = [](const ScenePose& pose, void (*dress)(scene::Scene&)) {
            auto s = std::make_unique<scene::Scene>(pose.map, 480, 400, 0);
            if (dress) dress(*s);
            s->view->visibleDistance = 7 * kFogStep;
            s->view->fogStart = 2 * kFogStep;
            s->Pose(pose.cx, pose.cy, 512, 512, pose.angle);
            return s;
        };
        for (int which = 0; which < 4; ++which)
            Record(make(PoseOf(which), which == 3 ? &DressHall : nullptr));
        const ScenePose kinds[3] = {{Hall(true), 17, 17, 0},
                                    {Hall(true), 17, 17, 90 << 16},
                                    {Hall(true), 17, 31, (15 << 16) + 0x2000}};
        for (int encoding = 0; encoding < 3; ++encoding)
            for (int k = 0; k < 4; ++k) {
                // The fourth frame is the slanted one under the sky, for the background quads.
                auto s = make(kinds[k == 3 ? 2 : k], &DressKinds);
                if (k == 3) s->view->flags |= kViewFlagSky;
                if (encoding) Reencode(*s, encoding);
                Record(std::move(s));
            }
        OpaqueTexels opaque;
        for (const RecordedCall& c : calls) plain.push_back(PlainWorkOf(c, opaque));
    }

    // Draws the call with the opaque stand-ins over a known background, in fog colours black and white:
    // a pixel that changed is covered, one that differs between the two fog colours is fogged.
    PlainCall PlainWorkOf(const RecordedCall& c, const OpaqueTexels& opaque) {
        const PlainKind kind = KindOf(c.id);
        PlainCall out;
        for (int k = 0; k < 3; ++k) out.textures[k] = c.textures[k];
        for (int k = 0; k < 2; ++k) out.masks[k] = c.hasMask[k] ? c.masks[k].bits : nullptr;
        out.fogColour = c.fogColour;
        out.clear = LoopOf(kind, c.Encoding(), false);
        out.fogged = LoopOf(kind, c.Encoding(), true);
        const CFrameTarget& t = c.target;
        i32 x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
        for (const CScreenVertex& v : c.vertices) {
            x0 = std::min(x0, v.x >> 4), x1 = std::max(x1, (v.x >> 4) + 1);
            y0 = std::min(y0, v.y >> 4), y1 = std::max(y1, (v.y >> 4) + 1);
        }
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, t.width - 1),
        y1 = std::min(y1, t.height - 1);
        if (x0 > x1 || y0 > y1) return out;
        const i32 w = x1 - x0 + 1, h = y1 - y0 + 1;
        constexpr u16 kBackground = 0x0841;
        RecordedCall stand = c;
        for (int k = 0; k < 3; ++k) {
            stand.textures[k].data = opaque.data.data();
            stand.textures[k].table = opaque.table.data();
            stand.textures[k].tableCount = static_cast<u32>(opaque.table.size());
            stand.textures[k].maxIndex = stand.textures[k].encoding == 2 ? 0x0101 : 1;  // bytes of 1
        }
        std::vector<u16> drawn[2];
        for (int pass = 0; pass < 2; ++pass) {
            for (i32 y = y0; y <= y1; ++y)
                for (i32 x = x0; x <= x1; ++x) t.pixels[FrameOffset(t, x, y)] = kBackground;
            stand.fogColour = pass == 0 ? SpreadColour(0x0000) : SpreadColour(0xFFFF);
            gRealFillers[static_cast<size_t>(c.id)](stand.Args());
            for (i32 y = y0; y <= y1; ++y)
                for (i32 x = x0; x <= x1; ++x) drawn[pass].push_back(t.pixels[FrameOffset(t, x, y)]);
        }
        auto index = [&](i32 x, i32 y) { return static_cast<size_t>(y - y0) * w + (x - x0); };
        const CoordinatePlanes planes(c, kind.perspective);
        const CTextureDesc& t1 = c.textures[0];
        const double uMax = t1.width * 16.0 - 1, vMax = t1.height * 16.0 - 1;
        auto coordinates = [&](i32 x, i32 y, i32& u, i32& v) {
            double fu, fv;
            planes.At(x, y, fu, fv);
            u = static_cast<i32>(std::clamp(fu, 0.0, uMax) * 256),
            v = static_cast<i32>(std::clamp(fv, 0.0, vMax) * 256);
        };
        const i32 outer = kind.columns ? w : h, inner = kind.columns ? h : w;
        for (i32 o = 0; o < outer; ++o) {
            auto at = [&](i32 i) { return kind.columns ? index(x0 + o, y0 + i) : index(x0 + i, y0 + o); };
            for (i32 k = 0; k < inner;) {
                if (drawn[0][at(k)] == kBackground) {
                    ++k;
                    continue;
                }
                i32 end = k;
                bool fogged = false;
                for (; end < inner && drawn[0][at(end)] != kBackground; ++end)
                    fogged |= drawn[0][at(end)] != drawn[1][at(end)];
                const i32 fx = kind.columns ? x0 + o : x0 + k, fy = kind.columns ? y0 + k : y0 + o;
                const i32 lx = kind.columns ? fx : x0 + end - 1, ly = kind.columns ? y0 + end - 1 : fy;
                PlainRun s{t.pixels + FrameOffset(t, fx, fy),
                           end - k,
                           kind.columns ? t.yStep : t.xStep,
                           fogged,
                           0,
                           0,
                           0,
                           0,
                           0,
                           1024,
                           0};
                i32 uEnd, vEnd;
                coordinates(fx, fy, s.u, s.v);
                coordinates(lx, ly, uEnd, vEnd);
                if (s.length > 1) s.du = (uEnd - s.u) / (s.length - 1), s.dv = (vEnd - s.v) / (s.length - 1);
                out.spans.push_back(s);
                k = end;
            }
        }
        return out;
    }
};

FillerCalls& Calls() {
    static FillerCalls calls;
    return calls;
}

// Filler `filler` over every polygon the recorded frames hand it whose first texture has encoding
// `encoding`; "ratio" is its time over the plain loop's over the same spans, in the same run.
void BM_Filler(benchmark::State& state) {
    const CFillerId id = static_cast<CFillerId>(state.range(0));
    const int encoding = static_cast<int>(state.range(1));
    FillerCalls& all = Calls();
    std::vector<size_t> mine;
    for (size_t i = 0; i < all.calls.size(); ++i)
        if (all.calls[i].id == id && all.calls[i].Encoding() == encoding) mine.push_back(i);
    if (mine.empty()) {
        state.SkipWithError("no recorded frame draws with this filler and encoding");
        return;
    }
    std::vector<CFillArgs> args;
    for (size_t i : mine) args.push_back(all.calls[i].Args());
    const CTexturedFiller filler = gRealFillers[static_cast<size_t>(id)];
    auto own = [&] {
        for (const CFillArgs& a : args) filler(a);
        benchmark::ClobberMemory();
    };
    u64 pixels = 0, spans = 0, fogged = 0;
    for (size_t i : mine)
        for (const PlainRun& s : all.plain[i].spans) {
            ++spans;
            pixels += static_cast<u64>(s.length);
            fogged += s.fogged ? static_cast<u64>(s.length) : 0;
        }
    auto base = [&] {
        for (size_t i : mine) {
            const PlainCall& c = all.plain[i];
            for (const PlainRun& s : c.spans) (s.fogged ? c.fogged : c.clear)(c, s);
        }
        benchmark::ClobberMemory();
    };
    // How many of the pixels the plain loop draws as the filler does: a check that it walks the same
    // texels (it differs where its floating-point coordinates round to a neighbouring texel, more often
    // far off, where a pixel steps over several texels). The plain loop blends a fogged span by a fixed
    // amount, not by the filler's, so both draw without fog here: the filler with every vertex's fog
    // weight far past "none" (128, which rounds to a trace of fog), the plain loop with its clear loops
    // (the pit sides' blend at factor 32, which leaves the texel). So the fogged spans are checked too,
    // apart from the others.
    std::vector<std::vector<i16>> noFog;
    noFog.reserve(mine.size());
    std::vector<CFillArgs> clearArgs = args;
    for (CFillArgs& a : clearArgs)
        if (a.fog) a.fog = noFog.emplace_back(static_cast<size_t>(a.count), i16{1024}).data();
    std::vector<u16> filled;
    for (const CFillArgs& a : clearArgs) filler(a);
    for (size_t i : mine)
        for (const PlainRun& s : all.plain[i].spans)
            for (i32 k = 0; k < s.length; ++k) filled.push_back(s.start[k * s.step]);
    for (size_t i : mine)
        for (const PlainRun& s : all.plain[i].spans) all.plain[i].clear(all.plain[i], s);
    u64 same[2] = {}, compared[2] = {};  // unfogged, fogged
    size_t at = 0;
    for (size_t i : mine)
        for (const PlainRun& s : all.plain[i].spans)
            for (i32 k = 0; k < s.length; ++k, ++at) {
                ++compared[s.fogged];
                same[s.fogged] += filled[at] == s.start[k * s.step];
            }
    for (auto _ : state) own();
    // A filler whose spans are all fogged (the pit sides) has no unfogged pixel to check, and one that
    // fogs nothing no fogged pixel: the counter is left out then rather than shown as 0.
    if (compared[0])
        state.counters["agree"] = static_cast<double>(same[0]) / static_cast<double>(compared[0]);
    if (compared[1])
        state.counters["agree_fogged"] = static_cast<double>(same[1]) / static_cast<double>(compared[1]);
    state.counters["calls"] = static_cast<double>(mine.size());
    state.counters["spans"] = static_cast<double>(spans);
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["fogged"] = pixels ? static_cast<double>(fogged) / static_cast<double>(pixels) : 0;
    state.counters["ratio"] = MedianRatio(own, base);
}

// The ceiling: every pixel of a frame of the same size written once as plain
// 16-bit spans, row by row through the frame target.
void BM_SpanFillCeiling(benchmark::State& state) {
    const i32 w = static_cast<i32>(state.range(0)), h = static_cast<i32>(state.range(1));
    std::vector<u16> memory(static_cast<size_t>(w) * h);
    CFrameTarget t{memory.data(), w, 0, 1, w, w, h};
    u16 colour = 0;
    for (auto _ : state) {
        ++colour;
        for (i32 y = 0; y < h; ++y) {
            CSpan span;
            GetSpanAddresses(t, y, 0, w, span);
            for (u16* p = span.start; p != span.end; p += t.xStep) *p = static_cast<u16>(colour + y);
        }
        benchmark::DoNotOptimize(memory.data());
    }
    state.counters["pixel_rate"] =
        benchmark::Counter(static_cast<double>(w) * h * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Frame)->ArgsProduct({{0, 1, 2, 3}, {380}, {320}})->ArgNames({"scene", "w", "h"});
BENCHMARK(BM_Frame)->ArgsProduct({{0, 1, 2, 3}, {480}, {400}})->ArgNames({"scene", "w", "h"});
BENCHMARK(BM_LongFrame)->ArgsProduct({{0, 1, 2, 3}, {380}, {320}})->ArgNames({"scene", "w", "h"});
BENCHMARK(BM_SpanFillCeiling)->Args({380, 320})->Args({480, 400});
BENCHMARK(BM_ViewMemset)->Args({480, 400});
BENCHMARK(BM_PlainTexturedPass)->Args({480, 400});
BENCHMARK(BM_Filler)
    ->ArgsProduct({benchmark::CreateDenseRange(static_cast<int>(CFillerId::kAxisU1),
                                               static_cast<int>(CFillerId::kBackground), 1),
                   {0, 1, 2}})
    ->ArgNames({"filler", "encoding"});
BENCHMARK_MAIN();
