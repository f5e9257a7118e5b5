#include "tools/content/world/ProfileScenes.h"

#include <cmath>
#include <functional>

#include "tools/content/Painter.h"

// Named, not anonymous: the tests compile the builder's sources into one unit.
namespace profile_scenes {

using namespace palette;

constexpr int kW = world::kProfileSceneWidth, kH = world::kProfileSceneHeight;
// Pieces over a scene: three states of its moving part, each shown for this many 10 ms units.
constexpr int kPhases = 3;
constexpr uint16_t kDelay = 18;

struct Piece {
    int x, y, w, h;
};

// A scene painted in one of its phases (0 .. kPhases - 1), the part of it that moves, and what the
// menu plays while it shows.
struct Scene {
    const char* profile;
    const char* picture;
    const char* music;
    Piece moving;
    std::function<Canvas(int phase)> paint;
};

// Flames on logs, swaying with the phase: the hearth's and, smaller, the forge's.
void Flames(Canvas& c, float cx, float base, float scale, int phase) {
    static const uint32_t kColours[] = {0xD84010, 0xF08820, 0xF8D850};
    for (int layer = 0; layer < 3; ++layer) {
        const float sway = std::sin(phase * 2.1f + layer) * 4.0f * scale;
        const float height = (40.0f - layer * 10 + std::sin(phase * 1.7f + layer * 2) * 5) * scale;
        const float half = (20.0f - layer * 6) * scale;
        c.Polygon({{cx - half, base},
                   {cx + half, base},
                   {cx + half * 0.6f + sway * 0.5f, base - height * 0.5f},
                   {cx + sway, base - height},
                   {cx - half * 0.6f + sway * 0.3f, base - height * 0.55f}},
                  Rgb(kColours[layer]));
    }
}

// The inn's common room: a stone hearth with its fire, a table with a mug and a candle, a window on
// the night.
Canvas Hearth(int phase) {
    Canvas c = PaintWood(kW, kH, 61, 0.1f);
    c.Fill(0, 0, kW, kH, Rgba{0, 0, 0, 70});
    c.Fill(0, 168, kW, 32, kWood);
    for (int y = 172; y < kH; y += 8) c.Fill(0, y, kW, 1, kWoodDark);
    // The window and the moon.
    c.Fill(158, 24, 64, 64, kWoodDark);
    c.VGradient(162, 28, 56, 56, Rgb(0x0B1230), Rgb(0x2A2A5A));
    c.Disc(200, 44, 7, Rgb(0xF4ECC8));
    c.Fill(188, 28, 3, 56, kWoodDark);
    c.Fill(162, 54, 56, 3, kWoodDark);
    // The hearth: stones, a mantel, the dark opening with its glow and the fire on two logs.
    const Canvas stones = PaintStone(112, 136, 63);
    c.Draw(stones, 16, 36);
    c.Frame(16, 36, 112, 136, kBlack, 1);
    c.Fill(10, 30, 124, 10, kWoodLight);
    c.Fill(10, 38, 124, 2, kWoodDark);
    c.RoundRect(38, 84, 68, 88, 26, Rgb(0x120A06));
    const float glow = 0.7f + 0.3f * std::sin(phase * 2.1f);
    c.VGradient(40, 120, 64, 50, Rgba{0, 0, 0, 0}, Rgba{210, 90, 20, static_cast<uint8_t>(140 * glow)});
    c.Line(Pt{46, 166}, Pt{98, 158}, 6, Rgb(0x5A3A1E));
    c.Line(Pt{46, 158}, Pt{98, 166}, 6, Rgb(0x6A4426));
    Flames(c, 72, 162, 1.0f, phase);
    c.VGradient(30, 172, 84, 8, Rgba{240, 140, 40, static_cast<uint8_t>(90 * glow)}, Rgba{0, 0, 0, 0});
    // The table, the mug and the candle.
    c.Fill(146, 126, 86, 8, kWoodLight);
    c.Fill(150, 134, 6, 34, kWoodDark);
    c.Fill(222, 134, 6, 34, kWoodDark);
    c.Fill(164, 108, 16, 18, Rgb(0x8A6A4A));
    c.Ring(182, 116, 5, 2, Rgb(0x8A6A4A));
    c.Fill(204, 104, 6, 22, Rgb(0xE8E0C8));
    c.Disc(207, 100, 3, Rgb(0xF8D850));
    return c;
}

// The smithy: the forge's coals under its hood, the anvil on its stump, tongs and a hammer on the
// wall, and sparks where the hammer struck.
Canvas Forge(int phase) {
    Canvas c = PaintStone(kW, kH, 71);
    c.Fill(0, 0, kW, kH, Rgba{0, 0, 0, 110});
    c.Fill(0, 178, kW, 22, Rgb(0x2A2420));
    // The forge and its hood.
    c.Polygon({{14, 24}, {104, 24}, {92, 86}, {26, 86}}, Rgb(0x3A3430));
    c.Fill(8, 100, 104, 80, Rgb(0x5A3026));
    for (int y = 108; y < 180; y += 12)
        for (int x = 8 + (y / 12 % 2) * 12; x < 112; x += 24) c.Frame(x, y, 24, 12, Rgb(0x3A1E16), 1);
    c.Fill(12, 92, 96, 10, Rgb(0x1A0E08));
    for (int k = 0; k < 9; ++k) {
        const float heat = 0.5f + 0.5f * std::sin(phase * 2.1f + k * 1.3f);
        c.Disc(18.0f + k * 10.5f, 96, 4.5f, Mix(Rgb(0x8A2008), Rgb(0xF8B040), heat));
    }
    Flames(c, 60, 94, 0.35f, phase);
    // Tongs and a hammer on the wall.
    PaintIcon(c, Icon::Hammer, 190, 18, 34, kStoneLight);
    c.Line(Pt{150, 20}, Pt{164, 64}, 3, kStoneLight);
    c.Line(Pt{162, 20}, Pt{152, 64}, 3, kStoneLight);
    // The anvil on its stump.
    c.Fill(160, 150, 30, 30, kWood);
    c.Polygon(
        {{130, 124}, {214, 124}, {204, 134}, {190, 138}, {190, 150}, {160, 150}, {160, 138}, {146, 134}},
        Rgb(0x2E2E34));
    c.Fill(130, 124, 84, 3, Rgb(0x6A6A74));
    // Sparks off the anvil, elsewhere in every phase.
    for (int s = 0; s < 7; ++s) {
        const uint32_t h = Hash(static_cast<uint32_t>(phase * 17 + s * 101 + 3));
        const float sx = 140.0f + (h % 70), sy = 92.0f + ((h >> 8) % 28);
        c.Disc(sx, sy, 1.4f, Rgb(0xF8D850));
        c.Line(Pt{sx, sy}, Pt{sx - 3, sy + 4}, 1, Rgb(0xF08820));
    }
    return c;
}

// The enchanter's room: shelves of flasks, and on a draped table a crystal orb whose light swells.
Canvas Orb(int phase) {
    Canvas c(kW, kH);
    c.VGradient(0, 0, kW, kH, Rgb(0x1A1430), Rgb(0x2E1E40));
    c.Grain(0, 0, kW, kH, 0.06f, 81);
    static const uint32_t kFlasks[] = {0x3A8A4A, 0xB03030, 0x3050C0, 0xC8A040, 0x8A4AB0, 0x30A0A0};
    for (int shelf = 0; shelf < 2; ++shelf) {
        const int y = 44 + shelf * 46;
        c.Fill(10, y, 224, 5, kWoodLight);
        for (int k = 0; k < 6; ++k) {
            const int x = 20 + k * 36 + (shelf * 11) % 18;
            const Rgba glass = Rgb(kFlasks[(k + shelf * 2) % 6]);
            c.Fill(x + 4, y - 24, 6, 8, Shade(glass, 0.8f));
            c.RoundRect(x, y - 18, 14, 18, 5, glass);
            c.Fill(x + 3, y - 15, 3, 8, Rgba{255, 255, 255, 70});
        }
    }
    // The table and its cloth.
    c.Fill(20, 160, 204, 40, Rgb(0x5A1A2A));
    c.Fill(20, 160, 204, 4, Rgb(0x7A2A3A));
    // The orb on its stand, the light round it and the glints that follow it.
    const float swell = 0.5f + 0.5f * std::sin(phase * 2.1f);
    c.Disc(122, 128, 30 + 8 * swell, Rgba{120, 160, 255, static_cast<uint8_t>(40 + 50 * swell)});
    c.Polygon({{104, 160}, {140, 160}, {132, 150}, {112, 150}}, kGold);
    c.Disc(122, 128, 24, Rgb(0x6A8AD8));
    c.Disc(116, 122, 14, Mix(Rgb(0x9AB8F0), Rgb(0xE0ECFF), swell));
    c.Disc(112, 118, 4, Rgb(0xFFFFFF));
    for (int g = 0; g < 4; ++g) {
        const uint32_t h = Hash(static_cast<uint32_t>(phase * 13 + g * 57 + 9));
        c.Disc(90.0f + (h % 64), 92.0f + ((h >> 8) % 60), 1.3f, Rgb(0xE0ECFF));
    }
    return c;
}

// The merchant's stall on the square: a striped awning, arms and armour on the counter, and a pennant
// in the wind on the stall's pole.
Canvas Stall(int phase) {
    Canvas c(kW, kH);
    c.VGradient(0, 0, kW, 120, Rgb(0x5A8AC8), Rgb(0xB8D4F0));
    c.Fill(0, 120, kW, 80, Rgb(0x8A8278));
    for (int y = 124; y < kH; y += 10)
        for (int x = (y / 10 % 2) * 10; x < kW; x += 20) c.Frame(x, y, 20, 10, Rgb(0x6A6258), 1);
    // The poles and the pennant.
    c.Fill(14, 10, 5, 150, kWoodDark);
    c.Fill(226, 30, 5, 130, kWoodDark);
    const float wave = std::sin(phase * 2.1f) * 5;
    c.Polygon({{19, 12}, {40, 14 + wave * 0.4f}, {58, 18 + wave}, {40, 24 + wave * 0.4f}, {19, 28}}, kRed);
    // The awning, its stripes and its scalloped edge.
    for (int k = 0; k < 8; ++k) {
        const Rgba stripe = k % 2 ? Rgb(0xE8E0C8) : Rgb(0xB83A2A);
        c.Polygon({{20.0f + k * 26, 36}, {46.0f + k * 26, 36}, {46.0f + k * 26, 64}, {20.0f + k * 26, 64}},
                  stripe);
        c.Disc(33.0f + k * 26, 64, 13, stripe);
    }
    c.Fill(18, 34, 212, 3, kWoodDark);
    // The counter and the wares.
    c.Fill(10, 130, 224, 48, kWood);
    c.Fill(10, 130, 224, 4, kWoodLight);
    for (int x = 30; x < 234; x += 40) c.Fill(x, 136, 2, 42, kWoodDark);
    PaintIcon(c, Icon::Sword, 28, 86, 42, Rgb(0xC8D0D8));
    PaintIcon(c, Icon::Shield, 88, 84, 44, Rgb(0xB88A4A));
    PaintIcon(c, Icon::Helmet, 148, 86, 42, Rgb(0xA8B0B8));
    PaintIcon(c, Icon::Coin, 200, 108, 20, kGold);
    return c;
}

const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> scenes = {
        {"base_talk_inn", "bres_scene_hearth", "bmus_inn", {28, 80, 88, 100}, Hearth},
        {"base_talk_smith", "bres_scene_forge", "bmus_town", {8, 80, 216, 60}, Forge},
        {"base_talk_enchanter", "bres_scene_orb", "bmus_main", {84, 84, 76, 82}, Orb},
        {"base_talk_merchant", "bres_scene_stall", "bmus_town", {14, 6, 48, 28}, Stall},
    };
    return scenes;
}

