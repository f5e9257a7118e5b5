// The benchmark's scenes of the 3D view, shared with the tests that hold the fillers' output still: a
// corridor, an open hall, a hall of pillars, the pillar hall dressed (roofs, masked moss, sprites with
// glows, item piles, pits) and the hall of every ground and wall kind, with every picture written again
// in the block encodings.
#pragma once

#include "bench/scenes/ViewScene.h"

#include <map>
#include <string>
#include <vector>

namespace scene {

inline const std::vector<std::string> kCorridor = {
    "###########", "#.........#", "#.###.###.#", "#.#.....#.#", "#.#.###.#.#", "#...#.#...#",
    "#.#.#.#.#.#", "#.#.....#.#", "#.###.###.#", "#.........#", "###########",
};

inline std::vector<std::string> Hall(bool pillars) {
    std::vector<std::string> rows(35, std::string(35, '.'));
    for (int i = 0; i < 35; ++i) rows[0][i] = rows[34][i] = rows[i][0] = rows[i][34] = '#';
    if (pillars)
        for (int y = 3; y < 32; y += 3)
            for (int x = 3; x < 32; x += 3) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    return rows;
}

struct ScenePose {
    std::vector<std::string> map;
    i32 cx, cy, angle;
};

inline ScenePose PoseOf(int which) {
    switch (which) {
    case 0: return {kCorridor, 5, 9, 0};
    case 1: return {Hall(false), 17, 30, (20 << 16) + 0x4000};
    default: return {Hall(true), 17, 31, (15 << 16) + 0x2000};
    }
}

// Every pillar roofed, every other floor cell mossy with a mask, sprites (some glowing) and item piles
// scattered, two pits.
inline void DressHall(Scene& s) {
    using namespace scene::art;
    AddPictures(s);
    static const std::vector<u8> glow = Picture(16, 16, {0xFFFF, Rgb(255, 240, 160)}, [](int x, int y) {
        return (x - 8) * (x - 8) + (y - 8) * (y - 8) < 40 ? 1 : 0;
    });
    s.view->specialPictures[0] = glow.data();
    CBlockCacheEntry roofed;
    roofed.kind = 2;
    roofed.picture[0] = scene::kBrick;
    roofed.picture[1] = kRoof;
    roofed.model = 15;
    const u16 roof = s.AddBlock(roofed);
    CGroundCacheEntry moss;
    moss.texture[0] = scene::kFloor;
    moss.texture[1] = kMoss;
    moss.maskA = kMask;
    const u16 mossy = s.AddGround(moss);
    CGroundCacheEntry pit;
    pit.texture[0] = scene::kFloor;
    pit.flags = 1;
    const u16 pits = s.AddGround(pit);
    u16 object = 1;
    s.view->pictureGroups[1].pictures[0] = kDecal;
    s.view->pictureGroups[1].pictures[2] = kDecal;
    for (i32 y = 1; y < 34; ++y)
        for (i32 x = 1; x < 34; ++x) {
            CCellView& c = s.CellAt(x, y);
            if (s.IsWall(x, y)) {
                c.lowerBlock = roof;
                s.OverlayAt(x, y).upperBlock = 0;
                continue;
            }
            if ((x + y) % 2 == 0) c.ground = mossy;
            if ((x * 7 + y * 3) % 5 == 0 && object < 255) {
                s.view->cellObjects[object] = CCellObject{kSprite,
                                                          0,
                                                          scene::Units(400),
                                                          scene::Units(600),
                                                          0,
                                                          0,
                                                          static_cast<u16>(x % 3 == 0 ? 60 : 0)};
                c.cellObject[0] = object++;
            }
            if ((x + 2 * y) % 7 == 0) c.pictureGroup = 1;
        }
    s.CellAt(16, 27).ground = pits;
    s.CellAt(17, 27).ground = pits;
}

// Scene 3's hall with what its frames do not reach: three ground textures under two masks (type 3), a
// decal on the ground (types 4 and 5), pillars with a side decal (type 9) and flat pictures on cell
// edges (types 13 and 14).
inline void DressKinds(Scene& s) {
    using namespace scene::art;
    DressHall(s);
    constexpr u16 kHalfMask = 50, kSpot = 51, kChecks = 52;
    s.pictures.Add(kHalfMask, MaskRecord(256, 256, [](int x, int) { return x < 128; }));
    s.pictures.Add(kSpot, Picture(256, 256, {0xFFFF, Rgb(240, 220, 80)}, [](int x, int y) {
                       return (x - 128) * (x - 128) + (y - 128) * (y - 128) < 70 * 70 ? 1 : 0;
                   }));
    s.pictures.Add(kChecks, Picture(256, 256, {Rgb(150, 120, 200), Rgb(110, 90, 160)},
                                    [](int x, int y) { return ((x / 32) + (y / 32)) % 2; }));
    CGroundCacheEntry three;
    three.texture[0] = scene::kFloor, three.texture[1] = kMoss, three.texture[2] = kChecks;
    three.maskA = kMask, three.maskB = kHalfMask;
    const u16 threeIndex = s.AddGround(three);
    CGroundCacheEntry two = three;
    two.texture[2] = 0, two.maskB = 0;
    const u16 twoIndex = s.AddGround(two);
    CGroundCacheEntry one;
    one.texture[0] = scene::kFloor;
    const u16 oneIndex = s.AddGround(one);
    CBlockCacheEntry decal;
    decal.kind = 6, decal.picture[0] = kSpot;
    const u16 decalIndex = s.AddBlock(decal);
    CWallCacheEntry sideDecal;
    sideDecal.words[16 + 2] = 0x8000, sideDecal.words[20 + 2] = kSpot;
    const u16 sideDecalIndex = s.AddWall(sideDecal);
    CWallCacheEntry edges;
    edges.words[0] = static_cast<u16>(16 | (31 << 5) | (12 << 10)), edges.words[4] = kDecal,
    edges.words[8] = kSprite;
    edges.words[1] = static_cast<u16>(1 | (16 << 5) | (12 << 10)), edges.words[5] = kDecal,
    edges.words[9] = kSprite;
    const u16 edgesIndex = s.AddWall(edges);
    for (i32 y = 1; y < 34; ++y)
        for (i32 x = 1; x < 34; ++x) {
            CCellView& c = s.CellAt(x, y);
            if (s.IsWall(x, y)) {
                if ((x + y) % 6 == 0) c.lowerWall = sideDecalIndex;
                continue;
            }
            if (x % 3 == 1 && y % 3 == 1) c.ground = threeIndex;
            if (x % 3 == 2 && y % 3 == 1) c.ground = twoIndex, c.lowerBlock = decalIndex;
            if (x % 3 == 1 && y % 3 == 2) c.ground = oneIndex, c.lowerBlock = decalIndex;
            if ((x * 5 + y) % 7 == 3) c.lowerWall = edgesIndex;
        }
}

// A picture written again in encoding 1 or 2: 2 x 2 blocks through a block table whose entry 0 is the
// see-through block. Empty when the encoding cannot hold the picture's blocks.
inline std::vector<u8> BlockRecord(const CPictureData& p, int encoding) {
    if (p.encoding != 0 || (p.width & 1) || (p.height & 1)) return {};
    std::map<u64, u32> index;
    std::vector<u16> table = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    index[0xFFFFFFFFFFFFFFFFull] = 0;
    std::vector<u32> blocks;
    for (i32 y = 0; y < p.height; y += 2)
        for (i32 x = 0; x < p.width; x += 2) {
            const u16 c[4] = {PictureTexel(p, x, y), PictureTexel(p, x + 1, y), PictureTexel(p, x, y + 1),
                              PictureTexel(p, x + 1, y + 1)};
            const u64 key = (u64{c[0]} << 48) | (u64{c[1]} << 32) | (u64{c[2]} << 16) | c[3];
            auto [it, fresh] = index.emplace(key, static_cast<u32>(index.size()));
            if (fresh) table.insert(table.end(), c, c + 4);
            blocks.push_back(it->second);
        }
    if (index.size() > (encoding == 1 ? 256u : 65536u)) return {};
    std::vector<u8> r = {static_cast<u8>(encoding),
                         0,
                         static_cast<u8>(p.width),
                         static_cast<u8>(p.width >> 8),
                         static_cast<u8>(p.height),
                         static_cast<u8>(p.height >> 8),
                         0,
                         0};
    for (u32 b : blocks) {
        r.push_back(static_cast<u8>(b));
        if (encoding == 2) r.push_back(static_cast<u8>(b >> 8));
    }
    if (r.size() & 1) r.push_back(0);
    for (u16 c : table) r.push_back(static_cast<u8>(c)), r.push_back(static_cast<u8>(c >> 8));
    return r;
}

// Every picture of a scene (the masks apart) in encoding 1 or 2.
inline void Reencode(Scene& s, int encoding) {
    using namespace scene::art;
    for (u16 id : {scene::kBrick, scene::kFloor, scene::kCeiling, kSprite, kFrame, kLeaf, kDecal, kRoof,
                   kGlow, kOverlay, kMoss, kPanel, u16{51}, u16{52}}) {
        const CPictureData* p = s.pictures.GetViewPicture(id);
        if (!p) continue;
        std::vector<u8> record = BlockRecord(*p, encoding);
        if (!record.empty()) s.pictures.Add(id, std::move(record));
    }
}

}  // namespace scene
