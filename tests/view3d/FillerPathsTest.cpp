// The fillers draw a span through a loop made for its encoding and fog state when its coordinates stay
// inside the texture and the texture's table is known to cover its texels, and through a checked loop
// that clamps every texel and table index otherwise. Both must draw the same pixels.
#include "view3d/FreeFillers.h"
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