std::string PieceName(const Scene& s, int phase) {
    return std::string(s.picture) + "_" + std::to_string(phase + 1);
}

}  // namespace profile_scenes

namespace world {

using namespace profile_scenes;

std::vector<TalkProfile> TownTalkProfiles() {
    std::vector<TalkProfile> profiles;
    for (const Scene& s : Scenes()) {
        TalkProfile p;
        p.id = s.profile;
        p.text = s.music;
        p.pictures.push_back({s.picture, {0, 0, kDelay}});
        for (int phase = 0; phase < kPhases; ++phase)
            p.pictures.push_back(
                {PieceName(s, phase),
                 {static_cast<uint16_t>(s.moving.x), static_cast<uint16_t>(s.moving.y), kDelay}});
        profiles.push_back(std::move(p));
    }
    return profiles;
}

std::vector<std::pair<std::string, Canvas>> PaintProfileScenes() {
    std::vector<std::pair<std::string, Canvas>> pictures;
    for (const Scene& s : Scenes()) {
        pictures.emplace_back(s.picture, s.paint(0));
        for (int phase = 0; phase < kPhases; ++phase)
            pictures.emplace_back(PieceName(s, phase),
                                  s.paint(phase).Crop(s.moving.x, s.moving.y, s.moving.w, s.moving.h));
    }
    return pictures;
}

}  // namespace world
