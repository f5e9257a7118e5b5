// The fillers draw a span through a loop made for its encoding and fog state when its coordinates stay
// inside the texture and the texture's table is known to cover its texels, and through a checked loop
// that clamps every texel and table index otherwise. Both must draw the same pixels.
#include "view3d/FreeFillers.h"
#include "view3d/SpanLoops.h"
#include "RandomTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The same texture as one whose table is not known to cover its texels.
CTextureDesc Unknown(CTextureDesc t) {
    t.maxIndex = CPictureData::kUnknownIndex;
    return t;
}

struct Target {
    std::vector<u16> memory;
    CFrameTarget target;

    Target(i32 width, i32 height, i32 orientation) {
        const i32 pitch = orientation == 0 ? width + 3 : height + 5;
        memory.assign(static_cast<size_t>(pitch) * (orientation == 0 ? height : width), 0x5A5A);
        target.orientation = orientation;
        target.pitch = pitch;
        target.pixels = orientation == 0   ? memory.data()
                        : orientation == 1 ? memory.data() + static_cast<size_t>(width - 1) * pitch
                                           : memory.data() + (height - 1);
        target.width = width, target.height = height;
        SetFrameTargetSteps(target);
    }
};

TEST(FillerPaths, CheckedAndUncheckedLoopsDrawTheSamePixels) {
    const struct {
        const char* name;
        CTexturedFiller fill;
    } fillers[] = {
        {"free 1", FillFreePolygon1},     {"free 2", FillFreePolygon2},
        {"free 3", FillFreePolygon3},     {"free 4", FillFreePolygon4},
        {"free 5", FillFreePolygon5},     {"model", FillFreePolygon10},
        {"axis U1", FillAxisPolygonU1},   {"axis U2", FillAxisPolygonU2},
        {"axis U3", FillAxisPolygonU3},   {"axis U4", FillAxisPolygonU4},
        {"axis U5", FillAxisPolygonU5},   {"axis V1", FillAxisPolygonV1},
        {"axis V2", FillAxisPolygonV2},   {"axis V3", FillAxisPolygonV3},
        {"axis V4", FillAxisPolygonV4},   {"axis V5", FillAxisPolygonV5},
        {"level", FillLevelPolygon},      {"background", FillBackgroundPolygon},
        {"wall", FillColumnPolygon7},     {"pit side", FillColumnPolygon8},
        {"wall decal", FillColumnPolygon9}, {"edge picture", FillColumnPolygon13},
        {"edge picture in perspective", FillColumnPolygon14},
    };
    // Masks of 2 x 2 texel bits over the largest texture.
    std::vector<u8> maskBits[2];
    CMaskDesc masks[2];
    for (int k = 0; k < 2; ++k) {
        maskBits[k].resize(16 * 128);
        for (size_t i = 0; i < maskBits[k].size(); ++i) maskBits[k][i] = static_cast<u8>((i * 37 + k * 91) >> 2);
        masks[k] = CMaskDesc{256, 256, maskBits[k].data()};
    }
    std::mt19937 random(46);
    for (int round = 0; round < 180; ++round) {
        const u8 encoding = static_cast<u8>(round % 3);
        const i16 width = round % 4 == 0 ? 64 : 256, height = round % 5 == 0 ? 48 : 256;
        // Small tables take the fog-blended tables, large ones blend per pixel.
        const u32 blocks = round % 2 ? 3 : (encoding == 2 ? 700 : 250);
        RandomTexture textures[3] = {{random, encoding, width, height, blocks},
                                     {random, encoding, width, height, blocks},
                                     {random, encoding, width, height, blocks}};
        const int orientation = (round / 3) % 3;
        // A convex polygon, clockwise on the screen, inside a 90 x 60 target; texture coordinates
        // reaching past the texture, fog weights from clear to beyond the fog.
        const int n = 3 + static_cast<int>(random() % 4);
        const double cx = 16.0 * (20 + random() % 50), cy = 16.0 * (15 + random() % 30);
        const double radius = 16.0 * (3 + random() % 30);
        std::vector<double> angles;
        for (int k = 0; k < n; ++k) angles.push_back((random() % 10000) * 6.2831853 / 10000.0);
        std::sort(angles.begin(), angles.end());
        std::vector<CScreenVertex> vertices;
        std::vector<CUVPair> uv;
        std::vector<i16> fog;
        for (int k = 0; k < n; ++k) {
            const double a = angles[static_cast<size_t>(k)];
            vertices.push_back({static_cast<i32>(std::clamp(cx + radius * std::cos(a), 0.0, 90 * 16.0)),
                                static_cast<i32>(std::clamp(cy + radius * std::sin(a), 0.0, 60 * 16.0)),
                                round % 4 == 1 ? 2000 : 512 + static_cast<i32>(random() % 8000)});
            uv.push_back({static_cast<i32>(random() % (width * 16 + 160)) - 80,
                          static_cast<i32>(random() % (height * 16 + 160)) - 80});
            fog.push_back(static_cast<i16>(static_cast<i32>(random() % 1400) - 200));
        }
        const u32 fogColour = SpreadColour(static_cast<u16>(random()));
        for (const auto& filler : fillers) {
            std::vector<u16> drawn[2];
            for (int checked = 0; checked < 2; ++checked) {
                Target t(90, 60, orientation);
                CTextureDesc descs[3];
                for (int k = 0; k < 3; ++k) descs[k] = checked ? Unknown(textures[k].desc) : textures[k].desc;
                CFillArgs args;
                args.target = &t.target;
                args.count = n;
                args.vertices = vertices.data();
                args.texCoords = uv.data();
                args.fog = fog.data();
                args.fogColour = fogColour;
                for (int k = 0; k < 3; ++k) args.textures[k] = &descs[k];
                args.masks[0] = &masks[0];
                args.masks[1] = &masks[1];
                filler.fill(args);
                drawn[checked] = t.memory;
            }
            ASSERT_EQ(drawn[0], drawn[1]) << filler.name << ", round " << round << ", encoding " << int{encoding}
                                          << ", orientation " << orientation;
        }
    }
}

}  // namespace

