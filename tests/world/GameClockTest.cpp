/*
 * Drives CGameClock and CWeather together through one host object that counts each callback, so a
 * test can read how often the clock or the weather asked for creature turns, mark clearing, sky
 * reloads, sentences served or sky flashes. The clock is checked for its minute arithmetic, its
 * hour and day events, long spans and its prison countdown. The weather is checked for how a map's
 * weather byte sets intensity, target, timer and direction, for drifting one step per update, for
 * lightning timed by a manual wall clock, for the rain loop and for particle parameters.
 * Randomness comes from a generator seeded the same way in each test, and sounds and particles go
 * to recording objects whose counts and last values are asserted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "data/MapSection.h"
#include "tests/world/WorldAudioFakes.h"
#include "world/GameClock.h"
#include "world/Weather.h"

namespace {

using testing_world::FakeParticles;
using testing_world::FakeWorldAudio;
using testing_world::SeedRandom;

// Serves both interfaces so the clock and the weather report to the same counters; each override
// only increments its counter, and CurrentSection hands back whatever the test stored in section,
// which is null unless set.
class FakeClockHost : public IGameClockHost, public IWeatherHost {
public:
    const CMapSection* CurrentSection() const override { return section; }
    void UpdateCreaturesPerMinute() override { ++creatureTurns; }
    void ClearAllObjectMarks() override { ++markClears; }
    void ReloadSkyAndCaches() override { ++skyLoads; }
    void ServeSentence() override { ++sentences; }
    void ReloadSky() override { ++skyFlashes; }
    const CMapSection* section = nullptr;
    int creatureTurns = 0, markClears = 0, skyLoads = 0, sentences = 0, skyFlashes = 0;
};

// The surface flag decides whether lightning and rain apply, weatherByte lands in byteE where the
// weather reads its level, and moreFlags adds flags such as the snowy-map flag.
std::unique_ptr<CMapSection> Section(bool surface, u8 weatherByte, u16 moreFlags = 0) {
    auto s = std::make_unique<CMapSection>();
    s->flags = static_cast<u16>((surface ? CMapSection::kSurfaceFlag : 0) | moreFlags);
    s->byteE = weatherByte;
    return s;
}

// Member order matters: the generator, audio, particles and host are declared before weather and
// clock, so they already exist when weather takes the generator and audio and when clock takes
// host and weather.
class GameClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeding with 1234 before each test makes drawn targets, timers and weather values repeat
        // from run to run, so the range checks below see the same sequence every time.
        SeedRandom(random, 1234);
        weather.SetHost(&host);
        weather.SetParticles(&particles);
    }
    CRandom random;
    FakeWorldAudio audio;
    FakeParticles particles;
    FakeClockHost host;
    CWeather weather{&random, audio};
    CGameClock clock{host, weather};
};

TEST_F(GameClockTest, DayHourMinuteAndTheTwelveHourTexts) {
    const struct {
        u32 minutes, day, hour, minute;
        const char* dateTime;
        const char* time;
    } cases[] = {
        {0, 1, 0, 0, "Day 1, 12:00 am", "12:00 am"},      {779, 1, 12, 59, "Day 1, 12:59 pm", "12:59 pm"},
        {880, 1, 14, 40, "Day 1, 2:40 pm", "2:40 pm"},    {1439, 1, 23, 59, "Day 1, 11:59 pm", "11:59 pm"},
        {1440, 2, 0, 0, "Day 2, 12:00 am", "12:00 am"},   {14465, 11, 1, 5, "Day 11, 1:05 am", "1:05 am"},
    };
    // The day counts from 1 and a day is 1440 minutes: 14465 is 10 days (14400) plus 65 minutes,
    // so day 11 at 1:05; hour 0 prints as 12 am and hour 12 as 12 pm.
    for (const auto& c : cases) {
        clock.minutes = c.minutes;
        CStr dateTime, time;
        clock.FormatDateTime(dateTime);
        clock.FormatTime(time);
        EXPECT_EQ(clock.GetDay(), c.day) << c.minutes;
        EXPECT_EQ(clock.GetHour(), c.hour) << c.minutes;
        EXPECT_EQ(clock.GetMinute(), c.minute) << c.minutes;
        EXPECT_STREQ(dateTime.GetText(), c.dateTime);
        EXPECT_STREQ(time.GetText(), c.time);
    }
    // A clock made without setting minutes starts at 880, which the table above shows as Day 1,
    // 2:40 pm.
    EXPECT_EQ((CGameClock{host, weather}.Minutes()), 880u) << "a new view's clock";
}

TEST_F(GameClockTest, DaytimeIsTheHoursSixToTwentyOne) {
    for (u32 hour = 0; hour < 24; ++hour) {
        // Half past each hour of the fourth day keeps each reading well inside its hour; day runs
        // from 6 to 21 inclusive, and night is exactly the rest.
        clock.minutes = 3 * 1440 + hour * 60 + 30;
        EXPECT_EQ(clock.IsDaytime(), hour >= 6 && hour <= 21) << hour;
        EXPECT_NE(clock.IsDaytime(), clock.IsNight()) << hour;
    }
}

TEST_F(GameClockTest, AMinuteRunsTheCreaturesAndTheHourEventsAtTheirHours) {
    // From one minute before each hour: which hours renew the sky, which clear the day's marks.
    std::set<u32> skyHours, markHours;
    for (u32 hour = 0; hour < 24; ++hour) {
        // 1440 + hour * 60 - 1 is the last minute before the hour on day 2; for hour 0 that is
        // 1439, the last minute of day 1, so that step crosses into a new day.
        clock.minutes = 1440 + hour * 60 - 1;
        host.skyLoads = host.markClears = 0;
        clock.AdvanceMinute();
        if (host.skyLoads) skyHours.insert(hour);
        if (host.markClears) markHours.insert(hour);
    }
    EXPECT_EQ(skyHours, (std::set<u32>{6, 8, 20, 22}));
    EXPECT_EQ(markHours, (std::set<u32>{0}));
    // UpdateCreaturesPerMinute runs on every minute, once per AdvanceMinute, which gives 24 after
    // 24 single steps.
    EXPECT_EQ(host.creatureTurns, 24);
    // Within an hour nothing but the minute happens.
    clock.minutes = 1440 + 600;
    host.skyLoads = host.markClears = 0;
    clock.AdvanceMinute();
    EXPECT_EQ(clock.Minutes(), 1440u + 601);
    EXPECT_EQ(host.skyLoads + host.markClears, 0);
}

TEST_F(GameClockTest, TwentyFourHoursFromHalfPastElevenChangeTheDayOnceAndTheSkyOnce) {
    clock.minutes = 23 * 60 + 30;
    // The 24-hour jump is one step for the host: creatures are updated once rather than 1440
    // times, marks are cleared once for the single midnight crossed, and the sky is reloaded once
    // even though several sky hours pass.
    clock.AdvanceClockHours(24);
    EXPECT_EQ(clock.GetDay(), 2u);
    EXPECT_EQ(clock.GetHour(), 23u);
    EXPECT_EQ(host.markClears, 1);
    EXPECT_EQ(host.skyLoads, 1);
    EXPECT_EQ(host.creatureTurns, 1);
    // Three hours from 4:00 to 7:00 turn night to day without a new day; one hour at noon changes nothing.
    clock.minutes = 2 * 1440 + 4 * 60;
    host.skyLoads = host.markClears = 0;
    clock.AdvanceClockHours(3);
    EXPECT_EQ(host.skyLoads, 1);
    EXPECT_EQ(host.markClears, 0);
    clock.minutes = 2 * 1440 + 12 * 60;
    host.skyLoads = 0;
    clock.AdvanceClockHours(1);
    EXPECT_EQ(host.skyLoads, 0);
}

TEST_F(GameClockTest, AnySpanRenewsTheSkyAndNeverWrapsTheCounter) {
    clock.minutes = 600;
    // Arguments are days, hours and minutes: 1, 2 and 3 add 1440 + 120 + 3 to 600, and crossing
    // the day boundary clears the marks.
    clock.AdvanceClock(1, 2, 3);
    EXPECT_EQ(clock.Minutes(), 600u + 1440 + 120 + 3);
    EXPECT_EQ(host.skyLoads, 1);
    EXPECT_EQ(host.markClears, 1);
    // Even an empty span reloads the sky, while the marks stay because no day boundary is crossed.
    clock.AdvanceClock(0, 0, 0);
    EXPECT_EQ(host.skyLoads, 2);
    EXPECT_EQ(host.markClears, 1);
    // A script's absurd span stops at the counter's end instead of starting again at day 1.
    clock.minutes = 0xFFFFFF00u;
    clock.AdvanceClock(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(clock.Minutes(), 0xFFFFFFFFu);
    clock.AdvanceClockHours(0xFFFFFFFFu);
    EXPECT_EQ(clock.Minutes(), 0xFFFFFFFFu);
}

TEST_F(GameClockTest, PassingTimeToAnHourOfTheDay) {
    const struct {
        u32 from;
        i32 hour, minute;
        u32 to;
    } cases[] = {
        {880, 8, 0, 1440 + 480},  // 2:40 pm to 8 am: the next morning
        {880, 23, 30, 1410},      // later the same day
        {880, 14, 40, 880},       // it is that time already
        {880, 24, 0, 880},        // no such time
        {1439, 0, 0, 1440},       // midnight
    };
    // From 880 (2:40 pm), 8:00 lies behind, so the clock goes past midnight to 1440 + 480; 23:30
    // is still ahead, giving 1410; the current time or an hour of 24 leaves the minutes unchanged.
    for (const auto& c : cases) {
        clock.minutes = c.from;
        clock.PassTimeTo(c.hour, c.minute);
        EXPECT_EQ(clock.Minutes(), c.to) << c.from << " to " << c.hour << ":" << c.minute;
    }
}

TEST_F(GameClockTest, ThePrisonerIsReleasedTenMinutesAfterArriving) {
    // EnterPrison at minute 5000 starts a ten-minute count that AdvanceMinute runs down: nine
    // minutes serve nothing, the tenth calls ServeSentence once and clears inPrison, and later
    // minutes call it no more.
    clock.minutes = 5000;
    clock.EnterPrison();
    for (int i = 0; i < 9; ++i) clock.AdvanceMinute();
    EXPECT_EQ(host.sentences, 0);
    clock.AdvanceMinute();
    EXPECT_EQ(host.sentences, 1);
    EXPECT_FALSE(clock.inPrison);
    for (int i = 0; i < 5; ++i) clock.AdvanceMinute();
    EXPECT_EQ(host.sentences, 1);
}

// The weather -----------------------------------------------------------------------------------

TEST_F(GameClockTest, ANewWeatherFromTheMapsWeatherByte) {
    const struct {
        u8 byte;
        i32 intensity;
    } cases[] = {{0, 0}, {70, 0}, {71, 275}, {80, 500}, {99, 975}, {100, 999}};
    // The expected intensities fit 250 plus 25 for each step above 70, capped at 999: 80 gives 250
    // + 250 = 500, and 100 would give 1000 but is held at 999; bytes up to 70 give clear weather.
    for (const auto& c : cases) {
        const auto map = Section(true, c.byte);
        weather.Update(true, map.get(), 880);
        EXPECT_EQ(weather.value, c.byte);
        EXPECT_EQ(weather.intensity, c.intensity) << int(c.byte);
        if (c.intensity == 0) {
            EXPECT_EQ(weather.target, 0);
            EXPECT_EQ(weather.timer, CWeather::kClearTimer);
            EXPECT_EQ(weather.direction, 0);
            continue;
        }
        // The drawn target lies from 100 below to 99 above the intensity, clipped to 0..999; the
        // waiting timer is 300 to 599 updates, and direction points from intensity toward target.
        EXPECT_GE(weather.target, std::max(0, c.intensity - 100));
        EXPECT_LE(weather.target, std::min(999, c.intensity + 99));
        EXPECT_GE(weather.timer, 300);
        EXPECT_LT(weather.timer, 600);
        EXPECT_EQ(weather.direction, weather.intensity < weather.target ? 1 : -1);
    }
    // 255 and no map draw the value.
    std::set<i32> values;
    const auto random = Section(true, 255);
    // Alternates between a byte of 255 and a null map; both draw a value below 100, and 200 draws
    // must give more than 50 different values.
    for (int i = 0; i < 200; ++i) {
        weather.Update(true, i % 2 ? random.get() : nullptr, 880);
        EXPECT_LT(weather.value, 100);
        values.insert(weather.value);
    }
    EXPECT_GT(values.size(), 50u);
}

TEST_F(GameClockTest, TheWeatherDriftsOneStepPerMinuteOnceItsTimerRunsOut) {
    const auto map = Section(false, 90);
    weather.Update(true, map.get(), 880);
    const i32 start = weather.intensity, firstTarget = weather.target, wait = weather.timer;
    // For the first timer's worth of updates only the timer counts down, and the intensity stays
    // where the new weather put it.
    for (i32 i = 0; i < wait; ++i) weather.Update(false, map.get(), 880);
    EXPECT_EQ(weather.timer, 0);
    EXPECT_EQ(weather.intensity, start);
    // From now on one step a minute until the target, where a new target of at least 300 is drawn.
    i32 steps = 0;
    while (weather.intensity != firstTarget || weather.timer == 0) {
        const i32 before = weather.intensity;
        weather.Update(false, map.get(), 880);
        ASSERT_LE(std::abs(weather.intensity - before), 1);
        ASSERT_LT(++steps, 1000);
        if (weather.intensity == firstTarget) break;
    }
    // With one step per update, reaching the first target takes exactly as many updates as the gap
    // between start and target; on arrival a new target of 300 to 999 and a timer of at least 300
    // are drawn.
    EXPECT_EQ(steps, std::abs(firstTarget - start));
    EXPECT_GE(weather.target, 300);
    EXPECT_LE(weather.target, 999);
    EXPECT_GE(weather.timer, 300);
    // Over a long run the intensity stays inside its range, whatever targets are drawn.
    for (int i = 0; i < 200000; ++i) {
        weather.Update(false, map.get(), 880);
        ASSERT_GE(weather.intensity, 0);
        ASSERT_LE(weather.intensity, 999);
    }
}

TEST_F(GameClockTest, ATargetDrawnEqualToTheIntensityIsReachedAtOnce) {
    const auto map = Section(false, 90);
    // With the timer already at 0 and the target equal to the intensity while direction points
    // away, the update must draw a new target and timer instead of stepping.
    weather.intensity = weather.target = 300;
    weather.direction = -1;
    weather.timer = 0;
    weather.Update(false, map.get(), 880);
    EXPECT_EQ(weather.intensity, 300) << "no step away from the target";
    EXPECT_GE(weather.target, 300);
    EXPECT_GE(weather.timer, 300);
}

TEST_F(GameClockTest, LightningOnStormySurfaceMapsAtMostEveryTenSeconds) {
    // ScopedClock puts the manual wall clock in place for this test's scope, so flash timing
    // follows SetTime; minutes passed through Update do not move it.
    plat::ManualClock wall;
    plat::ScopedClock scoped(wall);
    wall.SetTime(1000);
    const auto storm = Section(true, 99);
    weather.Update(true, storm.get(), 880);
    // Byte 99 gives an intensity of 975, which must be at least kHeavy for a storm.
    ASSERT_GE(weather.intensity, CWeather::kHeavy);
    // Within one wall-clock second at most one flash however many minutes pass.
    for (int i = 0; i < 100 && !weather.IsFlashOn(); ++i) weather.Update(false, storm.get(), 880);
    ASSERT_TRUE(weather.IsFlashOn());
    // A flash reloads the sky once when it starts and once when it ends, so the count is 1 now and
    // 2 after the flash ends.
    EXPECT_EQ(host.skyFlashes, 1);
    // Without delayed thunder the close clap plays with the flash; otherwise nothing plays yet,
    // and the far thunder comes when the flash ends.
    const bool close = !weather.delayedThunder;
    const std::vector<std::string> thunder = close ? std::vector<std::string>{"bsnd_thunderclose"}
                                                   : std::vector<std::string>{};
    EXPECT_EQ(audio.Names(), thunder);
    // The flash ends once its second has passed, with the far thunder when the thunder was put off.
    weather.Tick();
    EXPECT_TRUE(weather.IsFlashOn());
    // Tick ends the flash only once the wall clock has moved a second past its start: at 1000 it
    // stays on, and at 1001 it ends.
    wall.SetTime(1001);
    weather.Tick();
    EXPECT_FALSE(weather.IsFlashOn());
    EXPECT_EQ(host.skyFlashes, 2);
    EXPECT_EQ(audio.played.back().name, close ? "bsnd_thunderclose" : "bsnd_thunderfar");
    EXPECT_EQ(audio.played.back().volume, 10);
    for (int i = 0; i < 300; ++i) weather.Update(false, storm.get(), 880);
    EXPECT_EQ(host.skyFlashes, 2) << "ten seconds have not passed";
    // At 1011 more than ten seconds have passed since the flash began at 1000, so a new flash may
    // start.
    wall.SetTime(1011);
    for (int i = 0; i < 300 && !weather.IsFlashOn(); ++i) weather.Update(false, storm.get(), 880);
    EXPECT_TRUE(weather.IsFlashOn());
    // Underground the flash ends at the next minute.
    const auto cellar = Section(false, 99);
    // A section without the surface flag ends the running flash on its first update.
    weather.Update(false, cellar.get(), 880);
    EXPECT_FALSE(weather.IsFlashOn());
    // Snowy maps, and weather below 500, have none.
    const auto snow = Section(true, 99, CWeather::kSnowyMap);
    // Byte 75 gives an intensity of 375.
    const auto drizzle = Section(true, 75);
    for (const CMapSection* map : {snow.get(), drizzle.get()}) {
        weather.Update(true, map, 880);
        // Moving the wall time on by 100 seconds ensures the ten-second gap is not what holds back
        // a flash.
        wall.SetTime(wall.Time() + 100);
        const int flashes = host.skyFlashes;
        for (int i = 0; i < 300; ++i) weather.Update(false, map, 880);
        EXPECT_EQ(host.skyFlashes, flashes);
    }
}

TEST_F(GameClockTest, TheRainLoopFollowsTheMapAndTheIntensity) {
    // Byte 255 only matters when weather is drawn; these cases set the intensity directly and call
    // UpdateRainSound, so only the map kind and the intensity choose the loop.
    const auto surface = Section(true, 255), cellar = Section(false, 255);
    const auto snow = Section(true, 255, CWeather::kSnowyMap);
    const struct {
        const CMapSection* map;
        i32 intensity;
        const char* loop;  // null: none
    } cases[] = {
        {surface.get(), 499, "bsnd_rain"}, {surface.get(), 500, "bsnd_rainheavy"}, {surface.get(), 500, "bsnd_rainheavy"},
        {surface.get(), 1, "bsnd_rain"},   {surface.get(), 0, nullptr},            {surface.get(), 800, "bsnd_rainheavy"},
        {cellar.get(), 800, nullptr},      {snow.get(), 800, nullptr},             {nullptr, 800, nullptr},
    };
    std::string playing;
    for (const auto& c : cases) {
        weather.intensity = c.intensity;
        const size_t plays = audio.played.size(), stops = audio.stopped.size();
        weather.UpdateRainSound(c.map);
        const std::string wanted = c.loop ? c.loop : "";
        // A loop that stays is neither stopped nor started again; another one replaces it.
        EXPECT_EQ(audio.played.size() - plays, wanted != playing && !wanted.empty() ? 1u : 0u) << c.intensity;
        EXPECT_EQ(audio.stopped.size() - stops, wanted != playing && !playing.empty() ? 1u : 0u) << c.intensity;
        if (audio.played.size() > plays) {
            EXPECT_EQ(audio.played.back().name, wanted);
            // Each new loop starts looping at volume 10.
            EXPECT_TRUE(audio.played.back().looped);
            EXPECT_EQ(audio.played.back().volume, 10);
        }
        playing = wanted;
    }
    // Clearing the weather for a new map stops a loop that plays.
    weather.intensity = 600;
    weather.UpdateRainSound(surface.get());
    // Intensity 600 on a surface map starts the heavy loop; Clear must stop that channel, then
    // reset rainChannel to kNoChannel and the intensity to 0.
    const i32 loop = weather.rainChannel;
    weather.Clear();
    EXPECT_EQ(audio.stopped.back(), loop);
    EXPECT_EQ(weather.rainChannel, kNoChannel);
    EXPECT_EQ(weather.Intensity(), 0);
}

TEST_F(GameClockTest, ParticlesTakeTheMapsColourByDayAndNightAndFlakesOnSnowyMaps) {
    const auto map = Section(true, 255);
    map->colourC = 0x1234;
    map->colourD = 0x4321;
    const auto snow = Section(true, 255, CWeather::kSnowyMap);
    const struct {
        const CMapSection* map;
        u32 clock;
        u16 colour;
        i32 flakes;
        i32 fastest;
    } cases[] = {
        {map.get(), 6 * 60, 0x1234, 0, 600},
        {map.get(), 22 * 60, 0x4321, 0, 600},
        {nullptr, 12 * 60, 0xA534, 0, 600},  // grey 165
        {nullptr, 3 * 60, 0x6B4D, 0, 600},   // grey 105
        {snow.get(), 12 * 60, snow->colourC, 1, 100},
    };
    for (const auto& c : cases) {
        // Uses the map's colourC by day and colourD by night (6:00 and 22:00 here), a grey when
        // there is no map, and on a snowy map flakes with a fastest speed of 100 instead of 600; e
        // holds that speed shifted into the upper 16 bits.
        const CWeatherParameters p = WeatherParticleParameters(c.map, c.clock);
        EXPECT_EQ(p.colour, c.colour) << c.clock;
        EXPECT_EQ(p.value, c.flakes);
        EXPECT_EQ(p.e, c.fastest << 16);
    }
    weather.intensity = 640;
    // The first update for a new map starts the particles with a count equal to the intensity; a
    // later Update for a new map counts as a change and passes the newly set intensity as the
    // count.
    weather.UpdateParticles(true, map.get(), 880);
    EXPECT_EQ(particles.starts, 1);
    EXPECT_EQ(particles.lastCount, 640);
    weather.Update(true, map.get(), 880);
    EXPECT_EQ(particles.changes, 1);
    EXPECT_EQ(particles.lastCount, weather.intensity);
}

TEST(WeatherParticles, ElapsedTimeInSixteenSixteenSecondsWithLongPausesCut) {
    const struct {
        u32 ms;
        i32 elapsed;
    } cases[] = {{0, 0}, {30, 1966}, {200, 13107}, {201, 3276}, {5000, 3276}, {1, 65}};
    // Milliseconds become seconds in 16.16 fixed point, truncated: 30 ms is 30 * 65536 / 1000 =
    // 1966 and 1 ms is 65; gaps up to 200 ms count as they are (13107), and longer ones count as
    // 50 ms (3276).
    for (const auto& c : cases) EXPECT_EQ(ParticleElapsed(c.ms), c.elapsed) << c.ms;
}

}  // namespace
