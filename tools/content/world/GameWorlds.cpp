#include "tools/content/world/GameWorlds.h"
#include "tools/content/world/Sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "tools/content/Canvas.h"
#include "tools/content/PictureEncoder.h"
#include "tools/content/Wav.h"
#include "tools/content/WorldScripts.h"
#include "tools/content/rules/TownNpcs.h"
#include "tools/content/world/FrontEndPages.h"
#include "tools/content/world/Music.h"
#include "tools/content/world/ProfileScenes.h"
#include "tools/content/world/Scenery.h"

namespace world {

namespace {

constexpr double kPiSounds = 3.14159265358979323846;

Content Named(const char* db, const char* type, const char* shortName, const char* title) {
    Content c;
    c.dbName = db;
    c.type = type;
    c.shortName = shortName;
    c.title = title;
    return c;
}

// ---- sounds ----

int16_t S16(double v) {
    return static_cast<int16_t>(std::lround(std::max(-1.0, std::min(1.0, v)) * 32000.0));
}

uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// A sample of white noise in -1 .. 1, the raw stuff of every hiss, rumble and grit below.
double White(uint32_t& seed) { return (Next(seed) & 0xFFFF) / 32768.0 - 1.0; }

// A soft thud with a little grit: footsteps, hits, the bag.
std::vector<int16_t> Thud(double ms, double freq, double noise, double decay, uint32_t seed) {
    const int n = static_cast<int>(kWavRate * ms / 1000);
    std::vector<int16_t> s(n);
    double lp = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kWavRate;
        lp += 0.25 * (White(seed) - lp);
        const double env = std::exp(-t * decay) * std::min(1.0, t * 400);
        s[i] = S16(env * (0.7 * std::sin(2 * kPiSounds * freq * t * (1 - 0.3 * t)) + noise * lp));
    }
    return s;
}

// A swish of filtered noise that rises and falls: a missed blow.
std::vector<int16_t> Swish() {
    const int n = kWavRate * 220 / 1000;
    std::vector<int16_t> s(n);
    uint32_t seed = 5;
    double lp = 0;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;
        lp += (0.05 + 0.3 * x) * (White(seed) - lp);
        s[i] = S16(1.6 * std::sin(kPiSounds * x) * lp);
    }
    return s;
}

// A wooden creak falling in pitch: doors.
std::vector<int16_t> Creak() {
    const int n = kWavRate * 450 / 1000;
    std::vector<int16_t> s(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kWavRate;
        phase += 2 * kPiSounds * (180 - 90 * t) / kWavRate;
        const double buzz = std::sin(phase) + 0.4 * std::sin(3 * phase) + 0.2 * std::sin(5 * phase);
        s[i] = S16(0.35 * buzz * std::sin(kPiSounds * t / 0.45) *
                   (0.7 + 0.3 * std::sin(2 * kPiSounds * 23 * t)));
    }
    return s;
}

// A bright two-tone chime: a quest noted, a spell ready.
std::vector<int16_t> Chime() {
    const int n = kWavRate * 600 / 1000;
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kWavRate;
        const double a = std::sin(2 * kPiSounds * 784 * t) * std::exp(-t * 6);
        const double b =
            t > 0.12 ? std::sin(2 * kPiSounds * 1175 * (t - 0.12)) * std::exp(-(t - 0.12) * 6) : 0.0;
        s[i] = S16(0.35 * (a + b));
    }
    return s;
}

// A spell's voice: a tone that slides from one pitch to another with a shimmer on it, over a hiss
// of filtered noise, rising fast and dying away: the cast, each school's spell, and the book.
std::vector<int16_t> SpellTone(double from, double to, double ms, double noise, uint32_t seed) {
    const int n = static_cast<int>(kWavRate * ms / 1000);
    std::vector<int16_t> s(n);
    double phase = 0, lp = 0;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;
        const double t = static_cast<double>(i) / kWavRate;
        phase += 2 * kPiSounds * (from + (to - from) * x) * (1 + 0.02 * std::sin(2 * kPiSounds * 9 * t)) / kWavRate;
        lp += 0.15 * (White(seed) - lp);
        const double env = std::min(1.0, t * 60) * std::exp(-x * 3);
        s[i] = S16(env * (0.4 * std::sin(phase) + 0.15 * std::sin(2 * phase) + noise * lp));
    }
    return s;
}

// A hearth's crackle, two seconds that loop: a soft rumble of filtered noise and pops of dry wood
// here and there, each a short burst that dies away.
std::vector<int16_t> Crackle() {
    const int n = kWavRate * 2;
    std::vector<int16_t> s(n);
    uint32_t seed = 77;
    double rumble = 0, pop = 0, popLevel = 0;
    for (int i = 0; i < n; ++i) {
        const double white = White(seed);
        rumble += 0.02 * (white - rumble);
        if ((Next(seed) & 0x7FF) == 0) popLevel = 0.5 + (Next(seed) & 0xFF) / 512.0;
        popLevel *= 0.993;
        pop += 0.6 * (white - pop);
        s[i] = S16(1.8 * rumble + popLevel * pop);
    }
    return s;
}

// The crossing: slow swells of water, three seconds that loop, with an oar's creak on each stroke.
std::vector<int16_t> Waves() {
    const int n = kWavRate * 3;
    std::vector<int16_t> s(n);
    uint32_t seed = 91;
    double wash = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kWavRate;
        wash += 0.04 * (White(seed) - wash);
        // Two swells and two strokes a loop: it joins where both are quiet.
        const double swell = 0.5 - 0.5 * std::cos(2 * kPiSounds * t / 1.5);
        const double stroke = std::fmod(t, 1.5);
        const double creak = stroke > 0.2 && stroke < 0.45
                                 ? 0.12 * std::sin(2 * kPiSounds * (230 - 60 * stroke) * t) *
                                       std::sin(kPiSounds * (stroke - 0.2) / 0.25)
                                 : 0.0;
        s[i] = S16(2.2 * wash * (0.3 + 0.7 * swell) + creak);
    }
    return s;
}