// Edge pictures mostly come as quads with upright left and right sides, which the column fillers draw
// without searching corners or walking edges. Whichever corner comes first, such a quad must draw what
// the general walk draws: here the same quad with one more corner on its left side, which that walk
// passes by.
TEST(FillerPaths, UprightQuadsDrawAsTheGeneralWalkDoes) {
    const CTexturedFiller fillers[] = {FillColumnPolygon13, FillColumnPolygon14};
    std::mt19937 random(4613);
    for (int round = 0; round < 300; ++round) {
        const u8 encoding = static_cast<u8>(round % 3);
        RandomTexture texture{random, encoding, 32, 48, encoding == 2 ? 300u : 40u};
        const int orientation = (round / 3) % 3;
        auto at = [&](u32 limit) { return static_cast<i32>(random() % limit); };
        // Narrow quads (down to less than a pixel) and wide ones, upper and lower edges at any slant,
        // inside the 90 x 60 target.
        const i32 left = 16 + at(600), right = std::min(left + 1 + at(round % 2 ? 60 : 900), 1430);
        const i32 upperLeft = 16 + at(400), lowerLeft = upperLeft + 1 + at(400);
        const i32 upperRight = 16 + at(400), lowerRight = upperRight + 1 + at(400);
        const std::vector<CScreenVertex> corners = {{left, upperLeft, 500 + at(4000)},
                                                    {right, upperRight, 500 + at(4000)},
                                                    {right, lowerRight, 500 + at(4000)},
                                                    {left, lowerLeft, 500 + at(4000)}};
        const bool mirrored = round % 4 == 1;
        const std::vector<CUVPair> uv = {{mirrored ? -1 : 0, 0}, {mirrored ? 511 : 512, 0},
                                         {mirrored ? 511 : 512, 768}, {mirrored ? -1 : 0, 768}};
        std::vector<i16> fog;
        for (int k = 0; k < 4; ++k) fog.push_back(static_cast<i16>(at(300) - 40));
        const u32 fogColour = SpreadColour(static_cast<u16>(random()));
        auto draw = [&](CTexturedFiller fill, const std::vector<CScreenVertex>& v, const std::vector<CUVPair>& t,
                        const std::vector<i16>& f) {
            Target target(90, 60, orientation);
            CFillArgs args;
            args.target = &target.target;
            args.count = static_cast<i32>(v.size());
            args.vertices = v.data();
            args.texCoords = t.data();
            args.fog = f.data();
            args.fogColour = fogColour;
            args.textures[0] = &texture.desc;
            fill(args);
            return target.memory;
        };
        // The extra corner halfway down the left side, between the lower left and the upper left one.
        std::vector<CScreenVertex> five = corners;
        std::vector<CUVPair> fiveUv = uv;
        std::vector<i16> fiveFog = fog;
        five.push_back({left, (upperLeft + lowerLeft) / 2, corners[0].z});
        fiveUv.push_back({uv[0].u, 384});
        fiveFog.push_back(fog[0]);
        for (const CTexturedFiller fill : fillers) {
            const std::vector<u16> general = draw(fill, five, fiveUv, fiveFog);
            for (int first = 0; first < 4; ++first) {
                std::vector<CScreenVertex> v;
                std::vector<CUVPair> t;
                std::vector<i16> f;
                for (int k = 0; k < 4; ++k) {
                    v.push_back(corners[(first + k) % 4]);
                    t.push_back(uv[(first + k) % 4]);
                    f.push_back(fog[(first + k) % 4]);
                }
                ASSERT_EQ(draw(fill, v, t, f), general)
                    << "round " << round << ", type " << (fill == FillColumnPolygon13 ? 13 : 14) << ", corner "
                    << first << " first";
            }
        }
    }
}

