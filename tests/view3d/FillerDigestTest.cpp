// The fillers' output held still: one digest over many whole frames of the benchmark's scenes (every
// filler, every encoding, fog near and far, every orientation of the frame buffer) and one over many
// direct calls of every filler with polygons of every shape the emitters make and some they do not
// (slivers, polygons between pixel centres, coordinates past the texture, depths that overflow 32-bit
// products). The golden frames show a few pictures; these digests show that work on the fillers' speed
// changes no pixel anywhere. When a change means to change the pictures, the failure prints the new
// digest to pin.
#include "SceneFixture.h"
#include "RandomTexture.h"
#include "bench/scenes/DressedScenes.h"
#include "view3d/FreeFillers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// A 64-bit digest of a stream of words.
class Digest {
public:
    void Add(u64 word) {
        h_ ^= word + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xFF51AFD7ED558CCDull;
        h_ ^= h_ >> 32;
    }
    // Four pixels a word, the first in the low bits. The words are taken straight from the memory,
    // which on a little-endian machine is the same: the sanitized tests' own code is not optimised,
    // and this is most of what the direct calls' test does besides filling.
    void Add(const std::vector<u16>& pixels) {
        static_assert(std::endian::native == std::endian::little, "the words are read as they lie");
        Add(pixels.size());
        const u16* p = pixels.data();
        const size_t n = pixels.size();
        u64 h = h_;
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            u64 word;
            std::memcpy(&word, p + i, sizeof word);
            h ^= word + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        h_ = h;
        for (; i < n; ++i) Add(p[i]);
    }
    u64 Value() const { return h_; }

private:
    u64 h_ = 0x243F6A8885A308D3ull;
};

// Counts the calls of each filler in the frames, by the id the draw loop picks.
constexpr size_t kFillers = static_cast<size_t>(CFillerId::kCount);
CTexturedFiller gReal[kFillers];
u32 gCalls[kFillers];

template <size_t Id>
u32 Counted(const CFillArgs& a) {
    ++gCalls[Id];
    return gReal[Id](a);
}

template <size_t... I>
void CountCalls(CRenderer3D& r, std::index_sequence<I...>) {
    ((gReal[I] = r.Filler(static_cast<CFillerId>(I)),
      gReal[I] ? r.SetFiller(static_cast<CFillerId>(I), &Counted<I>) : void()),
     ...);
}

std::string Hex(u64 v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64 "ull", v);
    return text;
}

// The scenes of the benchmark (corridor, open hall, pillar hall, dressed hall) and the hall of every
// kind in its three encodings, 24 poses each: the benchmark's own pose, then poses in random free cells
// at axis and free headings, with visible distances from short to long, the kinds hall under the sky
// at every other pose, and each pose in one of the three orientations of the frame buffer.
TEST(FillerDigest, FramesOfTheBenchmarkScenes) {
    struct Setting {
        int scene;     // 0..3 the benchmark's scenes, 4 the hall of every kind
        int encoding;  // of the pictures
    } settings[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}};
    std::mt19937 random(4603);
    Digest digest;
    int frames = 0;
    for (const Setting& setting : settings) {
        const scene::ScenePose pose = setting.scene == 4 ? scene::ScenePose{scene::Hall(true), 17, 17, 0}
                                                         : scene::PoseOf(setting.scene);
        std::unique_ptr<scene::Scene> scenes[3];
        for (i32 o = 0; o < 3; ++o) {
            scenes[o] = std::make_unique<scene::Scene>(pose.map, 480, 400, 4, o);
            if (setting.scene == 3) scene::DressHall(*scenes[o]);
            if (setting.scene == 4) scene::DressKinds(*scenes[o]);
            if (setting.encoding) scene::Reencode(*scenes[o], setting.encoding);
            CountCalls(*scenes[o]->renderer, std::make_index_sequence<kFillers>{});
        }
        for (int k = 0; k < 24; ++k) {
            scene::Scene& s = *scenes[k % 3];
            i32 cx = pose.cx, cy = pose.cy, fx = 512, fy = 512, angle = pose.angle, distance = 7;
            if (k > 0) {
                const i32 side = static_cast<i32>(pose.map.size());
                do {
                    cx = 1 + static_cast<i32>(random() % static_cast<u32>(side - 2));
                    cy = 1 + static_cast<i32>(random() % static_cast<u32>(side - 2));
                } while (s.IsWall(cx, cy));
                fx = static_cast<i32>(random() % 1024), fy = static_cast<i32>(random() % 1024);
                angle = k % 4 == 1 ? static_cast<i32>(random() % 4) * (90 << 16)
                                   : static_cast<i32>(random() % (360u << 16));
                distance = 2 + static_cast<i32>(random() % 12);
            }
            s.view->flags =
                setting.scene == 4 && k % 2 ? s.view->flags | kViewFlagSky : s.view->flags & ~kViewFlagSky;
            s.view->visibleDistance = distance * kFogStep;
            s.view->fogStart = std::min(2, distance - 1) * kFogStep;
            s.Pose(cx, cy, fx, fy, angle);
            s.Render();
            ASSERT_TRUE(s.GuardIntact())
                << "setting " << setting.scene << "/" << setting.encoding << " pose " << k;
            digest.Add(s.ViewPixels());
            digest.Add(s.renderer->stats.pixelsWritten);
            ++frames;
        }
    }
    EXPECT_EQ(frames, 168);
    for (size_t id = static_cast<size_t>(CFillerId::kAxisU1); id < kFillers; ++id)
        EXPECT_GT(gCalls[id], 0u) << "filler " << id << " drew nothing in the frames";
    EXPECT_EQ(Hex(digest.Value()), Hex(0x08865047a617a5fdull)) << "the frames' digest";
}