// A door that swings shut on its frame: a short creak, then the thump and the latch's click.
std::vector<int16_t> DoorShut() {
    std::vector<int16_t> creak = Creak();
    creak.resize(creak.size() / 2);
    std::vector<int16_t> thump = Thud(260, 70, 0.9, 16, 41);
    std::vector<int16_t> latch = Thud(40, 1400, 0.3, 90, 43);
    std::vector<int16_t> s = creak;
    s.insert(s.end(), thump.begin(), thump.end());
    const size_t at = creak.size() + kWavRate * 30 / 1000;
    for (size_t i = 0; i < latch.size() && at + i < s.size(); ++i)
        s[at + i] = static_cast<int16_t>(std::max(-32000, std::min(32000, s[at + i] + latch[i] / 2)));
    return s;
}

// The latch lifting, then the door swinging in on its hinges.
std::vector<int16_t> DoorOpen() {
    std::vector<int16_t> s = Thud(50, 1200, 0.3, 80, 45);
    std::vector<int16_t> creak = Creak();
    s.insert(s.end(), creak.begin(), creak.end());
    return s;
}

// A barred door rattled twice: closed at this hour.
std::vector<int16_t> DoorRattle() {
    std::vector<int16_t> s = Thud(120, 140, 1.0, 40, 47);
    std::vector<int16_t> second = Thud(160, 130, 1.0, 30, 49);
    s.insert(s.end(), second.begin(), second.end());
    return s;
}

// Sounds one after another, each `gap` milliseconds of silence after the last.
std::vector<int16_t> Joined(std::initializer_list<std::vector<int16_t>> parts, double gap) {
    std::vector<int16_t> s;
    for (const std::vector<int16_t>& p : parts) {
        if (!s.empty()) s.resize(s.size() + static_cast<size_t>(kWavRate * gap / 1000), 0);
        s.insert(s.end(), p.begin(), p.end());
    }
    return s;
}

// A sound played softer: a scale of its samples.
std::vector<int16_t> Softer(std::vector<int16_t> s, double scale) {
    for (int16_t& v : s) v = static_cast<int16_t>(std::lround(v * scale));
    return s;
}

// A short brush of filtered noise, as paper, cloth or a card slid across the table.
std::vector<int16_t> Rustle(double ms, double brightness, uint32_t seed) {
    const int n = static_cast<int>(kWavRate * ms / 1000);
    std::vector<int16_t> s(n);
    double lp = 0, prev = 0;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;
        const double white = White(seed);
        lp += brightness * (white - lp);
        const double hp = lp - prev;
        prev = lp;
        s[i] = S16(1.0 * std::sin(kPiSounds * x) * (0.6 * hp + 0.4 * lp) * (0.7 + 0.3 * std::sin(61 * x)));
    }
    return s;
}

// A metal ping that rings and dies: coins, a mended blade on the anvil, a lock's spring.
std::vector<int16_t> Ping(double ms, double freq, double decay, double level) {
    const int n = static_cast<int>(kWavRate * ms / 1000);
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kWavRate;
        const double ring = std::sin(2 * kPiSounds * freq * t) +
                            0.5 * std::sin(2 * kPiSounds * freq * 2.76 * t) +
                            0.25 * std::sin(2 * kPiSounds * freq * 5.4 * t);
        s[i] = S16(level * std::min(1.0, t * 2000) * std::exp(-t * decay) * ring / 1.75);
    }
    return s;
}

// A purse's coins poured out: pings of several pitches tumbling one over the next.
std::vector<int16_t> Coins(uint32_t seed) {
    std::vector<int16_t> s(static_cast<size_t>(kWavRate * 450 / 1000), 0);
    for (int k = 0; k < 6; ++k) {
        const std::vector<int16_t> ping = Ping(160, 2400 + (Next(seed) % 1600), 28, 0.3);
        const size_t at = static_cast<size_t>(kWavRate * (k * 45 + Next(seed) % 25) / 1000);
        for (size_t i = 0; i < ping.size() && at + i < s.size(); ++i)
            s[at + i] = static_cast<int16_t>(std::max(-32000, std::min(32000, s[at + i] + ping[i])));
    }
    return s;
}

// A few swallows from a flask: low bubbling tones, each gulp a little lower.
std::vector<int16_t> Gulps() {
    std::vector<int16_t> s;
    for (int k = 0; k < 3; ++k) {
        const int n = kWavRate * 170 / 1000;
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const double x = static_cast<double>(i) / n;
            phase += 2 * kPiSounds * (320 - 40 * k + 260 * x) / kWavRate;
            s.push_back(S16(0.35 * std::sin(kPiSounds * x) * std::sin(phase)));
        }
        s.resize(s.size() + kWavRate * 60 / 1000, 0);
    }
    return s;
}

// Rain on the ground, three seconds that loop: a steady hiss with drops ticking through it.
std::vector<int16_t> Rain(double level, double drops, uint32_t seed) {
    const int n = kWavRate * 3;
    std::vector<int16_t> s(n);
    double lp = 0, tick = 0;
    for (int i = 0; i < n; ++i) {
        const double white = White(seed);
        lp += 0.35 * (white - lp);
        if ((Next(seed) & 0xFFFF) < drops * 65536) tick = 0.5;
        tick *= 0.9;
        s[i] = S16(level * lp + tick * white);
    }
    return s;
}

// Thunder: a crack (near) and a long rumble of low noise that rolls and fades.
std::vector<int16_t> Thunder(double ms, double crack, uint32_t seed) {
    const int n = static_cast<int>(kWavRate * ms / 1000);
    std::vector<int16_t> s(n);
    double lp = 0, lp2 = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kWavRate, x = static_cast<double>(i) / n;
        const double white = White(seed);
        lp += 0.02 * (white - lp);
        lp2 += 0.3 * (white - lp2);
        const double roll = 0.7 + 0.3 * std::sin(2 * kPiSounds * 1.7 * t);
        s[i] = S16(std::min(1.0, t * 30) * (1 - x) * (5.0 * lp * roll + crack * std::exp(-t * 12) * lp2));
    }
    return s;
}