// The free-heading ground finds its texels' indices four pixels at a time. Each must be the index the
// plain steps give, (v >> 12) * width + (u >> 12) after k steps, whatever the texture's size (up to
// the largest), the span's length (not a multiple of four, one pixel, longer than a run) and the
// coordinates' directions, both ends anywhere inside the texture.
TEST(FillerPaths, TexelIndicesAreThoseOfThePlainSteps) {
    const struct {
        i32 width, height;
    } sizes[] = {{1, 1},     {2, 3},     {7, 5},     {64, 300},     {255, 17},
                 {256, 256}, {32767, 2}, {3, 32767}, {32767, 32767}};
    std::mt19937 random(2718);
    for (const auto& size : sizes)
        for (const i32 n : {1, 2, 3, 4, 5, 31, 64, 65, 200}) {
            for (int round = 0; round < 20; ++round) {
                // Ends at any 1/4096 texel inside, or on the texture's first and last texel.
                auto inside = [&](i32 texels) {
                    const i32 last = (texels << 12) - 1;
                    switch (round % 4) {
                    case 0: return 0;
                    case 1: return last;
                    default: return static_cast<i32>(random() % static_cast<u32>(last + 1));
                    }
                };
                const i32 u0 = inside(size.width), u1 = inside(size.width);
                const i32 v0 = inside(size.height), v1 = round % 3 == 0 ? v0 : inside(size.height);
                const i32 du = n > 1 ? (u1 - u0) / (n - 1) : static_cast<i32>(random()),
                          dv = n > 1 ? (v1 - v0) / (n - 1) : -static_cast<i32>(random() % 100000);
                std::vector<u32> index(static_cast<size_t>((n + 3) / 4 * 4));
                TexelIndices(index.data(), n, u0, du, v0, dv, size.width);
                for (i32 k = 0; k < n; ++k) {
                    const i64 u = u0 + static_cast<i64>(k) * du, v = v0 + static_cast<i64>(k) * dv;
                    ASSERT_EQ(index[static_cast<size_t>(k)],
                              static_cast<u32>((v >> 12) * size.width + (u >> 12)))
                        << size.width << " x " << size.height << ", " << n << " pixels, pixel " << k << ", u "
                        << u0 << " + " << du << ", v " << v0 << " + " << dv;
                }
            }
        }
}