struct Target {
    std::vector<u16> memory;
    std::vector<u16> clean;  // what the memory holds before each call
    CFrameTarget target;

    Target(i32 width, i32 height, i32 orientation) {
        const i32 pitch = orientation == 0 ? width + 3 : height + 5;
        memory.assign(static_cast<size_t>(pitch) * (orientation == 0 ? height : width), 0x5A5A);
        clean = memory;
        target.orientation = orientation;
        target.pitch = pitch;
        target.pixels = orientation == 0   ? memory.data()
                        : orientation == 1 ? memory.data() + static_cast<size_t>(width - 1) * pitch
                                           : memory.data() + (height - 1);
        target.width = width, target.height = height;
        SetFrameTargetSteps(target);
    }
};

i64 Cross(const CScreenVertex& o, const CScreenVertex& a, const CScreenVertex& b) {
    return (static_cast<i64>(a.x) - o.x) * (static_cast<i64>(b.y) - o.y) -
           (static_cast<i64>(a.y) - o.y) * (static_cast<i64>(b.x) - o.x);
}

// The convex hull of the points, clockwise on the screen (y down), without collinear points.
std::vector<CScreenVertex> Hull(std::vector<CScreenVertex> p) {
    std::sort(p.begin(), p.end(), [](const CScreenVertex& a, const CScreenVertex& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    std::vector<CScreenVertex> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

// A convex polygon inside a w x h target (1/16 pixel), clockwise on the screen: a random hull, a
// rectangle, a face with upright sides (a wall or a picture), one with level top and bottom (the ground
// seen straight), or a sliver.
std::vector<CScreenVertex> RandomPolygon(std::mt19937& random, i32 w, i32 h) {
    auto at = [&](i32 limit) { return static_cast<i32>(random() % static_cast<u32>(limit * 16 + 1)); };
    for (;;) {
        std::vector<CScreenVertex> v;
        const u32 shape = random() % 6;
        const i32 x0 = at(w), x1 = at(w), y0 = at(h), y1 = at(h), y2 = at(h), y3 = at(h);
        const i32 l = std::min(x0, x1), r = std::max(x0, x1);
        if (shape <= 1) {
            std::vector<CScreenVertex> points;
            // Small polygons too: a few pixels, or less than one.
            const i32 span = random() % 4 == 0 ? 1 + static_cast<i32>(random() % 40) : 16 * std::max(w, h);
            const i32 cx = at(w), cy = at(h);
            for (u32 i = 3 + random() % 6; i > 0; --i)
                points.push_back(
                    {std::clamp(cx + static_cast<i32>(random() % static_cast<u32>(2 * span + 1)) - span, 0,
                                16 * w),
                     std::clamp(cy + static_cast<i32>(random() % static_cast<u32>(2 * span + 1)) - span, 0,
                                16 * h),
                     0});
            v = Hull(points);
        } else if (shape == 2) {
            v = {{l, std::min(y0, y1)}, {r, std::min(y0, y1)}, {r, std::max(y0, y1)}, {l, std::max(y0, y1)}};
        } else if (shape == 3) {  // upright sides: top edge (l, y0)-(r, y1), bottom edge (r, y2)-(l, y3)
            v = {{l, std::min(y0, y3)}, {r, std::min(y1, y2)}, {r, std::max(y1, y2)}, {l, std::max(y0, y3)}};
        } else if (shape == 4) {  // level top and bottom
            const i32 top = std::min(y0, y1), bottom = std::max(y0, y1);
            const i32 a = at(w), b = at(w);
            v = {{std::min(a, b), top}, {std::max(a, b), top}, {r, bottom}, {l, bottom}};
        } else {  // a sliver: a long thin triangle
            v = {{l, y0},
                 {r, y1},
                 {std::min(r, l + 1 + static_cast<i32>(random() % 24)),
                  std::min(16 * h, y0 + 1 + static_cast<i32>(random() % 24))}};
            v = Hull(v);
        }
        v = Hull(v);
        if (v.size() >= 3) return v;
    }
}

// Every filler called directly, 2,400 polygons each, with random textures of every encoding (small
// tables, large ones, tables not known to cover their texels), masks, fog weights from clear to beyond
// the fog, texture coordinates reaching past the texture, near and very deep corners, in the three
// orientations; each call's pixels and its count of pixels written go into the digest.
TEST(FillerDigest, DirectCallsOfEveryFiller) {
    const CTexturedFiller fillers[] = {
        FillAxisPolygonU1,   FillAxisPolygonU2,  FillAxisPolygonU3,     FillAxisPolygonU4,
        FillAxisPolygonU5,   FillAxisPolygonV1,  FillAxisPolygonV2,     FillAxisPolygonV3,
        FillAxisPolygonV4,   FillAxisPolygonV5,  FillFreePolygon1,      FillFreePolygon2,
        FillFreePolygon3,    FillFreePolygon4,   FillFreePolygon5,      FillFreePolygon10,
        FillColumnPolygon7,  FillColumnPolygon8, FillColumnPolygon9,    FillColumnPolygon13,
        FillColumnPolygon14, FillLevelPolygon,   FillBackgroundPolygon,
    };
    std::vector<u8> maskBits[2];
    CMaskDesc masks[2];
    for (int k = 0; k < 2; ++k) {
        maskBits[k].resize(16 * 128);
        for (size_t i = 0; i < maskBits[k].size(); ++i)
            maskBits[k][i] = static_cast<u8>((i * 37 + k * 91) >> 2);
        masks[k] = CMaskDesc{256, 256, maskBits[k].data()};
    }
    std::mt19937 random(4646);
    Digest digest;
    int calls = 0;
    for (int round = 0; round < 400; ++round) {
        const u8 encoding = static_cast<u8>(round % 3);
        const i16 width = round % 4 == 0 ? 64 : 256, height = round % 5 == 0 ? 48 : 256;
        const u32 blocks = round % 2 ? 3 : (encoding == 2 ? 700 : 250);
        RandomTexture textures[3] = {{random, encoding, width, height, blocks},
                                     {random, encoding, width, height, blocks},
                                     {random, encoding, width, height, blocks}};
        const bool known = round % 7 != 3;
        for (RandomTexture& t : textures)
            if (!known) t.desc.maxIndex = CPictureData::kUnknownIndex;
        const i32 w = round % 25 == 24 ? 480 : 96, h = round % 25 == 24 ? 400 : 64;
        Target t(w, h, (round / 3) % 3);
        for (int polygon = 0; polygon < 6; ++polygon) {
            std::vector<CScreenVertex> vertices = RandomPolygon(random, w, h);
            const size_t n = vertices.size();
            const u32 depth = random() % 8;
            std::vector<CUVPair> uv;
            std::vector<i16> fog;
            const bool mirrored = random() % 4 == 0;
            for (CScreenVertex& v : vertices) {
                v.z = depth == 0   ? 2000
                      : depth == 1 ? 1 + static_cast<i32>(random() % 300000)
                                   : 256 + static_cast<i32>(random() % 12000);
                i32 u = static_cast<i32>(random() % static_cast<u32>(width * 16 + 160)) - 80,
                    vv = static_cast<i32>(random() % static_cast<u32>(height * 16 + 160)) - 80;
                if (mirrored) u = std::clamp(u, -1, width * 16 - 1);
                uv.push_back({u, vv});
                fog.push_back(static_cast<i16>(polygon == 0 ? 1024 + static_cast<i32>(random() % 400)
                                                            : static_cast<i32>(random() % 1600) - 200));
            }
            const u32 fogColour = polygon == 5 ? kFixedFogColour : SpreadColour(static_cast<u16>(random()));
            for (CTexturedFiller fill : fillers) {
                std::memcpy(t.memory.data(), t.clean.data(), t.clean.size() * sizeof(u16));
                CFillArgs args;
                args.target = &t.target;
                args.count = static_cast<i32>(n);
                args.vertices = vertices.data();
                args.texCoords = uv.data();
                args.fog = fog.data();
                args.fogColour = fogColour;
                for (int k = 0; k < 3; ++k) args.textures[k] = &textures[k].desc;
                args.masks[0] = &masks[0];
                args.masks[1] = &masks[1];
                digest.Add(fill(args));
                digest.Add(t.memory);
                ++calls;
            }
        }
    }
    EXPECT_EQ(calls, 55200);
    EXPECT_EQ(Hex(digest.Value()), Hex(0x28b7cd3b42c6d824ull)) << "the direct calls' digest";
}

}  // namespace