// A bow's string let go: a plucked twang over the arrow's hiss.
std::vector<int16_t> Twang() {
    const int n = kWavRate * 350 / 1000;
    std::vector<int16_t> s(n);
    uint32_t seed = 13;
    double lp = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kWavRate;
        lp += 0.4 * (White(seed) - lp);
        const double f = 190 * (1 + 0.15 * std::exp(-t * 30));
        const double string = std::sin(2 * kPiSounds * f * t) + 0.4 * std::sin(4 * kPiSounds * f * t);
        s[i] = S16(std::exp(-t * 12) * 0.45 * string + 0.2 * std::exp(-t * 8) * lp);
    }
    return s;
}

// A voice: a short vowel sung on a falling pitch, a man's or a woman's: a fall, a drunk's hiccup.
std::vector<int16_t> Voice(double ms, double from, double to) {
    const int n = static_cast<int>(kWavRate * ms / 1000);
    std::vector<int16_t> s(n);
    double phase = 0, lp = 0;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;
        phase += 2 * kPiSounds * (from + (to - from) * x) / kWavRate;
        double v = 0;
        for (int h = 1; h <= 6; ++h) v += std::sin(h * phase) / h * (h == 3 || h == 4 ? 1.6 : 1.0);
        lp += 0.3 * (v - lp);
        s[i] = S16(0.22 * std::sin(kPiSounds * x) * lp);
    }
    return s;
}

// A slab of stone grinding aside: a secret way, a floor plate.
std::vector<int16_t> Grind(double ms, uint32_t seed) {
    const int n = static_cast<int>(kWavRate * ms / 1000);
    std::vector<int16_t> s(n);
    double lp = 0;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n, t = static_cast<double>(i) / kWavRate;
        lp += 0.08 * (White(seed) - lp);
        s[i] = S16(std::sin(kPiSounds * x) * 2.4 * lp * (0.6 + 0.4 * std::sin(2 * kPiSounds * 14 * t)));
    }
    return s;
}

// A few notes rising (a level gained) or falling (one lost).
std::vector<int16_t> Notes(std::initializer_list<double> pitches) {
    std::vector<int16_t> s;
    for (double f : pitches) {
        const int n = kWavRate * 180 / 1000;
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kWavRate;
            s.push_back(S16(0.3 * std::min(1.0, t * 200) * std::exp(-t * 7) *
                            (std::sin(2 * kPiSounds * f * t) + 0.3 * std::sin(4 * kPiSounds * f * t))));
        }
    }
    const std::vector<int16_t> tail = Softer(Ping(500, *(pitches.end() - 1), 5, 0.6), 0.5);
    s.insert(s.end(), tail.begin(), tail.end());
    return s;
}

// ---- pictures ----

std::vector<uint8_t> Encode(const Canvas& c) { return EncodePicture(c, Encoding::Palette); }

Canvas StoneTexture(Rgba base, uint32_t seed, bool bricks) {
    Canvas c(256, 128, base);
    c.Grain(0, 0, 256, 128, 0.12f, seed);
    // A wall texture lies on the wall with its width running down the face and its height along it,
    // so its courses run down the columns: eight courses a level, two bricks a cell.
    if (bricks)
        for (int course = 0; course < 8; ++course) {
            const int x = course * 32;
            c.Fill(x, 0, 2, 128, Shade(base, 0.55f));
            for (int y = (course % 2) * 32; y < 128; y += 64) c.Fill(x, y, 32, 2, Shade(base, 0.55f));
        }
    else
        for (int y = 0; y < 128; y += 64)
            for (int x = 0; x < 256; x += 64) c.Frame(x, y, 64, 64, Shade(base, 0.7f), 1);
    return c;
}

// Clouds are light by default; rain and storm skies give them their own, darker colour.
Canvas SkyPicture(Rgba top, Rgba horizon, bool stars, bool clouds, uint32_t seed,
                  Rgba cloud = Rgb(0xD8DCE4, 150)) {
    Canvas c(256, 64);
    c.VGradient(0, 0, 256, 64, top, horizon);
    // One draw per statement: the order of a call's arguments is the compiler's to choose, and the
    // built databases must not depend on which compiler built the builder.
    if (stars)
        for (int i = 0; i < 60; ++i) {
            const uint32_t x = Next(seed) % 256;
            const uint32_t y = Next(seed) % 48;
            c.Set(static_cast<int>(x), static_cast<int>(y), Rgb(0xF0F0FF));
        }
    if (clouds)
        for (int i = 0; i < 9; ++i) {
            const uint32_t x = Next(seed) % 256;
            const uint32_t y = 20 + Next(seed) % 24;
            const uint32_t r = 6 + Next(seed) % 8;
            c.Disc(static_cast<float>(x), static_cast<float>(y), static_cast<float>(r), cloud);
        }
    return c;
}

// Each channel brought to `levels` evenly spaced values, with a 4 x 4 ordered dither so that areas
// keep their mean colour.
void Posterize(Canvas& c, int levels) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const float step = 255.0f / static_cast<float>(levels - 1);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            Rgba p = c.Get(x, y);
            const float threshold = (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f;
            for (uint8_t* channel : {&p.r, &p.g, &p.b}) {
                const float v = static_cast<float>(*channel) / step;
                const float low = std::floor(v);
                *channel = static_cast<uint8_t>(std::lround((v - low > threshold ? low + 1 : low) * step));
            }
            c.Set(x, y, p);
        }
}

// Whether a point lies inside a polygon (even-odd rule).
bool Inside(const std::vector<Pt>& polygon, Pt p) {
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Pt a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

}  // namespace

std::vector<Pt> WorldMapLake() {
    return {{150, 40},  {230, 22},  {330, 36},  {400, 70},  {420, 140}, {396, 210},
            {330, 246}, {250, 240}, {196, 210}, {168, 160}, {140, 110}};
}

