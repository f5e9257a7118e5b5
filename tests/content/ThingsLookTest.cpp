// What the builder paints looks like what it is: each alchemy ingredient has a picture of its own, the
// world map's lake is water from shore to shore, and the cellar chapel's hearth burns inside its arch.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>
#include <set>
#include <string>

#include "display/Picture.h"
#include "tools/content/rules/BaseRules.h"
#include "tools/content/world/GameWorlds.h"
#include "tools/content/world/Scenery.h"

namespace {

constexpr int kIngredientClass = 7;

// The share of texels (0..1) in which two pictures of one size differ: in being clear, or in colour.
double Difference(const Canvas& a, const Canvas& b) {
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba p = a.Get(x, y), q = b.Get(x, y);
            const bool clearP = p.a < 128, clearQ = q.a < 128;
            if (clearP != clearQ || (!clearP && (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) > 48))
                ++differ;
        }
    return static_cast<double>(differ) / (a.Width() * a.Height());
}

// Every alchemy ingredient names a picture no other ingredient names, and the pictures painted under
// those names differ from each other in a good part of their texels, each with something drawn on it.
TEST(ThingsLook, EachAlchemyIngredientHasAPictureOfItsOwn) {
    std::map<std::string, std::string> pictureOf;  // ingredient -> picture
    std::set<std::string> pictures;
    for (const ItemDef& item : BaseRules().items.items) {
        if (item.itemClass != kIngredientClass) continue;
        pictureOf[item.name] = item.texts[1];
        EXPECT_TRUE(pictures.insert(item.texts[1]).second) << item.name << " shares " << item.texts[1];
    }
    ASSERT_GE(pictureOf.size(), 6u);
    std::map<std::string, Canvas> painted;
    for (const RulePicture& p : PaintRulePictures())
        if (pictures.count(p.name)) painted[p.name] = p.picture;
    for (const auto& [name, picture] : pictureOf) {
        ASSERT_EQ(painted.count(picture), 1u) << name << ": " << picture << " is not painted";
        const Canvas empty(painted[picture].Width(), painted[picture].Height());
        EXPECT_GT(Difference(painted[picture], empty), 0.08) << name << " shows next to nothing";
    }
    for (auto a = pictureOf.begin(); a != pictureOf.end(); ++a)
        for (auto b = std::next(a); b != pictureOf.end(); ++b)
            EXPECT_GT(Difference(painted[a->second], painted[b->second]), 0.08) << a->first << " and " << b->first;
}

// Whether a point lies inside a polygon (even-odd rule).
bool Inside(const std::vector<Pt>& polygon, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Pt a = polygon[i], b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// No tree stands on the world map's lake: inside its shore (a texel's margin in from it) nothing is
// green of leaves, in the picture as the world stores it and the game shows it (its colours reduced
// to a table of 256); the water is blue, the caves' island brown rock with its ember.
TEST(ThingsLook, TheWorldMapsLakeCarriesNoTree) {
    const std::vector<uint8_t> stored = world::BaseWorld().worldMap;
    CPictureData map;
    ASSERT_TRUE(ReadPicture(stored.data(), stored.size(), map));
    const std::vector<Pt> lake = world::WorldMapLake();
    int water = 0, leafy = 0;
    std::string where;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            bool deep = true;
            for (int dy = -2; dy <= 2 && deep; dy += 2)
                for (int dx = -2; dx <= 2 && deep; dx += 2) deep = Inside(lake, x + 0.5f + dx, y + 0.5f + dy);
            if (!deep) continue;
            ++water;
            const u16 p = PictureTexel(map, x, y);
            const int r = (p >> 11) * 255 / 31, g = ((p >> 5) & 0x3F) * 255 / 63, b = (p & 0x1F) * 255 / 31;
            if (g > b + 8 && g > r + 8 && leafy++ < 5) where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    EXPECT_GT(water, 10000);
    EXPECT_EQ(leafy, 0) << "green texels on the lake, first at" << where;
}

const Canvas* Sprite(const std::vector<world::ScenerySprite>& sprites, const std::string& name) {
    for (const world::ScenerySprite& s : sprites)
        if (s.name == name) return &s.picture;
    return nullptr;
}

// The hearth's flames (both frames), its coals and its ring of stones lie over the opening of the
// arch they burn in, which the frame of the same size behind them shows, not over its stonework on
// either side; and the sparks rise inside the opening too.
TEST(ThingsLook, TheHearthsFlamesBurnOnlyInItsArch) {
    const std::vector<world::ScenerySprite> sprites = world::PaintScenery();
    const Canvas* arch = Sprite(sprites, "bres_firearch");
    ASSERT_NE(arch, nullptr);
    // The opening: the run of dark columns about the arch's middle, a little above its step.
    const int row = arch->Height() - 30;
    auto dark = [&](int x) {
        const Rgba p = arch->Get(x, row);
        return p.a >= 128 && p.r + p.g + p.b < 3 * 72;
    };
    int left = arch->Width() / 2, right = left;
    ASSERT_TRUE(dark(left));
    while (left > 0 && dark(left - 1)) --left;
    while (right + 1 < arch->Width() && dark(right + 1)) ++right;
    ASSERT_GT(left, 40) << "the arch has stonework beside its opening";
    for (const char* name : {"bres_flame1", "bres_flame2", "bres_sparks"}) {
        const Canvas* fire = Sprite(sprites, name);
        ASSERT_NE(fire, nullptr) << name;
        // The sparks lie at the texel offsets 44, 44 on the arch, as the view lays a fire's first
        // picture over its arch; the flames over the whole of it.
        const int offset = std::string(name) == "bres_sparks" ? 44 : 0;
        int outside = 0, burning = 0;
        for (int y = 0; y < fire->Height(); ++y)
            for (int x = 0; x < fire->Width(); ++x)
                if (fire->Get(x, y).a >= 128) {
                    ++burning;
                    outside += x + offset < left || x + offset > right;
                }
        EXPECT_GT(burning, 100) << name;
        EXPECT_EQ(outside, 0) << name << ": texels outside the opening, columns " << left << " to " << right;
    }
}

}  // namespace
