#include "tools/content/world/ProfileScenes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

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

// The fire's light rising in a hearth's dark mouth, laid only on the texels of the mouth's colour: a
// rectangle of light would spill over the stones round the mouth's rounded corners.
void GlowInMouth(Canvas& c, int x, int y, int w, int h, Rgba mouth, Rgba light) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const Rgba p = c.Get(x + i, y + j);
            if (p.r == mouth.r && p.g == mouth.g && p.b == mouth.b)
                c.Blend(x + i, y + j, Mix(Rgba{0, 0, 0, 0}, light, (j + 0.5f) / h));
        }
}

// A light that fades from its middle to nothing at the rim of an ellipse: firelight on a floor or a
// wall, with no edge to show where it was painted.
void SoftLight(Canvas& c, float cx, float cy, float rx, float ry, Rgba light) {
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
        for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            const float fade = 1.0f - (dx * dx + dy * dy);
            if (fade > 0) c.Blend(x, y, light, fade * fade);
        }
}

// A room of the inn: its wooden walls in the evening's shade (`shade`: the dark laid over them) and its
// boarded floor, under the hearth's scene and the card table's.
Canvas InnRoom(uint32_t seed, uint8_t shade) {
    Canvas c = PaintWood(kW, kH, seed, 0.1f);
    c.Fill(0, 0, kW, kH, Rgba{0, 0, 0, shade});
    c.Fill(0, 168, kW, 32, kWood);
    for (int y = 172; y < kH; y += 8) c.Fill(0, y, kW, 1, kWoodDark);
    return c;
}

