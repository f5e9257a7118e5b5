/*
 * Checks UpdateSkyPicture, which fills a CViewState3D either from the sky list for a surface
 * section or from the section's own bytes for an underground one. The fixture builds four sky
 * records with distinct fog words, so the fog colour read back names the chosen sky. It also
 * builds one picture set, a surface section and a cellar section whose bytes carry visibility, set
 * index and palette. Each test calls UpdateSkyPicture with a time in minutes, a CWeather whose
 * intensity and flash are set directly, and a sheltered flag. It then reads the view's fog, flags
 * and picture, the source's moving-sky flag and the fake particles' change count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/MapSection.h"
#include "data/TextureSet.h"
#include "data/WorldRecords.h"
#include "tests/data/BuiltWorld.h"
#include "tests/world/WorldAudioFakes.h"
#include "view3d/ViewRecord.h"
#include "world/SkyChoice.h"
#include "world/Weather.h"

namespace {

using testing_world::FakeParticles;
using testing_world::FakeWorldAudio;

class SkyChoiceTest : public ::testing::Test {
protected:
    // day_clear, day_storm and the thunder sky are all time class 1 and differ in weather level
    // (0, 6, 9). Night alone is class 2, so the hour separates it from the rest.
    void SetUp() override {
        Sky("day_clear", 1, 0, 0x1111, 60, 0);
        Sky("day_storm", 1, 6, 0x2222, 20, 1);
        Sky("night", 2, 0, 0x3333, 40, 0);
        Sky("bres_sky-thunder", 1, 9, 0x4444, 10, 0);
        // The one set holds pictures 42 and 43, and the cellar's set byte 1 selects it. The
        // ceiling test therefore expects 42, the first of the two.
        auto set = std::make_unique<CPictureSet>();
        set->pictureIndices = {42, 43};
        sets.items.push_back(std::move(set));
        weather.SetParticles(&particles);
        surface->flags = CMapSection::kSurfaceFlag;
        cellar->bytes[0] = 200;  // visibility
        cellar->bytes[1] = 1;    // the first picture set
        cellar->bytes[2] = 7;    // the palette
        cellar->lightBColour = 0x0F0F;
    }
    // Adds one sky record whose id and picture share the name. word carries the fog colour the
    // view should get, and last marks a moving sky, which the surface test sees copied into
    // source.movingSky.
    void Sky(const char* id, u8 timeClass, u8 level, u16 fog, u8 percent, u8 moving) {
        auto s = std::make_unique<CSkyRecord>();
        s->id = id;
        s->picture = id;
        s->timeClass = timeClass;
        s->weatherLevel = level;
        s->word = fog;
        s->value = percent;
        s->last = moving;
        skies.items.push_back(std::move(s));
    }

    CSkyList skies;
    CPictureSetList sets;
    CTextureSet textures;
    // The source holds the fixture's own lists, so records added in SetUp are the ones it chooses
    // from.
    CWorldSkySource source{skies, textures};
    CRandom random;
    FakeWorldAudio audio;
    FakeParticles particles;
    CWeather weather{&random, audio};
    CViewState3D view;
    std::string skyName;
    std::unique_ptr<CMapSection> surface = std::make_unique<CMapSection>();
    std::unique_ptr<CMapSection> cellar = std::make_unique<CMapSection>();
};

// Noon without rain picks day_clear. Intensity 640 picks the moving day_storm, while 23:00 picks
// night even in rain. A flash overrides both with the thunder sky, and shelter keeps day_clear but
// clears the weather flag.
TEST_F(SkyChoiceTest, TheSurfaceSkyFollowsTheHourTheWeatherAndTheLightning) {
    const struct {
        u32 clock;
        i32 intensity;
        bool flash, sheltered;
        u16 fog;
        bool moving, weatherFlag;
    } cases[] = {
        {12 * 60, 0, false, false, 0x1111, false, true},   {12 * 60, 640, false, false, 0x2222, true, true},
        {23 * 60, 640, false, false, 0x3333, false, true}, {12 * 60, 640, true, false, 0x4444, false, true},
        {12 * 60, 0, false, true, 0x1111, false, false},
    };
    for (const auto& c : cases) {
        weather.intensity = c.intensity;
        weather.flashOn = c.flash;
        // Taken before each call so that every case must add exactly one particle change,
        // sheltered or not.
        const int changes = particles.changes;
        UpdateSkyPicture(view, source, skyName, surface.get(), sets, c.clock, weather, c.sheltered);
        EXPECT_EQ(view.fogColour, c.fog) << c.clock << " " << c.intensity;
        EXPECT_EQ(source.movingSky, c.moving);
        EXPECT_TRUE(view.flags & kViewFlagSky);
        EXPECT_EQ((view.flags & kViewFlagWeather) != 0, c.weatherFlag);
        EXPECT_EQ(particles.changes, changes + 1) << "the particles take the new light";
    }
    // A map's own sky by name; one the world lacks falls back to the list and is forgotten.
    skyName = "night";
    UpdateSkyPicture(view, source, skyName, surface.get(), sets, 12 * 60, weather, false);
    EXPECT_EQ(view.fogColour, 0x3333);
    skyName = "no_such_sky";
    UpdateSkyPicture(view, source, skyName, surface.get(), sets, 12 * 60, weather, false);
    EXPECT_EQ(view.fogColour, 0x1111);
    EXPECT_TRUE(skyName.empty());
}

TEST_F(SkyChoiceTest, UndergroundTheMapGivesFogAndCeilingAndThereIsNoWeather) {
    // Both flags and movingSky start set, so the checks show the cellar path clears them rather
    // than merely not setting them.
    view.flags = kViewFlagSky | kViewFlagWeather;
    source.movingSky = true;
    UpdateSkyPicture(view, source, skyName, cellar.get(), sets, 12 * 60, weather, false);
    EXPECT_EQ(view.flags & (kViewFlagSky | kViewFlagWeather), 0);
    EXPECT_EQ(view.fogColour, 0x0F0F);
    // Fog start and visible distance come from the cellar's visibility byte, set to 200 in SetUp.
    EXPECT_EQ(view.fogStart, 2 * kFogStep);
    EXPECT_EQ(view.visibleDistance, 12 * kFogStep);
    EXPECT_EQ(view.skyTexture, 42);
    EXPECT_EQ(view.skyPalette, 7);
    EXPECT_FALSE(source.movingSky);
    // Underground, the particles are never told of a light change, unlike the one change per
    // surface call.
    EXPECT_EQ(particles.changes, 0);
    // A set index beyond the list, or none, gives no ceiling picture; without a map nothing changes.
    for (u8 set : {u8{0}, u8{2}}) {
        // Set index 0 and index 2, one past the single set, both leave skyTexture at 0.
        cellar->bytes[1] = set;
        UpdateSkyPicture(view, source, skyName, cellar.get(), sets, 12 * 60, weather, false);
        EXPECT_EQ(view.skyTexture, 0) << int(set);
    }
    // A marker colour shows that a null section leaves the view untouched.
    view.fogColour = 0x7777;
    UpdateSkyPicture(view, source, skyName, nullptr, sets, 12 * 60, weather, false);
    EXPECT_EQ(view.fogColour, 0x7777);
}

// The built world's skies: a lit day sky that turns slowly, and the thunder sky found by its name.
TEST(BuiltWorldSkies, DayNightAndThunderSkiesShowTheirPictures) {
    // Uses the loaded base world instead of fixture records. Section (2,2) must be a surface
    // section so that the sky list path is taken.
    fixtures::BuiltWorld built;
    ASSERT_TRUE(built.Loaded());
    CWorldSkySource source{built.lists.skies, built.textures};
    CRandom random;
    FakeWorldAudio audio;
    CWeather weather{&random, audio};
    CMapSection* vale = built.base->FindSectionAt(2, 2);
    ASSERT_NE(vale, nullptr);
    ASSERT_TRUE(vale->IsSurface());
    const struct {
        u32 clock;
        bool flash;
        const char* picture;
    } cases[] = {{12 * 60, false, "bres_skyday"}, {23 * 60, false, "bres_skynight"},
                 {7 * 60, false, "bres_skydusk"}, {12 * 60, true, "bres_sky-thunder"}};
    for (const auto& c : cases) {
        CViewState3D view;
        std::string name;
        weather.flashOn = c.flash;
        UpdateSkyPicture(view, source, name, vale, built.lists.pictureSets, c.clock, weather, false);
        // Compares against the texture set's index for the expected name, so each case checks the
        // lookup from sky to picture end to end; 7:00 gives the dusk sky.
        EXPECT_EQ(view.skyTexture, built.textures.FindPictureIndex(c.picture)) << c.picture;
        EXPECT_NE(view.skyTexture, 0) << c.picture;
        EXPECT_GE(view.visibleDistance, 3 * kFogStep) << c.picture;
        EXPECT_NE(view.fogColour, 0) << c.picture;
    }
}

}  // namespace