// The vale lies in the top-left corner, where the dialog's grid of 21-pixel pieces lies over it, and
// the country round it fills the dialog's frame: the ridges that close the vale, the forest to the
// south, the mountains to the north-east and the still water to the east, with the caves' island
// beyond it where the boatman rows.
Canvas WorldMapPicture() {
    constexpr int kW = 520, kH = 320, kVale = 63;
    Canvas c(kW, kH, Rgb(0x6A8E46));
    uint32_t seed = 4711;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) % n);
    };
    // The open country: meadows in soft patches.
    for (int i = 0; i < 160; ++i) {
        const float x = next(kW), y = next(kH), r = 6 + next(18);
        c.Disc(x, y, r, Rgb(i % 2 ? 0x5E8440 : 0x76985A, 120));
    }
    // The still water east of the vale, its shore ragged.
    const std::vector<Pt> lake = WorldMapLake();
    c.Polygon(lake, Rgb(0x3A6E9C));
    c.Polygon({{160, 52}, {228, 34}, {320, 48}, {386, 80}, {404, 140}, {382, 200}, {326, 232}, {254, 226},
               {206, 198}, {180, 156}, {156, 108}},
              Rgb(0x2E5E8C));
    for (int i = 0; i < 40; ++i) {
        const float x = 190 + next(180), y = 70 + next(140);
        c.Line({x, y}, {x + 8, y}, 1.0f, Rgb(0x7AA4C8, 160));
    }
    // The mountains to the north-east, snow on their peaks.
    for (int i = 0; i < 9; ++i) {
        const float x = 400 + 15 * i + next(10), base = 64 + next(24), top = 8 + next(20);
        c.Polygon({{x - 34, base}, {x, top}, {x + 34, base}}, Rgb(0x7E7A74));
        c.Polygon({{x, top}, {x + 34, base}, {x + 8, base}}, Rgb(0x5E5A56));
        c.Polygon({{x - 8, top + 12}, {x, top}, {x + 8, top + 12}}, Rgb(0xF0F0F4));
    }
    // The forest to the south and south-west, up to the shore: a tree whose crown would reach the
    // water stands nowhere. (The draws are made for every tree alike, so that the others keep their
    // places.)
    auto ashore = [&lake](float x, float y, float r) {
        for (int k = 0; k < 8; ++k) {
            const float a = 0.7854f * static_cast<float>(k);
            if (Inside(lake, {x + std::cos(a) * r, y + std::sin(a) * r})) return false;
        }
        return !Inside(lake, {x, y});
    };
    for (int i = 0; i < 420; ++i) {
        const float x = next(240), y = 110 + next(205), r = 3 + next(3);
        if (ashore(x, y, r)) c.Disc(x, y, r, Rgb(i % 3 ? 0x2E5A26 : 0x3A6A2E));
    }
    for (int i = 0; i < 160; ++i) {
        const float x = 250 + next(270), y = 250 + next(70), r = 2 + next(3);
        if (ashore(x, y, r)) c.Disc(x, y, r, Rgb(0x2E5A26));
    }
    // The ridges that close the vale on the east and the south, and the stream that runs out through
    // them from the town's landing (the fields' southern row) to the still water, down which the
    // boatman rows.
    for (int i = 0; i < 14; ++i) {
        const float t = static_cast<float>(i) / 13;
        c.Disc(kVale + 10 + next(6), 4 + t * 70, 9, Rgb(0x8A7A5A));
        c.Disc(4 + t * 70, kVale + 10 + next(6), 9, Rgb(0x8A7A5A));
    }
    const Pt stream[] = {{kVale, 40.5f}, {84, 42}, {104, 38}, {124, 44}, {140, 46}, {156, 48}};
    for (size_t i = 0; i + 1 < std::size(stream); ++i) c.Line(stream[i], stream[i + 1], 2.0f, Rgb(0x3A6E9C));
    // The caves' island of dark rock, with their ember.
    c.Polygon({{300, 120}, {322, 108}, {346, 116}, {352, 138}, {334, 152}, {308, 148}}, Rgb(0x4A3A32));
    c.Disc(326, 130, 5, Rgb(0xE06020));
    c.Disc(326, 130, 2.5f, Rgb(0xFFB040));
    c.Grain(0, 0, kW, kH, 0.05f, 12);
    // The picture is stored with a table of 256 colours. Left to the encoder's reduction, whose boxes
    // follow the pixel counts, the grained country's thousands of shades of green took the table, and
    // what is small on the map (the island) came out green. Six levels a channel,
    // ordered-dithered, keep every hue where it is drawn, in at most 216 colours.
    Posterize(c, 6);

    // The vale itself, a pixel a cell, piece by piece as the sections lay it out.
    c.Fill(0, 0, kVale, kVale, Rgb(0x5E8C3A));
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column) {
            const char* const* layout = ValeLayout(column, row);
            for (int y = 0; y < 21; ++y)
                for (int x = 0; x < 21; ++x) {
                    const char cell = layout ? layout[y][x] : TownMapCell(x, y);
                    Rgba colour = Rgb(0x5E8C3A);
                    switch (cell) {
                    case 'T': colour = Rgb(0x2E5A26); break;
                    case 'F': colour = Rgb(0x1E4A2A); break;
                    case 'b': colour = Rgb(0x4A7A32); break;
                    case '~': colour = Rgb(0x3A6EC8); break;
                    case '=': colour = Rgb(0xB89A6A); break;
                    case '#': colour = Rgb(0x5A4A3A); break;
                    case 'r': colour = Rgb(0x8A8A84); break;
                    case 'R': colour = Rgb(0x9A9080); break;
                    case 'W': colour = Rgb(0x6A8AAA); break;
                    case 'H': colour = Rgb(0x8A4A32); break;
                    case 's': colour = Rgb(0xA8A49A); break;
                    default: break;
                    }
                    c.Set((column - 1) * 21 + x, (row - 1) * 21 + y, colour);
                }
        }
    c.Frame(0, 0, kVale, kVale, Rgb(0x3A2A1A, 160), 1);
    return c;
}

