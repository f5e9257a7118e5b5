// The recorded input log: its reader refuses malformed lines by number, what it reads writes back the
// same, and the recorder keeps the window's input events (and only those) with their ticks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/HeadlessSession.h"
#include "app/InputLog.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessWindow.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

using K = EInputLogKind;

TEST(InputLog, ReadsEveryKindAndWritesItBackTheSame) {
    const std::string text =
        "# a comment\n"
        "\n"
        "0 key-down 87\r\n"
        "30 key-repeat 87\n"
        "  35\tkey-up 87\n"
        "60 pen-down 400 300\n"
        "60 pen-move -5 100000\n"
        "90 pen-up 0 0\n"
        "95 pen-double 400 300\n"
        "100 pen-up 400 300\n"
        "120 close\n"
        "0 key-down 27\n"
        "4294967295 close";
    std::vector<CInputLogEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputLog(text, events, error)) << error;
    const std::vector<CInputLogEvent> expected = {
        {0, K::KeyDown, 87},
        {30, K::KeyRepeat, 87},
        {35, K::KeyUp, 87},
        {60, K::PenDown, 0, 400, 300},
        {60, K::PenMove, 0, -5, 100000},
        {90, K::PenUp, 0, 0, 0},
        {95, K::PenDouble, 0, 400, 300},
        {100, K::PenUp, 0, 400, 300},
        {120, K::Close},
        {0, K::KeyDown, 27},
        {4294967295u, K::Close},
    };
    EXPECT_EQ(events, expected);
    std::string written;
    for (const CInputLogEvent& e : events) written += FormatInputLogEvent(e) + "\n";
    EXPECT_EQ(FormatInputLogEvent(events[4]), "60 pen-move -5 100000");
    EXPECT_EQ(FormatInputLogEvent(events[1]), "30 key-repeat 87");
    std::vector<CInputLogEvent> again;
    ASSERT_TRUE(ParseInputLog(written, again, error)) << error;
    EXPECT_EQ(again, events);
}

