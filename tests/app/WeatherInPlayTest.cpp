// The weather of the running game as the player meets it on the built world: rain that comes and goes
// with the game's dice when he comes up to the town, and thunder over the square in a storm.
#include <gtest/gtest.h>

#include <string>

#include "data/MapSection.h"
#include "tests/app/PlayRig.h"
#include "tests/support/SoundLog.h"
#include "world/GameScreen.h"

namespace {

using testing_support::kSouth;
using testing_support::PlayRig;
using testing_support::ScriptedTownRig;

// In a storm on the town square the player hears thunder while he walks to and fro: each step is a
// game minute with its chance of a flash, and a second of the player's time passes with it, so that
// a far thunder comes when its flash ends.
TEST(WeatherInPlay, AStormOverTheSquareThunders) {
    ScriptedTownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGameScreen* view = rig.View();
    view->EnterMapAt(view->world, view->section, 10, 16, 0);  // out on the square, facing north
    rig.SettleView();
    ASSERT_EQ(rig.Run("setweatherrain(900);"), 0);
    rig.SettleView();
    testing_support::SoundLog sounds(*rig.Game());
    const u32 before = view->gameClock.minutes;
    for (int i = 0; i < 60; ++i) {
        rig.Key(38);
        rig.SettleView();
        rig.env.clock.SetTime(rig.env.clock.Time() + 1);
        rig.Tick(30);
        // And back again.
        rig.Key(39);
        rig.SettleView();
        rig.Key(39);
        rig.SettleView();
    }
    ASSERT_GE(view->gameClock.minutes - before, 60u) << "every step is a minute of the game";
    ASSERT_GE(view->weather.Intensity(), CWeather::kHeavy) << "the storm holds";
    const int thunder = sounds.Count("play bsnd_thunderclose 10") + sounds.Count("play bsnd_thunderfar 10");
    EXPECT_GE(thunder, 1) << "an hour of storm without a thunder";
}

// Up the cellar's stairs to the town after more than an hour below, the weather is drawn anew from
// the game's dice: with some starts the player comes up into rain and hears it, with others the sky
// is clear and silent. The dice are seeded from the time the game starts at.
TEST(WeatherInPlay, ComingUpFromTheCellarFindsRainOnSomeDaysOnly) {
    const i64 seeds[] = {1, 2, 3, 42, 977, 5489, 31337, 65536, 86400, 1234567, 1700000000, 2000000000};
    int rainy = 0;
    for (const i64 seed : seeds) {
        SCOPED_TRACE(seed);
        PlayRig rig;
        rig.env.clock.SetTime(seed);
        ASSERT_TRUE(rig.Start());
        CGameScreen* view = rig.View();
        ASSERT_STREQ(view->section->GetName(), "base_cellar");
        view->gameClock.minutes += 90;  // an hour and a half below
        testing_support::SoundLog sounds(*rig.Game());
        // The cellar's stair up, walked onto from the cell before it.
        rig.PlaceAt(17, 29, kSouth);
        rig.Key(38);
        rig.SettleView();
        for (int i = 0; i < 40 && std::string(view->section->GetName()) == "base_cellar"; ++i) rig.Tick(30);
        rig.SettleView();
        ASSERT_STREQ(view->section->GetName(), "base_s0202");
        const bool rain = view->weather.Intensity() != 0;
        const bool heard = sounds.Has("loop bsnd_rain 10") || sounds.Has("loop bsnd_rainheavy 10");
        EXPECT_EQ(heard, rain) << "the rain loop plays exactly when it rains";
        rainy += rain;
    }
    EXPECT_GT(rainy, 0) << "no start of the game ever comes up into rain";
    EXPECT_LT(rainy, static_cast<int>(std::size(seeds))) << "every start comes up into rain";
}

}  // namespace