namespace {

void AddPicture(Content& c, const std::string& name, const Canvas& canvas) {
    c.pictures.push_back({name, Encode(canvas)});
}

}  // namespace

std::vector<uint8_t> ScriptCode(std::initializer_list<uint8_t> tokens) {
    // {u16 unused, u16 offset of the string table, the tokens ending with 0, the table with no strings}
    std::vector<uint8_t> code = {0, 0, 0, 0};
    code.insert(code.end(), tokens.begin(), tokens.end());
    code.push_back(0);
    if (code.size() % 2) code.push_back(0);
    const size_t table = code.size();
    code[2] = static_cast<uint8_t>(table);
    code[3] = static_cast<uint8_t>(table >> 8);
    code.push_back(0);
    code.push_back(0);
    return code;
}

std::vector<std::vector<uint8_t>> EmptyCaveRecords(const std::string& entryPoint) {
    // Base + 0: the cells, all empty for now; + 2: no monsters; + 3: the entry point; + 4: no bags.
    ByteWriter cells;
    cells.U8('H');
    for (int i = 0; i < 35 * 35; ++i) A2U16(cells, 0);
    ByteWriter monsters;
    monsters.U32(0);
    monsters.U8(1);
    ByteWriter objects;
    objects.U8('I');
    objects.U8(2);
    A2U16(objects, 1);
    A2U16(objects, 0);
    Str(objects, entryPoint);
    Str(objects, "");
    Str(objects, "");
    objects.U8(1);     // id
    objects.U8(0);     // bag
    objects.U8(17);    // x
    objects.U8(17);    // y
    objects.U8(0x01);  // visible
    ByteWriter bags;
    A2U16(bags, 0);
    bags.U8(1);
    return {cells.Take(), {}, monsters.Take(), objects.Take(), bags.Take()};
}

Content MusicWorld() {
    Content c = Named("VantrelMusic", "bmus", "bmus", "Vantrel music");
    MusicContent music = ComposeMusic();
    c.banks = std::move(music.banks);
    c.songs = std::move(music.songs);
    return c;
}