TEST(InputLog, RefusesMalformedLinesNamingTheLine) {
    struct Case {
        std::string text;
        const char* error;  // the start of the message
    } cases[] = {
        {"0 key-down 27\nx key-up 27\n", "line 2: tick is not a number"},
        {"-1 close\n", "line 1: tick is not a number"},
        {"+1 close\n", "line 1: tick is not a number"},
        {"4294967296 close\n", "line 1: tick is not a number"},
        {"99999999999999999999999 close\n", "line 1: tick is not a number"},
        {"10\n", "line 1: no event after the tick"},
        {"10 key-press 27\n", "line 1: unknown event 'key-press'"},
        {"10 key-down\n", "line 1: key-down takes 1 number(s)"},
        {"10 key-down 27 28\n", "line 1: key-down takes 1 number(s)"},
        {"10 close now\n", "line 1: close takes 0 number(s)"},
        {"10 pen-down 5\n", "line 1: pen-down takes 2 number(s)"},
        {"10 key-down 0\n", "line 1: key code is not a number of 1..255"},
        {"10 key-down 256\n", "line 1: key code is not a number of 1..255"},
        {"10 key-down 0x1B\n", "line 1: key code is not a number of 1..255"},
        {"10 pen-up 100001 0\n", "line 1: pen position is not two numbers"},
        {"10 pen-up 0 -100001\n", "line 1: pen position is not two numbers"},
        {"10 pen-up 1.5 0\n", "line 1: pen position is not two numbers"},
        {"50 key-down 27\n\n# gap\n40 key-up 27\n", "line 4: tick 40 is before the tick before it"},
        {std::string("10 key-down 27\nA\0B\n", 19), "line 2: NUL byte in line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<CInputLogEvent> events;
        std::string error;
        EXPECT_FALSE(ParseInputLog(c.text, events, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // A line far longer than any real one is refused before it is split.
    std::vector<CInputLogEvent> events;
    std::string error;
    EXPECT_FALSE(ParseInputLog("1 close\n2 " + std::string(300, ' ') + "close\n", events, error));
    EXPECT_EQ(error, "line 2: line too long");
}

TEST(InputLog, TheRecorderKeepsInputEventsWithTheirTicksAndEndsTheRunOnce) {
    testing_support::TempDir dir;
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    clock.SetTick(1000);
    const std::string path = dir.File("input.txt");
    {
        CInputRecorder recorder(path);
        ASSERT_TRUE(recorder.Ok());
        auto window = plat::CreateHeadlessWindow();
        ASSERT_TRUE(window->Create("t", 0, 0, 100, 100));
        window->AddListener(&recorder);
        auto push = [&](plat::EventType type, u32 key, int x, int y, bool held) {
            plat::Event e;
            e.type = type;
            e.key = key;
            e.x = x;
            e.y = y;
            e.leftHeld = held;
            window->PushEvent(e);
            plat::Event out;
            while (window->PollEvent(out)) {
            }
        };
        clock.Advance(40);
        push(plat::EventType::KeyDown, 87, 0, 0, false);
        clock.Advance(5);
        plat::Event repeated;
        repeated.type = plat::EventType::KeyDown;
        repeated.key = 87;
        repeated.repeat = true;  // the keyboard's auto-repeat: a line of its own
        window->PushEvent(repeated);
        for (plat::Event out; window->PollEvent(out);) {
        }
        clock.Advance(5);
        push(plat::EventType::Activate, 0, 0, 0, false);     // kept: the game ticks only with the focus
        push(plat::EventType::Expose, 0, 0, 0, false);       // no input: not kept
        push(plat::EventType::MouseMove, 0, 10, 10, false);  // a move without the button: not kept
        push(plat::EventType::KeyUp, 87, 0, 0, false);
        clock.Advance(25);
        push(plat::EventType::LButtonDown, 0, 11, 12, false);
        push(plat::EventType::MouseMove, 0, 13, 14, true);
        push(plat::EventType::LButtonUp, 0, 13, 14, false);
        plat::Event second;
        second.type = plat::EventType::LButtonDown;
        second.x = 13;
        second.y = 14;
        second.secondClick = true;
        window->PushEvent(second);
        push(plat::EventType::LButtonUp, 0, 13, 14, false);
        clock.Advance(5);
        push(plat::EventType::Close, 0, 0, 0, false);
        push(plat::EventType::Quit, 0, 0, 0, false);  // the same end: once
        window->Destroy();
        EXPECT_EQ(recorder.EventCount(), 10u);
    }
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<CInputLogEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputLog(all.str(), events, error)) << error;
    const std::vector<CInputLogEvent> expected = {
        {40, K::KeyDown, 87},
        {45, K::KeyRepeat, 87},
        {50, K::FocusIn},
        {50, K::KeyUp, 87},
        {75, K::PenDown, 0, 11, 12},
        {75, K::PenMove, 0, 13, 14},
        {75, K::PenUp, 0, 13, 14},
        {75, K::PenDouble, 0, 13, 14},
        {75, K::PenUp, 0, 13, 14},
        {80, K::Close},
    };
    EXPECT_EQ(events, expected);
}

TEST(InputLog, AWindowDestroyedWithoutACloseStillEndsTheRun) {
    testing_support::TempDir dir;
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    const std::string path = dir.File("input.txt");
    CInputRecorder recorder(path);
    auto window = plat::CreateHeadlessWindow();
    ASSERT_TRUE(window->Create("t", 0, 0, 100, 100));
    window->AddListener(&recorder);
    window->PushKeyDown(32);
    plat::Event out;
    while (window->PollEvent(out)) {
    }
    clock.Advance(300);
    window->Destroy();
    std::vector<CInputLogEvent> events;
    std::string error;
    ASSERT_TRUE(ReadInputLogFile(path, events, error)) << error;
    EXPECT_EQ(events, (std::vector<CInputLogEvent>{{0, K::KeyDown, 32}, {300, K::Close}}));
    EXPECT_FALSE(ReadInputLogFile(dir.File("missing.txt"), events, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace

// A recording notes the clock reading its run seeded from; the replay reads it back so random draws
// repeat. The line is a comment to the event reader.
TEST(InputLog, TheSeedRidesInACommentThatTheReplayFinds) {
    testing_support::TempDir dir;
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    const std::string path = dir.File("input.txt");
    {
        CInputRecorder recorder(path);
        recorder.NoteSeed(1765430000u);
    }
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    u32 seed = 0;
    ASSERT_TRUE(FindLoggedSeed(all.str(), seed));
    EXPECT_EQ(seed, 1765430000u);
    std::vector<CInputLogEvent> events;
    std::string error;
    EXPECT_TRUE(ParseInputLog(all.str(), events, error)) << error;
    EXPECT_TRUE(events.empty());

    const struct {
        const char* text;
        bool found;
        u32 seed;
    } cases[] = {
        {"# seed 0\n", true, 0},
        {"10 key-down 32\n# seed 42\r\n# seed 7\n", true, 42},  // the first run's
        {"# seed 4294967295\n", true, 4294967295u},
        {"# seed 4294967296\n", false, 0},  // beyond 32 bits
        {"# seed 12x\n", false, 0},
        {"# seed \n", false, 0},
        {"#seed 5\n", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        u32 got = 99;
        EXPECT_EQ(FindLoggedSeed(c.text, got), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(got, c.seed) << c.text;
        }
    }
}

// The settings a run was played under ride in comment lines after its seed: the recorder writes every
// value a line can hold, and the replay reads back the first run's, each as it was; a malformed
// setting line is refused by its number.
TEST(InputLog, TheSettingsRideInCommentsThatTheReplayReadsBack) {
    testing_support::TempDir dir;
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    plat::MemorySettingsStore store;
    store.WriteDword("SOFTWARE\\Vantrel", "Key2", 40);
    store.WriteDword("SOFTWARE\\Kavrel", "StartView", 15);
    store.WriteString("SOFTWARE\\Vantrel", "WorldID00", "embr");
    store.WriteString("SOFTWARE\\Vantrel", "WorldID01", "");
    store.WriteString("SOFTWARE\\Vantrel", "Title", "  two  blanks ");
    store.WriteString("SOFTWARE\\Vantrel", "Broken", "a\nb");  // no line holds it
    store.WriteDword("SOFTWARE\\Vantrel", "Two words", 1);     // nor this name
    store.WriteString("SOFTWARE\\Vantrel", "Long", std::string(300, 'x'));
    const std::string path = dir.File("input.txt");
    {
        CInputRecorder recorder(path);
        recorder.NoteSeed(7);
        recorder.NoteSettings(store);
    }
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<plat::SettingsStore::Entry> read;
    std::string error;
    ASSERT_TRUE(
        ReadLoggedSettings(all.str() + "10 key-down 32\n# seed 8\n# setting K Later dword 1\n", read, error))
        << error;
    std::vector<plat::SettingsStore::Entry> kept;
    for (const plat::SettingsStore::Entry& e : store.Entries())
        if (e.name != "Broken" && e.name != "Two words" && e.name != "Long") kept.push_back(e);
    ASSERT_EQ(read.size(), kept.size()) << all.str();
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(read[i].key, kept[i].key);
        EXPECT_EQ(read[i].name, kept[i].name);
        EXPECT_EQ(read[i].isString, kept[i].isString) << kept[i].name;
        EXPECT_EQ(read[i].dword, kept[i].dword) << kept[i].name;
        EXPECT_EQ(read[i].text, kept[i].text) << kept[i].name;
    }
    std::vector<CInputLogEvent> events;
    EXPECT_TRUE(ParseInputLog(all.str(), events, error)) << error;

    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"# setting K Name dword\n", "line 1:"},
        {"# seed 1\n# setting K Name dword 4294967296\n", "line 2:"},
        {"# setting K Name dword 12 13\n", "line 1:"},
        {"# setting K Name word 12\n", "line 1:"},
        {"# setting K\n", "line 1:"},
        {"# setting K Name string a\tb\n", "line 1:"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(ReadLoggedSettings(b.text, read, error)) << b.text;
        EXPECT_EQ(error.rfind(b.error, 0), 0u) << b.text << error;
    }
    EXPECT_TRUE(ReadLoggedSettings("10 key-down 32\n", read, error));
    EXPECT_TRUE(read.empty());
}

// The game ticks only while its window has the focus, and what it draws on its ticks (the title's
// strokes) comes from the dice that a new character's kit is drawn from later. A replay's window has
// the focus where the recorded one had it, so the game ticks as often as it did.
TEST(InputLog, AReplayTicksOnlyWhileTheRecordedWindowHadTheFocus) {
    const std::string text =
        "3000 focus-in\n"
        "3300 focus-out\n"
        "6000 focus-in\n"
        "6300 key-down 32\n";
    std::vector<CInputLogEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputLog(text, events, error)) << error;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(FormatInputLogEvent(events[0]), "3000 focus-in");
    EXPECT_EQ(FormatInputLogEvent(events[1]), "3300 focus-out");
    testing_support::GameEnvironment env;
    ASSERT_TRUE(env.CopyBuiltDatabase());
    CHeadlessSession session(env.dir.Path(), 1);
    session.Play(events, 0);
    ASSERT_NE(session.Game(), nullptr);
    // 300 ms with the focus twice: twenty timer periods, not the 210 of the whole run.
    EXPECT_NEAR(static_cast<double>(session.Game()->GetTickCounter()), 20.0, 2.0);

    // A log whose window never lost the focus (every log written before focus was kept) has it
    // from the start.
    CHeadlessSession focused(env.dir.Path(), 1);
    focused.Play({{300, EInputLogKind::KeyDown, 32}}, 0);
    ASSERT_NE(focused.Game(), nullptr);
    EXPECT_NEAR(static_cast<double>(focused.Game()->GetTickCounter()), 10.0, 2.0);
}

// A log that ends as the player ended the game (Exit, or the window closed) leaves no game to look
// at: the state then says where the player was as it ended.
TEST(InputLog, AReplayOfARunThatEndedSaysWhereItEnded) {
    testing_support::GameEnvironment env;
    ASSERT_TRUE(env.CopyBuiltDatabase());
    CHeadlessSession session(env.dir.Path(), 1);
    // The title skipped into the main menu, then the window closed.
    session.Play(
        {{300, EInputLogKind::KeyDown, 32}, {310, EInputLogKind::KeyUp, 32}, {2000, EInputLogKind::Close}},
        0);
    ASSERT_EQ(session.Game(), nullptr);
    const std::string state = session.StateText();
    EXPECT_NE(state.find("screen: none\n"), std::string::npos) << state;
    EXPECT_NE(state.find("last screen: 9\n"), std::string::npos) << state;
    EXPECT_NE(state.find("ended at tick: 2000\n"), std::string::npos) << state;
    EXPECT_NE(state.find("gold: "), std::string::npos) << state;
}