// The inn's common room: a stone hearth with its fire, a table with a mug and a candle, a window on
// the night.
Canvas Hearth(int phase) {
    Canvas c = InnRoom(61, 70);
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
    GlowInMouth(c, 38, 120, 68, 52, Rgb(0x120A06), Rgba{210, 90, 20, static_cast<uint8_t>(140 * glow)});
    c.Line(Pt{46, 166}, Pt{98, 158}, 6, Rgb(0x5A3A1E));
    c.Line(Pt{46, 158}, Pt{98, 166}, 6, Rgb(0x6A4426));
    Flames(c, 72, 162, 1.0f, phase);
    SoftLight(c, 72, 173, 42, 7, Rgba{240, 140, 40, static_cast<uint8_t>(110 * glow)});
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

// A point turned about a pivot by an angle in radians: the practice bag's swing.
Pt Turned(Pt p, Pt pivot, float angle) {
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    const float c = std::cos(angle), s = std::sin(angle);
    return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

// The trainer's yard on the square: a palisade against the sky, a straw target with arrows in it, a rack
// of practice arms, and a sand-filled bag swinging on its gallows where the last blow sent it.
Canvas Yard(int phase) {
    Canvas c(kW, kH);
    c.VGradient(0, 0, kW, 124, Rgb(0x5A8AC8), Rgb(0xC8DCF0));
    for (const Pt& cloud : {Pt{40, 22}, Pt{190, 34}}) {
        c.Disc(cloud.x, cloud.y, 9, Rgba{255, 255, 255, 150});
        c.Disc(cloud.x + 12, cloud.y - 4, 11, Rgba{255, 255, 255, 150});
        c.Disc(cloud.x + 24, cloud.y, 8, Rgba{255, 255, 255, 150});
    }
    // The palisade, stake by stake, pointed and banded.
    for (int x = -4; x < kW; x += 14) {
        const int top = 62 + static_cast<int>(Hash(static_cast<uint32_t>(x + 40)) % 7);
        const Rgba stake =
            Mix(Rgb(0x7A5A36), Rgb(0x5E4428), (Hash(static_cast<uint32_t>(x + 7)) % 100) / 100.0f);
        c.Polygon({{x + 1.0f, top + 8.0f},
                   {x + 7.0f, static_cast<float>(top)},
                   {x + 13.0f, top + 8.0f},
                   {x + 13.0f, 124},
                   {x + 1.0f, 124}},
                  stake);
        c.Fill(x + 12, top + 8, 1, 116 - top, kWoodDark);
    }
    c.Fill(0, 86, kW, 4, kWoodDark);
    c.Fill(0, 108, kW, 4, kWoodDark);
    // The trodden ground, darker where the feet go.
    c.VGradient(0, 120, kW, 80, Rgb(0xA88A5E), Rgb(0x8A6E48));
    c.Grain(0, 120, kW, 80, 0.08f, 91);
    c.Polygon({{60, 170}, {90, 160}, {140, 160}, {170, 170}, {140, 182}, {90, 182}}, Rgba{60, 40, 20, 30});
    // The straw target on its stand, three arrows in it.
    c.Line(Pt{30, 184}, Pt{44, 108}, 4, kWood);
    c.Line(Pt{62, 184}, Pt{48, 108}, 4, kWood);
    c.Line(Pt{54, 186}, Pt{47, 120}, 3, kWoodDark);
    c.Disc(46, 122, 30, Rgb(0xC8A048));
    c.Ring(46, 122, 30, 2, Rgb(0x8A6A28));
    c.Disc(46, 122, 23, Rgb(0xF0E6C8));
    c.Disc(46, 122, 16, Rgb(0xB83A2A));
    c.Disc(46, 122, 9, Rgb(0xF0E6C8));
    c.Disc(46, 122, 4, Rgb(0xB83A2A));
    for (int r = 26; r < 30; r += 2) c.Ring(46, 122, static_cast<float>(r), 0.6f, Rgb(0x9A7A34));
    const Pt arrows[][2] = {{{48, 120}, {60, 112}}, {{38, 131}, {51, 128}}, {{56, 106}, {66, 96}}};
    for (const auto& a : arrows) {
        c.Line(a[0], a[1], 1.5f, Rgb(0x4A2E16));
        c.Line(a[1], Pt{a[1].x + 3, a[1].y - 4}, 2.5f, Rgb(0xE8E0C8));
        c.Line(a[1], Pt{a[1].x + 4, a[1].y + 1}, 2.5f, Rgb(0xB83A2A));
    }
    // The rack of practice arms: a staff, a spear and wooden blades leant on its bar, a shield hung on
    // the palisade above it.
    c.Fill(186, 110, 5, 76, kWoodDark);
    c.Fill(232, 110, 5, 76, kWoodDark);
    c.Fill(182, 120, 60, 5, kWood);
    c.Fill(182, 166, 60, 4, kWood);
    c.Line(Pt{196, 184}, Pt{199, 92}, 3, Rgb(0x9A7448));
    c.Line(Pt{222, 184}, Pt{226, 86}, 2.5f, Rgb(0x8A6438));
    c.Polygon({{223, 88}, {229, 88}, {227, 74}}, Rgb(0xA8B0B8));
    for (float x : {206.0f, 214.0f}) {
        c.Line(Pt{x, 184}, Pt{x + 1, 160}, 3, kWoodDark);
        c.Line(Pt{x - 5, 160}, Pt{x + 7, 160}, 3, kWoodDark);
        c.Polygon({{x - 1.5f, 159}, {x + 3.5f, 159}, {x + 3, 108}, {x + 1, 104}, {x - 1, 108}},
                  Rgb(0xC8A070));
    }
    PaintIcon(c, Icon::Shield, 160, 66, 30, Rgb(0xB88A4A));
    // The gallows: a post, a beam and its brace.
    c.Fill(150, 30, 7, 156, kWood);
    c.Fill(150, 30, 2, 156, kWoodLight);
    c.Fill(84, 28, 74, 6, kWood);
    c.Line(Pt{132, 34}, Pt{152, 56}, 4, kWood);
    c.Fill(146, 182, 16, 6, kWoodDark);
    // The bag on its rope, swung out and back; its shadow follows it on the ground.
    const Pt pivot{106, 34};
    const float swing = std::sin(phase * 2.1f) * 0.22f;
    const float shadow = 106 - std::sin(swing) * 70;
    c.Polygon({{shadow - 18, 176},
               {shadow - 12, 172},
               {shadow + 12, 172},
               {shadow + 18, 176},
               {shadow + 12, 180},
               {shadow - 12, 180}},
              Rgba{40, 28, 14, 70});
    c.Line(pivot, Turned({106, 64}, pivot, swing), 2, Rgb(0xC8B080));
    auto bag = [&](std::initializer_list<Pt> pts, Rgba colour) {
        std::vector<Pt> turned;
        for (Pt p : pts) turned.push_back(Turned(p, pivot, swing));
        c.Polygon(turned, colour);
    };
    bag({{98, 64}, {114, 64}, {120, 74}, {121, 132}, {114, 140}, {98, 140}, {91, 132}, {92, 74}},
        Rgb(0x7A4A2A));
    bag({{99, 66}, {104, 66}, {104, 136}, {97, 136}, {94, 130}, {95, 74}}, Rgb(0x9A6238));
    for (float y : {80.0f, 108.0f, 128.0f})
        bag({{92, y}, {121, y}, {121, y + 4}, {92, y + 4}}, Rgb(0x3A2416));
    return c;
}

// A corner of the inn by its fire: the hearth's glow on a table where the cards are dealt, a purse's
// worth of coins on it, a tankard, and a candle whose flame leans in the draught with the fire's.
Canvas Cards(int phase) {
    Canvas c = InnRoom(67, 80);
    // A shelf of plates and mugs on the far wall.
    c.Fill(120, 52, 116, 5, kWoodLight);
    c.Fill(120, 57, 116, 2, kWoodDark);
    for (int k = 0; k < 3; ++k) {
        c.Disc(136.0f + k * 22, 38, 12, Rgb(0xB8B0A0));
        c.Disc(136.0f + k * 22, 38, 8, Rgb(0xD0C8B8));
    }
    c.Fill(204, 36, 12, 16, Rgb(0x8A6A4A));
    c.Ring(218, 43, 4, 2, Rgb(0x8A6A4A));
    c.Fill(222, 38, 10, 14, Rgb(0x7A5A3A));
    // The hearth at the left, its fire and its glow; the wall round it is lit evenly, since only the
    // moving part's pictures may change with the fire.
    SoftLight(c, 36, 128, 110, 96, Rgba{240, 140, 40, 52});
    const float glow = 0.7f + 0.3f * std::sin(phase * 2.1f);
    c.Draw(PaintStone(70, 134, 69), 0, 34);
    c.Frame(0, 34, 70, 134, kBlack, 1);
    c.Fill(0, 28, 78, 9, kWoodLight);
    c.Fill(0, 35, 78, 2, kWoodDark);
    c.RoundRect(10, 92, 50, 76, 20, Rgb(0x120A06));
    GlowInMouth(c, 10, 122, 50, 46, Rgb(0x120A06), Rgba{210, 90, 20, static_cast<uint8_t>(140 * glow)});
    c.Line(Pt{16, 164}, Pt{54, 158}, 5, Rgb(0x5A3A1E));
    c.Line(Pt{16, 158}, Pt{54, 164}, 5, Rgb(0x6A4426));
    Flames(c, 35, 161, 0.7f, phase);
    // The table: its top, its edge and its legs.
    c.Polygon({{84, 120}, {238, 120}, {244, 146}, {74, 146}}, Rgb(0x7A5230));
    c.Grain(74, 120, 170, 26, 0.06f, 93, true);
    c.Fill(74, 146, 170, 7, kWoodDark);
    c.Fill(84, 153, 7, 36, kWoodDark);
    c.Fill(230, 153, 7, 36, kWoodDark);
    // The candle: its holder, its wax and its flame, and the soft light round it.
    const float lean = std::sin(phase * 2.1f + 1) * 1.6f;
    for (int ring = 0; ring < 4; ++ring)
        c.Disc(98, 100, 6.0f + ring * 3 + 2 * glow, Rgba{248, 200, 90, static_cast<uint8_t>(14 + 8 * glow)});
    c.Fill(90, 126, 16, 3, kGoldDark);
    c.Fill(93, 122, 10, 4, kGold);
    c.Fill(95, 104, 6, 18, Rgb(0xE8E0C8));
    c.Fill(95, 104, 2, 18, Rgb(0xF8F4E8));
    c.Line(Pt{98, 104}, Pt{98, 101}, 1, kInk);
    c.Polygon({{95.0f, 100}, {101.0f, 100}, {98 + lean, 88.0f + (phase % 2) * 2}}, Rgb(0xF8D850));
    c.Polygon({{96.5f, 100}, {99.5f, 100}, {98 + lean * 0.6f, 94}}, Rgb(0xF08820));
    // The tankard, its foam over the rim.
    c.Fill(198, 104, 18, 28, Rgb(0x8A8A94));
    c.Fill(198, 104, 4, 28, Rgb(0xB0B0BA));
    c.Fill(198, 110, 18, 2, Rgb(0x5A5A64));
    c.Fill(198, 124, 18, 2, Rgb(0x5A5A64));
    c.Ring(218, 118, 6, 3, Rgb(0x6A6A74));
    c.Disc(202, 103, 4, Rgb(0xF4ECD8));
    c.Disc(208, 102, 5, Rgb(0xF4ECD8));
    c.Disc(213, 103, 4, Rgb(0xF4ECD8));
    // The cards: the deck, and a hand laid down in a fan, each card edged and showing its pip.
    for (int k = 0; k < 4; ++k) {
        c.Fill(114 - k, 130 - k, 18, 12, Rgb(0x6A5A48));
        c.Fill(115 - k, 131 - k, 16, 10, Shade(Rgb(0xE8E0C8), 0.8f + k * 0.06f));
    }
    static const uint32_t kPips[] = {0xB02222, 0x161616, 0xB02222};
    for (int k = 0; k < 3; ++k) {
        const Pt centre{150.0f + k * 16, 134};
        const float angle = (k - 1) * 0.3f;
        std::vector<Pt> edge, face;
        for (Pt p : {Pt{-8, -11}, Pt{8, -11}, Pt{8, 11}, Pt{-8, 11}})
            edge.push_back(Turned({centre.x + p.x, centre.y + p.y}, centre, angle));
        for (Pt p : {Pt{-7, -10}, Pt{7, -10}, Pt{7, 10}, Pt{-7, 10}})
            face.push_back(Turned({centre.x + p.x, centre.y + p.y}, centre, angle));
        c.Polygon(edge, Rgb(0x6A5A48));
        c.Polygon(face, Rgb(0xF4EEDC));
        c.Disc(centre.x, centre.y, 3.5f, Rgb(kPips[k]));
    }
    // The coins: two stacks and a few loose ones.
    for (int k = 0; k < 5; ++k) c.Disc(214, 140.0f - k * 2.5f, 6, k % 2 ? kGold : Shade(kGold, 0.75f));
    for (int k = 0; k < 3; ++k) c.Disc(228, 141.0f - k * 2.5f, 6, k % 2 ? kGold : Shade(kGold, 0.75f));
    c.Disc(196, 141, 4, kGoldLight);
    c.Disc(186, 126, 4, kGold);
    return c;
}

const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> scenes = {
        {"base_talk_inn", "bres_scene_hearth", "bmus_inn", {28, 80, 88, 100}, Hearth},
        {"base_talk_smith", "bres_scene_forge", "bmus_town", {8, 72, 216, 68}, Forge},
        {"base_talk_enchanter", "bres_scene_orb", "bmus_main", {84, 84, 76, 82}, Orb},
        {"base_talk_merchant", "bres_scene_stall", "bmus_town", {14, 6, 48, 28}, Stall},
        {"base_talk_trainer", "bres_scene_yard", "bmus_town", {62, 30, 92, 156}, Yard},
        {"base_talk_cardplayer", "bres_scene_cards", "bmus_inn", {8, 80, 108, 90}, Cards},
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

std::vector<std::vector<std::pair<std::string, Canvas>>> PaintProfileScenes() {
    std::vector<std::vector<std::pair<std::string, Canvas>>> scenes;
    for (const Scene& s : Scenes()) {
        auto& pictures = scenes.emplace_back();
        const Canvas still = s.paint(0);
        pictures.emplace_back(s.picture, still);
        for (int phase = 0; phase < kPhases; ++phase) {
            const Canvas now = s.paint(phase);
            // Only the moving part's pictures change over the still: a phase painted otherwise outside
            // them would show a seam where they meet it.
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const bool inPart = x >= s.moving.x && x < s.moving.x + s.moving.w && y >= s.moving.y &&
                                        y < s.moving.y + s.moving.h;
                    const Rgba a = now.Get(x, y), b = still.Get(x, y);
                    if (!inPart && (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a))
                        throw std::logic_error(std::string(s.picture) + " moves outside its moving part, at " +
                                           std::to_string(x) + "," + std::to_string(y));
                }
            pictures.emplace_back(PieceName(s, phase), now.Crop(s.moving.x, s.moving.y, s.moving.w, s.moving.h));
        }
    }
    return scenes;
}

}  // namespace world