Content SoundWorld() {
    Content c = Named("VantrelSound", "bsnd", "bsnd", "Vantrel sounds");
    auto add = [&c](const char* name, const std::vector<int16_t>& samples) {
        Sound s;
        s.name = name;
        s.wav = MakeWav(samples);
        c.sounds.push_back(std::move(s));
    };
    add("bsnd_click", ClickSamples());
    add("bsnd_confirm", ConfirmSamples());
    add("bsnd_bagopen", Thud(180, 140, 0.8, 18, 11));
    add("bsnd_stepbarefoot-left", Thud(110, 90, 0.5, 40, 21));
    add("bsnd_stepbarefoot-right", Thud(110, 100, 0.5, 40, 22));
    add("bsnd_hitclub", Thud(160, 70, 1.0, 25, 31));
    add("bsnd_hitmiss", Swish());
    add("bsnd_blockshield", Thud(140, 240, 0.5, 30, 55));
    add("bsnd_doorwood", Creak());
    add("bsnd_questnote", Chime());
    add("bsnd_fire", Crackle());
    add("bsnd_shiptravel", Waves());
    add("bsnd_cdooropen", DoorOpen());
    add("bsnd_cdoorclose", DoorShut());
    add("bsnd_cdoorclosed", DoorRattle());
    // Casting: the release of every spell, and the sound each spell's record names.
    add("bsnd_spellcast0", SpellTone(520, 1040, 350, 0.2, 41));
    add("bsnd_spellheal", SpellTone(660, 990, 500, 0.05, 42));
    add("bsnd_spellshield", SpellTone(330, 440, 450, 0.1, 43));
    add("bsnd_spellfire", SpellTone(180, 90, 500, 1.2, 44));
    add("bsnd_spellcurse", SpellTone(300, 150, 500, 0.3, 45));
    add("bsnd_spelldrain", SpellTone(440, 200, 500, 0.2, 46));
    add("bsnd_spellair", SpellTone(800, 1200, 400, 0.8, 47));
    add("bsnd_spellbolt", SpellTone(1500, 300, 300, 1.4, 48));
    add("bsnd_spellpoison", SpellTone(250, 180, 400, 0.6, 49));
    // The spell book opening, turning a page and closing.
    add("bsnd_bookopen", Thud(160, 220, 1.2, 22, 51));
    add("bsnd_bookpage", Swish());
    add("bsnd_bookclose", Thud(120, 160, 0.9, 30, 52));
    // A floor trap springing, and its blades going back.
    add("bsnd_trap", Thud(300, 90, 1.6, 12, 53));
    add("bsnd_trapback", Thud(200, 140, 0.8, 20, 54));
    // The cards: one picked up, one laid down on the table, a hit it strikes.
    add("bsnd_cardselect", Thud(40, 900, 0.3, 90, 61));
    add("bsnd_card", Rustle(160, 0.5, 62));
    add("bsnd_carddamage", Thud(200, 110, 1.0, 22, 63));
    // Things taken, dropped, worn, paid and drunk.
    add("bsnd_pickup", Joined({Rustle(90, 0.3, 64), Thud(60, 260, 0.5, 50, 65)}, 0));
    add("bsnd_drop", Thud(150, 120, 0.9, 28, 66));
    add("bsnd_wear", Joined({Rustle(140, 0.25, 67), Softer(Ping(120, 1600, 35, 0.3), 0.6)}, 10));
    add("bsnd_bagclose", Thud(160, 120, 0.8, 24, 68));
    add("bsnd_money", Coins(69));
    add("bsnd_drink", Gulps());
    add("bsnd_fillpotion", SpellTone(260, 620, 520, 0.9, 70));
    add("bsnd_alchemyfailed", SpellTone(600, 140, 520, 1.1, 71));
    // Stairs and ladders: steps in shoes or bare feet, rungs creaking.
    add("bsnd_stairup",
        Joined({Thud(110, 100, 0.5, 40, 72), Thud(110, 110, 0.5, 40, 73), Thud(110, 120, 0.5, 40, 74)}, 120));
    add("bsnd_stairdown",
        Joined({Thud(110, 120, 0.5, 40, 75), Thud(110, 110, 0.5, 40, 76), Thud(110, 100, 0.5, 40, 77)}, 120));
    add("bsnd_stairupbare",
        Softer(Joined({Thud(100, 90, 0.4, 45, 78), Thud(100, 95, 0.4, 45, 79)}, 140), 0.7));
    add("bsnd_stairdownbare",
        Softer(Joined({Thud(100, 95, 0.4, 45, 80), Thud(100, 90, 0.4, 45, 81)}, 140), 0.7));
    add("bsnd_ladderup",
        Joined({Thud(90, 190, 0.6, 45, 82), Softer(Creak(), 0.5), Thud(90, 200, 0.6, 45, 83)}, 40));
    add("bsnd_ladderdown",
        Joined({Thud(90, 200, 0.6, 45, 84), Softer(Creak(), 0.5), Thud(90, 190, 0.6, 45, 85)}, 40));
    // Locks and doors.
    add("bsnd_lockpicktry",
        Joined({Ping(50, 3100, 60, 0.25), Ping(50, 2700, 60, 0.25), Ping(60, 3400, 50, 0.3)}, 70));
    add("bsnd_lockout", Joined({Thud(50, 1400, 0.3, 70, 86), Ping(140, 2200, 30, 0.35)}, 20));
    add("bsnd_lockdisarmtry", Joined({Ping(50, 2500, 60, 0.25), Ping(50, 2900, 60, 0.25)}, 90));
    add("bsnd_lockdisarmok", Joined({Thud(60, 1200, 0.3, 60, 87), Ping(220, 1800, 18, 0.35)}, 30));
    add("bsnd_ddoorcloseok", DoorShut());
    add("bsnd_ddoorlocked", Softer(DoorRattle(), 0.8));
    add("bsnd_gate", Softer(Joined({Softer(Grind(700, 88), 0.8), Thud(300, 70, 1.0, 14, 89)}, 0), 0.85));
    // Levers, floor plates and secret ways, each thrown one way and back.
    add("bsnd_switchlargeon", Joined({Softer(Creak(), 0.6), Thud(220, 90, 0.9, 18, 90)}, 0));
    add("bsnd_switchlargeoff", Joined({Softer(Creak(), 0.6), Thud(220, 80, 0.9, 18, 91)}, 0));
    add("bsnd_switchflooron", Thud(220, 75, 1.0, 20, 92));
    add("bsnd_switchflooroff", Thud(200, 85, 0.9, 22, 93));
    add("bsnd_switchsecreton", Joined({Grind(900, 94), Thud(250, 60, 1.0, 16, 95)}, 0));
    add("bsnd_switchsecretoff", Joined({Grind(800, 96), Thud(250, 65, 1.0, 16, 97)}, 0));
    // A level gained or lost, the teleport, a poisoned wound.
    add("bsnd_newlevel", Notes({523, 659, 784, 1047}));
    add("bsnd_loselevel", Notes({784, 622, 523, 392}));
    add("bsnd_spellteleport", SpellTone(400, 1600, 650, 0.5, 98));
    add("bsnd_hitpoison", SpellTone(250, 170, 320, 0.7, 99));
    // The weather: rain that loops and thunder near and far. The loops play on for minutes under
    // everything else, so they sit well below the short sounds' peaks (half their level, some 6 dB).
    add("bsnd_rain", Softer(Rain(0.45, 0.002, 100), 0.5));
    add("bsnd_rainheavy", Softer(Rain(0.75, 0.006, 101), 0.5));
    add("bsnd_thunderclose", Thunder(1800, 1.5, 102));
    add("bsnd_thunderfar", Softer(Thunder(2400, 0.0, 103), 0.6));
    // A body falling, a man's or a woman's cry with it; a drunk's hiccup.
    add("bsnd_fallmale", Joined({Voice(300, 180, 110), Thud(260, 70, 1.0, 16, 105)}, 0));
    add("bsnd_fallfemale", Joined({Voice(300, 330, 220), Thud(260, 80, 1.0, 16, 107)}, 0));
    add("bsnd_ambientman4", Joined({Voice(120, 150, 210), Voice(160, 170, 120)}, 60));
    // The bow, the smith's mending, a letter, a flower picked and the name keyboard's keys.
    add("bsnd_bowshot", Twang());
    add("bsnd_repairok", Joined({Ping(120, 1700, 20, 0.4), Ping(420, 1750, 9, 0.45)}, 160));
    add("bsnd_repairfail", Thud(240, 180, 1.2, 20, 110));
    add("bsnd_letteropenclose", Rustle(260, 0.6, 111));
    add("bsnd_tearflower", Joined({Rustle(140, 0.3, 112), Thud(30, 900, 0.4, 120, 113)}, 0));
    add("bsnd_clicks", Thud(25, 1500, 0.2, 150, 114));
    return c;
}

