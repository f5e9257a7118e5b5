// A spell is seen by the visual effect record its text 4 names: the record of its school, which the
// resource world holds. Its frames fly down a passage, burst where the spell lands and flare over the
// portrait, whose panel shows the middle 60 x 60 of a picture of the portrait's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tools/content/rules/BaseRules.h"
#include "tools/content/world/GameWorlds.h"

namespace {

// Every spell names its school's record; the resource world holds it as a set built to loop, of the
// school's frames, each painted under its name; and each school has a record of its own.
TEST(SpellEffects, EverySpellNamesItsSchoolsRecordThatTheResourceWorldHolds) {
    const world::Content resources = world::ResourceWorld();
    std::set<std::string> painted;
    for (const world::Picture& p : resources.pictures) painted.insert(p.name);
    std::set<std::string> records;
    for (const SpellDef& spell : BaseRules().spells) {
        SCOPED_TRACE(spell.id);
        EXPECT_EQ(spell.texts[3], SpellEffect(spell.school));
        const auto set = std::find_if(resources.pictureSets.begin(), resources.pictureSets.end(),
                                      [&](const world::PictureSet& s) { return s.id == spell.texts[3]; });
        ASSERT_NE(set, resources.pictureSets.end()) << spell.texts[3];
        EXPECT_EQ(set->value, 1) << "the set loops as the spell flies";
        EXPECT_EQ(set->pictures.size(), static_cast<size_t>(kSpellEffectFrames));
        for (const std::string& picture : set->pictures) EXPECT_EQ(painted.count(picture), 1u) << picture;
        records.insert(spell.texts[3]);
    }
    std::set<int> schools;
    for (const SpellDef& spell : BaseRules().spells) schools.insert(spell.school);
    EXPECT_EQ(records.size(), schools.size());
}

// Each school's orb has its heart in the middle of the portrait and all of it inside the part the
// panel shows; it swells from the first frame to the third and shrinks back in the fourth, so that
// the frames looped in flight pulse; and no two schools have one colour.
TEST(SpellEffects, EachSchoolsOrbPulsesInsideThePortraitInAColourOfItsOwn) {
    std::vector<Rgba> hearts;
    for (int school = 1; school <= 6; ++school) {
        SCOPED_TRACE(school);
        int area[kSpellEffectFrames] = {};
        for (int frame = 0; frame < kSpellEffectFrames; ++frame) {
            const Canvas c = PaintSpellEffect(school, frame);
            ASSERT_EQ(c.Width(), 64);
            ASSERT_EQ(c.Height(), 80);
            for (int y = 0; y < c.Height(); ++y)
                for (int x = 0; x < c.Width(); ++x) {
                    if (c.Get(x, y).a < 128) continue;
                    ++area[frame];
                    EXPECT_TRUE(x >= 2 && x < 62 && y >= 10 && y < 70)
                        << x << ", " << y << " frame " << frame;
                }
            EXPECT_GE(c.Get(32, 40).a, 128) << "frame " << frame;
        }
        EXPECT_LT(area[0], area[1]);
        EXPECT_LT(area[1], area[2]);
        EXPECT_GT(area[2], area[3]);
        // The body's colour half-way out from the heart.
        hearts.push_back(PaintSpellEffect(school, 1).Get(32 + 7, 40 + 7));
    }
    for (size_t a = 0; a < hearts.size(); ++a)
        for (size_t b = a + 1; b < hearts.size(); ++b) {
            const int apart = std::abs(hearts[a].r - hearts[b].r) + std::abs(hearts[a].g - hearts[b].g) +
                              std::abs(hearts[a].b - hearts[b].b);
            EXPECT_GT(apart, 60) << "schools " << a + 1 << " and " << b + 1;
        }
}

}  // namespace
