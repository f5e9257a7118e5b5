// The weather of the running game as the player meets it on the built world: rain that comes and goes
// with the game's dice when he comes up to the town, and thunder over the square in a storm.
#include <gtest/gtest.h>

#include <string>

#include "data/MapSection.h"
#include "tests/app/PlayRig.h"
#include "tests/support/SoundLog.h"
#include "world/GameScreen.h"
#include "world/Weather.h"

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

// The mean grey, 0..1, of the top quarter of the 3D view in a frame drawn afresh: the sky over the
// square.
double SkyGrey(ScriptedTownRig& rig) {
    rig.View()->flags |= kFormRedrawAll;
    rig.Tick(30);
    const testing_support::Rgb565Image frame = rig.Capture();
    const auto& v = rig.View()->viewState;
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(v.viewY); y < static_cast<int>(v.viewY + v.viewHeight / 4); ++y)
        for (int x = static_cast<int>(v.viewX); x < static_cast<int>(v.viewX + v.viewWidth); ++x, ++n) {
            const u16 p = frame.At(x, y);
            sum += ((p >> 11) / 31.0 + ((p >> 5) & 63) / 63.0 + (p & 31) / 31.0) / 3;
        }
    return n ? sum / n : 0;
}

// A storm over the square at any hour: the lightning's flash lights the sky up against the frame just
// before it, and by day the storm's clouds darken the sky against a clear day's.
TEST(WeatherInPlay, ALightningFlashLightsTheStormSkyAtEveryHour) {
    const struct {
        u32 hour;
        bool day;
    } hours[] = {{10, true}, {14, true}, {23, false}};
    for (const auto& h : hours) {
        SCOPED_TRACE(h.hour);
        ScriptedTownRig rig;
        ASSERT_TRUE(rig.StartInTown());
        CGameScreen* view = rig.View();
        view->EnterMapAt(view->world, view->section, 10, 16, 2);  // on the square, facing its open south
        view->gameClock.minutes = 1440 + h.hour * 60;
        ASSERT_EQ(rig.Run("setweatherrain(0);"), 0);
        view->UpdateSkyPicture();
        rig.SettleView();
        const double clear = SkyGrey(rig);
        ASSERT_EQ(rig.Run("setweatherrain(900);"), 0);
        view->UpdateSkyPicture();
        rig.SettleView();
        const double storm = SkyGrey(rig);
        // The flash held for a minute of the player's time, as the weather's dice would start it.
        view->weather.flashOn = true;
        view->weather.flashTime = rig.env.clock.Time() + 60;
        view->UpdateSkyPicture();
        const double flash = SkyGrey(rig);
        ASSERT_TRUE(view->weather.IsFlashOn());
        EXPECT_GT(flash - storm, 0.1) << "storm " << storm << ", flash " << flash;
        if (h.day) {
            EXPECT_LT(storm, clear - 0.05) << "storm " << storm << ", clear " << clear;
        }
    }
}

// The share, 0..1, of the 3D view's pixels in the rain's own colour, in a frame drawn afresh.
double RainShare(ScriptedTownRig& rig) {
    CGameScreen* view = rig.View();
    const u16 rain = WeatherParticleParameters(view->section, view->gameClock.minutes).colour;
    view->flags |= kFormRedrawAll;
    rig.Tick(30);
    const testing_support::Rgb565Image frame = rig.Capture();
    const auto& v = view->viewState;
    int hits = 0, n = 0;
    for (int y = static_cast<int>(v.viewY); y < static_cast<int>(v.viewY + v.viewHeight); ++y)
        for (int x = static_cast<int>(v.viewX); x < static_cast<int>(v.viewX + v.viewWidth); ++x, ++n)
            hits += frame.At(x, y) == rain;
    return n ? static_cast<double>(hits) / n : 0;
}

// The heaviest rain is streaks the player sees the square through, by day and by night: not a
// curtain over the whole view. (Each frame is taken after the streaks have fallen for a while, as the
// player meets them.)
TEST(WeatherInPlay, TheSquareIsSeenThroughAStorm) {
    for (const u32 hour : {10u, 23u}) {
        SCOPED_TRACE(hour);
        ScriptedTownRig rig;
        ASSERT_TRUE(rig.StartInTown());
        CGameScreen* view = rig.View();
        view->EnterMapAt(view->world, view->section, 10, 16, 0);  // on the square, facing north
        view->gameClock.minutes = 1440 + hour * 60;
        ASSERT_EQ(rig.Run("setweatherrain(0);"), 0);
        rig.SettleView();
        const double clear = RainShare(rig);
        ASSERT_EQ(rig.Run("setweatherrain(999);"), 0);
        for (int i = 0; i < 40; ++i) rig.Tick(30);
        const double storm = RainShare(rig);
        EXPECT_GT(storm, clear + 0.02) << "the storm's rain shows";
        EXPECT_LT(storm, clear + 0.25) << "the storm hides the square: " << storm << " of the view is rain";
    }
}

// Rain at night and at dawn or dusk falls from a clouded sky, not from the clear one of the hour.
TEST(WeatherInPlay, RainAtNightAndTwilightHidesTheClearSky) {
    for (const u32 hour : {23u, 3u, 6u, 21u}) {
        SCOPED_TRACE(hour);
        ScriptedTownRig rig;
        ASSERT_TRUE(rig.StartInTown());
        CGameScreen* view = rig.View();
        view->EnterMapAt(view->world, view->section, 10, 16, 2);
        view->gameClock.minutes = 1440 + hour * 60;
        ASSERT_EQ(rig.Run("setweatherrain(0);"), 0);
        view->UpdateSkyPicture();
        rig.SettleView();
        const CViewState3D clear = view->viewState;
        for (const i32 rain : {300, 900}) {
            SCOPED_TRACE(rain);
            ASSERT_EQ(rig.Run("setweatherrain(" + std::to_string(rain) + ");"), 0);
            view->UpdateSkyPicture();
            rig.SettleView();
            EXPECT_NE(view->viewState.skyTexture, clear.skyTexture) << "the clear sky of the hour in rain";
            EXPECT_NE(view->viewState.fogColour, clear.fogColour);
            EXPECT_LT(view->viewState.visibleDistance, clear.visibleDistance)
                << "rain sees as far as clear air";
        }
    }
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