Content ResourceWorld() {
    Content c = Named("VantrelRes", "bres", "bres", "Vantrel pictures");
    const Canvas floor = StoneTexture(Rgb(0x6A6258), 1, false);
    const Canvas wall = StoneTexture(Rgb(0x7A6E5E), 2, true);
    const Canvas ceiling = StoneTexture(Rgb(0x4A4640), 3, false);
    AddPicture(c, "bres_floorstone", floor);
    AddPicture(c, "bres_wallstone", wall);
    AddPicture(c, "bres_ceilingstone", ceiling);
    AddPicture(c, "bres_skyday", SkyPicture(Rgb(0x3A6EC8), Rgb(0xB8D4F0), false, true, 4));
    AddPicture(c, "bres_skyrain", SkyPicture(Rgb(0x4A5060), Rgb(0x8A909A), false, true, 5));
    AddPicture(c, "bres_skydusk", SkyPicture(Rgb(0x2A2A60), Rgb(0xE89A50), false, false, 6));
    AddPicture(c, "bres_skynight", SkyPicture(Rgb(0x050818), Rgb(0x1A2440), true, false, 7));
    AddPicture(c, "bres_sky-thunder", SkyPicture(Rgb(0x8A8AA0), Rgb(0xD0D0E0), false, true, 8));
    // Storm and rain skies of their own: dark and overcast, so that the lightning's bright sky shows
    // against them and no star shines through rain.
    AddPicture(c, "bres_skystorm",
               SkyPicture(Rgb(0x262A34), Rgb(0x4A505C), false, true, 11, Rgb(0x3A3E48, 200)));
    AddPicture(c, "bres_skyduskrain",
               SkyPicture(Rgb(0x2A2A40), Rgb(0x7A6A60), false, true, 12, Rgb(0x5A5660, 160)));
    AddPicture(c, "bres_skynightrain",
               SkyPicture(Rgb(0x080A10), Rgb(0x20242E), false, true, 13, Rgb(0x282C36, 160)));
    // The stairs and the vale's scenery, drawn as sprites by the map objects that name them.
    for (const ScenerySprite& sprite : PaintScenery()) AddPicture(c, sprite.name, sprite.picture);
    for (const ScenerySprite& sprite : PaintWallHangings(wall)) AddPicture(c, sprite.name, sprite.picture);
    // The pictures the base world's rule records name: items, creature frames, hands, portraits.
    for (const RulePicture& p : PaintRulePictures()) AddPicture(c, p.name, p.picture);
    for (const auto& [name, picture] : PaintPagePictures()) AddPicture(c, name, picture);
    // The scenes of the traders' services menus, each cut to one set of colours: a piece reduced
    // apart from its still would not meet it at its edges nor keep what does not move.
    for (const auto& scene : PaintProfileScenes()) {
        std::vector<Canvas> painted;
        for (const auto& named : scene) painted.push_back(named.second);
        const std::vector<Canvas> cut = ReduceColoursTogether(painted, 256);
        for (size_t i = 0; i < scene.size(); ++i) AddPicture(c, scene[i].first, cut[i]);
    }
    // The two frames of the well room's animated pool: pictures of their own, since the animation
    // swaps every ground in view that shows the current frame.
    AddPicture(c, "bres_pool1", StoneTexture(Rgb(0x2A4A7A), 9, false));
    AddPicture(c, "bres_pool2", StoneTexture(Rgb(0x36588A), 10, false));
    // The frames of the potions' visual effect.
    std::vector<std::string> drinkFrames;
    for (int i = 0; i < kDrinkEffectFrames; ++i) {
        drinkFrames.push_back(std::string(kDrinkEffect) + std::to_string(i));
        AddPicture(c, drinkFrames.back(), PaintDrinkEffect(i));
    }
    std::vector<std::string> hitFrames;
    for (int i = 0; i < kHitEffectFrames; ++i) {
        hitFrames.push_back(std::string(kHitEffect) + std::to_string(i));
        AddPicture(c, hitFrames.back(), PaintHitEffect(i));
    }
    // The frames of each school's spell effect, built to loop as they fly.
    std::vector<PictureSet> spellEffects;
    for (int school = 1; school <= 6; ++school) {
        PictureSet set{SpellEffect(school), 1, {}, {}};
        for (int i = 0; i < kSpellEffectFrames; ++i) {
            set.pictures.push_back(set.id + std::to_string(i));
            AddPicture(c, set.pictures.back(), PaintSpellEffect(school, i));
        }
        spellEffects.push_back(set);
    }
    // The sections' textures, found by the worlds' 'F' tables.
    c.seconds.push_back({"bres_tex_floor", "bres_floorstone", 0, Encode(floor)});
    c.seconds.push_back({"bres_tex_wall", "bres_wallstone", 0, Encode(wall)});
    c.seconds.push_back({"bres_tex_ceiling", "bres_ceilingstone", 0, Encode(ceiling)});
    // The vale's ground: grass and the water of its ponds. A ground cell draws
    // its object's picture in the colours of its second picture, so each is both, from one encoding.
    const struct {
        const char* second;
        const char* picture;
        Canvas canvas;
    } ground[] = {{"bres_tex_grass", "bres_grass", ValeGrass()},
                  {"bres_tex_water", "bres_water", ValeWater()}};
    for (const auto& g : ground) {
        AddPicture(c, g.picture, g.canvas);
        c.seconds.push_back({g.second, g.picture, 0, Encode(g.canvas)});
    }
    // The faces of the town's houses, built of the same stone as every wall: each both the wall
    // object's picture and the texture its cells name, like the vale's ground.
    const struct {
        const char* second;
        const char* picture;
        HouseFace face;
    } houses[] = {{"bres_tex_housewindow", "bres_housewindow", HouseFace::Window},
                  {"bres_tex_housedoor", "bres_housedoor", HouseFace::Door},
                  {"bres_tex_houseupper", "bres_houseupper", HouseFace::UpperWindow}};
    for (const auto& h : houses) {
        const Canvas face = HouseWall(wall, h.face);
        AddPicture(c, h.picture, face);
        c.seconds.push_back({h.second, h.picture, 0, Encode(face)});
    }
    AddPicture(c, "bres_winerack", WineRack(wall));
    AddPicture(c, "bres_innceiling", InnCeiling());
    AddPicture(c, "bres_arcadeceiling", ArcadeCeiling());
    // The herb that the cellar's flower shows, by the name its item type gives as its picture, and
    // the sprig it leaves once picked.
    for (const RulePicture& p : PaintRulePictures())
        if (p.name == kAlkieBerriesPicture) c.seconds.push_back({p.name, p.name, 0, Encode(p.picture)});
    const RulePicture picked = PaintPickedBerries();
    AddPicture(c, picked.name, picked.picture);
    c.seconds.push_back({picked.name, picked.name, 0, Encode(picked.picture)});
    // Each sky: time class, weather level, visibility percent, moving flag and, as the fog colour, its
    // own horizon. A clear day sees as far as the surface lets anyone see (fog from two cells out).
    // The thunder sky is found by its id while lightning flashes; the storm sky by level. Rain at
    // every hour has a sky without stars, and sees less far than the clear air of that hour.
    const uint16_t dayFog = To565(Rgb(0xB8D4F0)), rainFog = To565(Rgb(0x8A909A));
    const uint16_t duskFog = To565(Rgb(0xE89A50)), nightFog = To565(Rgb(0x1A2440));
    const uint16_t thunderFog = To565(Rgb(0xD0D0E0)), stormFog = To565(Rgb(0x4A505C));
    const uint16_t duskRainFog = To565(Rgb(0x7A6A60)), nightRainFog = To565(Rgb(0x20242E));
    c.skies = {
        {"bres_skyday", "", 1, 0, 100, 1, dayFog},    {"bres_skyrain", "", 1, 3, 50, 1, rainFog},
        {"bres_skydusk", "", 4, 0, 60, 0, duskFog},   {"bres_skyduskrain", "", 4, 3, 40, 1, duskRainFog},
        {"bres_skynight", "", 2, 0, 40, 0, nightFog}, {"bres_skynightrain", "", 2, 3, 15, 1, nightRainFog},
        {"bres_skystorm", "", 1, 6, 30, 1, stormFog}, {"bres_sky-thunder", "", 8, 9, 30, 0, thunderFog}};
    // The sky set of the surface, and the ceiling of the cellar (an underground map's first picture).
    c.pictureSets = {{"bres_skyset", 1, {"bres_skyday", "bres_skydusk", "bres_skynight"}, {}},
                     {"bres_ceilingset", 1, {"bres_ceilingstone"}, {}},
                     {kDrinkEffect, 1, drinkFrames, {}},
                     {kHitEffect, 1, hitFrames, {}}};
    c.pictureSets.insert(c.pictureSets.end(), spellEffects.begin(), spellEffects.end());
    return c;
}

Content BaseWorld() {
    Content c = Named("VantrelBase", "base", "base", "The Vale of Vantrel");
    c.baseRules = true;
    c.stringC = "base";
    c.headerWord = 1;
    // "cellar_warned" is the floor plate's (it warns once), "base_crypt_rested" the crypt shrine's; the
    // town's talk keeps its own after them.
    c.globals = {"base_metelder", "base_cellarkey", "base_ratskilled", "cellar_warned", "base_crypt_rested"};
    for (const std::string& variable : TownTalkVariables()) c.globals.push_back(variable);
    MapObject floor;
    floor.typeCode = 1;
    floor.id = "base_floorstone";
    floor.frames = {"bres_floorstone"};
    MapObject water = floor;
    water.id = "base_water";
    water.frames = {"bres_floorstone"};
    MapObject wall;
    wall.typeCode = 5;
    wall.id = "base_wallstone";
    wall.frames = {"bres_wallstone"};
    MapObject stairs;
    stairs.typeCode = 25;
    stairs.id = "base_stairsup";
    stairs.text1 = "stairup";
    stairs.frames = {"bres_stairs"};
    stairs.sound1 = "bsnd_stepbarefoot-left";
    c.mapObjects = {floor, water, wall, stairs};
    c.tableC = {"base_floorstone", "base_wallstone", "base_water", "base_stairsup"};
    c.tableD = {"base_money_100", "base_weap_dirkcheap"};
    // Monster types by 1-based index: the cellar's and the crypt's creatures, the town's people, and
    // the restless bones of the cellar.
    c.tableE = {"base_rat_small",           "base_skeleton_warrior",   "base_wolf_grey",
                "base_skeleton_mage",       "base_townsfolk_merchant", "base_townsfolk_shepherd",
                "base_townsfolk_innkeeper", "base_townsfolk_smith",    "base_townsfolk_trainer",
                "base_townsfolk_gambler",   "base_townsfolk_enchanter", "base_townsfolk_elder",
                "base_skeleton_bones"};
    c.tableF = {"bres_tex_floor", "bres_tex_wall", "bres_tex_ceiling"};
    c.quests = {
        {"base_q_cellar", "Knocking Below",
         "Maren at the inn hears knocking from below her cellar. A ladder in the cellar's side chamber "
         "leads down to the old crypt: find what wakes the dead there and quiet it."},
        {content::kElderQuestId, "Elder's Errand",
         "Bram, the elder who lives by the north road, gave me a letter for Corwen, the smith on the town "
         "square."},
        {content::kRingQuestId, "Lost Ring",
         "Hesper the merchant on the town square lost her ring by the well in the fields east of the town. "
         "She will pay for its return."},
        {content::kWolvesQuestId, "Wolves' Den",
         "Tamsin the shepherd asked me to clear the wolves' den up on the stony rise, north-east of the "
         "town, "
         "by the old watch house, and to come back to her when it is done."}};
    for (const std::string& id : FrontEndPageIds()) c.pageIds.push_back(id);
    c.pageSequences = FrontEndPageSequences();
    c.scripts = {{"base_startgame1", 5, ScriptCode({})}, {"base_cellarenter", 5, ScriptCode({})}};
    // The town's sign, the cellar's lever and floor plate, and the people's talk.
    for (content::CompiledScript& script : content::CompileWorldScripts())
        c.scripts.push_back({script.id, 5, std::move(script.code)});
    c.talkProfiles = TownTalkProfiles();
    c.worldMap = Encode(WorldMapPicture());
    AddBaseSections(c);
    return c;
}

std::vector<Content> GameWorlds() { return {MusicWorld(), SoundWorld(), ResourceWorld(), BaseWorld()}; }

bool WriteGameWorlds(const std::string& folder, uint8_t version) {
    for (const Content& c : GameWorlds()) {
        const std::string path = folder + "/" + c.dbName + ".pdb";
        if (!WriteWorldDatabase(c, BuildWorld(c, version), path)) {
            std::fprintf(stderr, "vantrel_content: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace world
