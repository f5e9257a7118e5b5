// The settings changed in the middle of a game, as a user changes them: from the game view through
// the main menu to the settings screen and back. A key given to another command acts in the game
// view at once and the letter it replaced no longer does, a new view size changes the 3D view's
// rectangle, and the volumes reach the mixer; all of it is still there after a restart.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/Settings.h"
#include "platform/SettingsStore.h"
#include "sound/Mixer.h"
#include "sound/SoundManager.h"
#include "screens/frontend/SettingsScreen.h"
#include "tests/app/NewGameRig.h"
#include "tests/support/FrameRig.h"
#include "tests/support/Png.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"

namespace {

constexpr u16 kSettingsGroup = CSettingsScreen::kLayoutGroup;
constexpr u32 kSettingsBack = 25, kTurnLeftNext = 641, kViewSmaller = 654, kViewLarger = 655;
constexpr u32 kSoundBox3 = 590, kSoundBox10 = 597, kMusicBox5 = 604, kMusicBox8 = 607, kDefaultKeys = 647;

struct SettingsRig : testing_support::NewGameRig {
    // Escape, then the menu's entry "Settings" (the fifth in a game) with the arrow keys.
    bool OpenSettings() {
        Key(27);
        if (Current() != Game()->GetScreen(kScreenMainMenu)) return false;
        Tick(30);
        for (int i = 0; i < 5; ++i) Key(40);
        Key(13);
        Tick(30);
        return Current() == Game()->GetScreen(kScreenSettings);
    }
    // Back to the menu (its selection cleared), down to "Continue game", and into the game view again.
    bool BackToGame() {
        if (!TapLayoutElement(kSettingsGroup, kSettingsBack)) return false;
        Tick(30);
        Key(40);
        Key(13);
        Tick(30);
        Tick(30);
        return Current() == View();
    }
};

TEST(SettingsInGame, AReassignedKeyMovesThePlayerAndTheViewSizeChangesTheView) {
    SettingsRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    // The configured keys belong to the wide layouts.
    ASSERT_TRUE(game.layoutMode == 14 || game.layoutMode == 15 || game.layoutMode == 16) << game.layoutMode;

    // By default "a" strafes left: the facing stays.
    view->facing = 0;
    rig.Key('A');
    rig.SettleView();
    EXPECT_EQ(view->facing, 0);

    // Turn left becomes "a" (the row's next choice); as the rows are read in order, "a" now turns.
    ASSERT_TRUE(rig.OpenSettings());
    const u32 width = view->viewState.viewWidth, height = view->viewState.viewHeight;
    ASSERT_GT(width, 0u);
    ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, kTurnLeftNext));
    EXPECT_EQ(game.settings.Key[2], 97u);
    const u32 size = game.settings.ViewSize;
    ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, size < 2 ? kViewSmaller : kViewLarger));
    EXPECT_NE(game.settings.ViewSize, size);
    ASSERT_TRUE(rig.BackToGame());

    const i32 x = view->playerX, y = view->playerY;
    rig.Key('A');
    rig.SettleView();
    EXPECT_EQ(view->facing, 90);
    EXPECT_EQ(view->playerX, x);
    EXPECT_EQ(view->playerY, y);
    // "q", taken off turning, does nothing now.
    rig.Key('Q');
    rig.SettleView();
    EXPECT_EQ(view->facing, 90);
    EXPECT_EQ(view->playerX, x);
    EXPECT_EQ(view->playerY, y);

    // The 3D view took the new size: a smaller size leaves a smaller rectangle, a larger one a larger.
    if (game.settings.ViewSize > size) {
        EXPECT_LT(view->viewState.viewWidth, width);
        EXPECT_LT(view->viewState.viewHeight, height);
    } else {
        EXPECT_GT(view->viewState.viewWidth, width);
        EXPECT_GT(view->viewState.viewHeight, height);
    }
    EXPECT_TRUE(testing_support::MatchesGolden("app_gameview_view_size", rig.Capture()));
}

// The settings kept in a file, as the game keeps them for a user, for as long as the guard lives; a
// restart reads the file afresh, as a new run of the game would. The frame is stopped before the
// rig's own store comes back, so nothing of the game writes elsewhere.
class FileSettings {
public:
    FileSettings(testing_support::FrameRig& rig, std::string path) : rig_(rig), path_(std::move(path)) { Reread(); }
    ~FileSettings() {
        rig_.Stop();
        plat::SetSettings(&rig_.env.store);
    }
    FileSettings(const FileSettings&) = delete;
    FileSettings& operator=(const FileSettings&) = delete;

    // The game ends, and a new run reads the file.
    void Restart() {
        rig_.Stop();
        Reread();
    }

private:
    void Reread() {
        auto fresh = std::make_unique<plat::FileSettingsStore>(path_);
        plat::SetSettings(fresh.get());
        store_ = std::move(fresh);
    }

    testing_support::FrameRig& rig_;
    std::string path_;
    std::unique_ptr<plat::FileSettingsStore> store_;
};

// Both volumes reach the mixer the moment a box is tapped, the effects staying where they were set
// when the music changes; with a reassigned key and a smaller view they all come back after a restart.
// The screen is left as the menus are: Enter (the strike key of the default rows) confirms as the OK
// does, and so do Space and Escape.
TEST(SettingsInGame, EnterSpaceAndEscapeLeaveTheScreenAsItsOkDoes) {
    for (const u32 key : {13u, 32u, 27u}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        SettingsRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        ASSERT_TRUE(rig.OpenSettings());
        rig.Tick(30);
        rig.Key(key);
        rig.Tick(30);
        EXPECT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenMainMenu));
    }
}

// A tap on a music box clicks as loud as the music will now be, whatever the effects' volume: silent
// at music 0, faint at 1, full at 10 with the effects off; the effects keep their own level after.
TEST(SettingsInGame, TheMusicVolumesClickSoundsAtTheChosenMusicLevel) {
    // The boxes' layout elements: box 0 of each row was added after the others.
    auto soundBox = [](u32 level) { return level == 0 ? 599u : kSoundBox3 - 3 + level; };
    auto musicBox = [](u32 level) { return level == 0 ? 610u : kMusicBox5 - 5 + level; };
    const struct {
        u32 effects, music;
    } cases[] = {{10, 0}, {10, 1}, {3, 8}, {0, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effects " << c.effects << ", music " << c.music);
        SettingsRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        Mixer* mixer = rig.Game()->sound->GetMixer();
        ASSERT_NE(mixer, nullptr);
        // No sound device here: the mixer is pulled by hand instead, as an offline render is.
        if (!mixer->IsOpen()) {
            ASSERT_EQ(mixer->OpenForRendering(), 0);
        }
        ASSERT_TRUE(rig.OpenSettings());
        ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, soundBox(c.effects)));
        mixer->StopAllSamples();
        ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, musicBox(c.music)));
        std::vector<u32> clicks;
        for (u32 i = 0; i < mixer->SampleChannelCount(); ++i)
            if (mixer->Sample(i).IsActive()) clicks.push_back(mixer->Sample(i).EffectiveVolume());
        EXPECT_EQ(clicks, std::vector<u32>{c.music * 64 / 10}) << "the click's loudness, of 64";
        EXPECT_EQ(mixer->SampleVolume(), c.effects * 64 / 10);
        EXPECT_EQ(mixer->MusicVolume(), c.music * 64 / 10);
    }
}

TEST(SettingsInGame, VolumesReachTheMixerAtOnceAndEveryChangeOutlastsARestart) {
    SettingsRig rig;
    FileSettings file(rig, rig.env.dir.File("settings.txt"));
    ASSERT_TRUE(rig.StartNewGame());
    CGame& game = *rig.Game();
    Mixer* mixer = game.sound->GetMixer();
    ASSERT_NE(mixer, nullptr);
    // The start levels of a first run: effects 10, music 5.
    EXPECT_EQ(mixer->SampleVolume(), 64u);
    EXPECT_EQ(mixer->MusicVolume(), 32u);

    ASSERT_TRUE(rig.OpenSettings());
    ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, kSoundBox3));
    EXPECT_EQ(mixer->SampleVolume(), 3u * 64 / 10);
    EXPECT_EQ(mixer->MusicVolume(), 32u);
    ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, kMusicBox8));
    EXPECT_EQ(mixer->MusicVolume(), 8u * 64 / 10);
    EXPECT_EQ(mixer->SampleVolume(), 3u * 64 / 10) << "the music's click is heard at its level, then the effects' returns";
    ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, kTurnLeftNext));
    ASSERT_EQ(game.settings.Key[2], 97u);
    ASSERT_EQ(game.settings.ViewSize, 0u);
    ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, kViewSmaller));
    ASSERT_TRUE(rig.BackToGame());
    const u32 width = rig.View()->viewState.viewWidth, height = rig.View()->viewState.viewHeight;

    file.Restart();
    ASSERT_TRUE(rig.StartNewGame());
    CGame& again = *rig.Game();
    EXPECT_EQ(again.settings.SoundVolume, 3u);
    EXPECT_EQ(again.settings.MusicVolume, 8u);
    EXPECT_EQ(again.settings.Key[2], 97u);
    EXPECT_EQ(again.settings.ViewSize, 1u);
    ASSERT_NE(again.sound->GetMixer(), nullptr);
    EXPECT_EQ(again.sound->GetMixer()->SampleVolume(), 3u * 64 / 10);
    EXPECT_EQ(again.sound->GetMixer()->MusicVolume(), 8u * 64 / 10);
    CGameScreen* view = rig.View();
    EXPECT_EQ(view->viewState.viewWidth, width);
    EXPECT_EQ(view->viewState.viewHeight, height);
    view->facing = 0;
    rig.Key('A');
    rig.SettleView();
    EXPECT_EQ(view->facing, 90) << "\"a\" still turns left";
}

// A key row changed on the settings screen takes effect at once; a game that ends while the screen is
// still open (its window closed, or the system ending it) keeps the change for the next run, as the
// screen's back button would.
TEST(SettingsInGame, AKeyRowChangedOnTheOpenScreenOutlastsTheGamesEnd) {
    const plat::EventType ends[] = {plat::EventType::Close, plat::EventType::Quit};
    for (plat::EventType end : ends) {
        SCOPED_TRACE(end == plat::EventType::Close ? "the window closed" : "the system ends the game");
        SettingsRig rig;
        FileSettings file(rig, rig.env.dir.File("settings.txt"));
        ASSERT_TRUE(rig.StartNewGame());
        ASSERT_TRUE(rig.OpenSettings());
        ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, kTurnLeftNext));
        ASSERT_EQ(rig.Game()->settings.Key[2], 97u);
        plat::Event event;
        event.type = end;
        rig.window->PushEvent(event);
        rig.Drain();
        file.Restart();
        ASSERT_TRUE(rig.StartNewGame());
        EXPECT_EQ(rig.Game()->settings.Key[2], 97u);
    }
}

// A settings file its owner made private stays private when the settings screen saves a change. Where
// the file cannot be written (a plain file where its folder belongs), the terminal says so with the file
// and the reason: once, however many changes follow, until a save succeeds again.
TEST(SettingsInGame, APrivateFileStaysPrivateAndAFailedSaveIsSaidOnce) {
    SettingsRig rig;
    const std::string path = rig.env.dir.File("settings.txt");
    std::ofstream(path) << "[SOFTWARE\\Vantrel]\nSoundVolume = dword 7\n";
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    {
        FileSettings file(rig, path);
        ASSERT_TRUE(rig.StartNewGame());
        ASSERT_TRUE(rig.OpenSettings());
        ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, kSoundBox3));
        ASSERT_TRUE(rig.BackToGame());
    }
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    std::ifstream in(path);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(saved.find("SoundVolume = dword 3"), std::string::npos) << saved;

    std::ofstream(rig.env.dir.File("plain")) << "not a folder";
    const std::string blocked = rig.env.dir.File("plain") + "/settings.txt";
    FileSettings file(rig, blocked);
    testing::internal::CaptureStderr();
    const bool changed = rig.StartNewGame() && rig.OpenSettings() &&
                         rig.TapLayoutElement(kSettingsGroup, kSoundBox3) &&
                         rig.TapLayoutElement(kSettingsGroup, kMusicBox8) && rig.BackToGame();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(changed);
    const std::string said =
        "Vantrel: the settings could not be saved in " + blocked + " (Not a directory)\n";
    EXPECT_EQ(err.find(said), err.rfind(said)) << err;
    EXPECT_NE(err.find(said), std::string::npos) << err;
}

// Two copies of the game may share the settings file. What the other copy changed and saved while
// this one ran stays in the file when this one saves its own change, and in its end's save; the next
// run has both. This copy's settings screen shows the other's change when it opens, and a value the
// player sets there is kept, also the one this copy had before the other changed it, and the one the
// screen shows while the other changed it after the screen opened.
TEST(SettingsInGame, AnotherCopysChangeOutlastsThisCopysOwnChange) {
    struct Case {
        const char* what;
        const char* otherName;  // the value the other copy changes
        u32 otherValue;
        u32 element;  // what this copy taps on its settings screen
        const char* name;  // a value the tap sets, and what it is then
        u32 value;
        bool afterOpen = false;  // the other copy saves while this one's settings screen is open
    };
    const Case cases[] = {
        {"the other's music volume, this one's key row", "MusicVolume", 1, kTurnLeftNext, "Key3", 97},
        {"the other's sound volume, this one's music volume", "SoundVolume", 7, kMusicBox8, "MusicVolume", 8},
        {"the other's sound volume, this one's the one it had", "SoundVolume", 3, kSoundBox10, "SoundVolume",
         10},
        {"the other's key row, this one's default keys", "Key3", 97, kDefaultKeys, "Key3", 113},
        {"the other's additional world chosen, this one's music volume", "WorldID00Active", 1, kMusicBox8,
         "MusicVolume", 8},
        {"the screen open, the other's key row, this one's default keys", "Key3", 97, kDefaultKeys, "Key3",
         113, true},
        {"the screen open, the other's music volume, this one's the one shown", "MusicVolume", 8, kMusicBox5,
         "MusicVolume", 5, true},
        {"the screen open, the other's sound volume, this one's the one shown", "SoundVolume", 3, kSoundBox10,
         "SoundVolume", 10, true},
        {"the screen open, the other's additional world chosen, this one's music volume", "WorldID00Active",
         1, kMusicBox8, "MusicVolume", 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRig rig;
        const std::string path = rig.env.dir.File("settings.txt");
        {
            FileSettings file(rig, path);
            ASSERT_TRUE(rig.StartNewGame());
            CGame& game = *rig.Game();
            ASSERT_EQ(game.settings.MusicVolume, 5u);
            ASSERT_EQ(game.settings.SoundVolume, 10u);
            ASSERT_EQ(game.settings.Key[2], 113u);
            ASSERT_EQ(game.settings.Worlds[0].Active, 0u);

            plat::FileSettingsStore other(path);
            const auto otherSaves = [&] {
                other.WriteDword(kSettingsKey, c.otherName, c.otherValue);
                ASSERT_TRUE(other.Save());
            };
            if (!c.afterOpen) otherSaves();
            ASSERT_TRUE(rig.OpenSettings());
            if (c.afterOpen) {
                otherSaves();
            } else {
                u32 shown = 0;
                if (std::string(c.otherName) == "Key3") shown = game.settings.Key[2];
                if (std::string(c.otherName) == "SoundVolume") shown = game.settings.SoundVolume;
                if (std::string(c.otherName) == "MusicVolume") shown = game.settings.MusicVolume;
                if (std::string(c.otherName) == "WorldID00Active") shown = game.settings.Worlds[0].Active;
                EXPECT_EQ(shown, c.otherValue) << "the screen shows the other copy's change";
            }
            ASSERT_TRUE(rig.TapLayoutElement(kSettingsGroup, c.element));
            ASSERT_TRUE(rig.BackToGame());
        }
        plat::FileSettingsStore next(path);
        u32 value = 99;
        if (std::string(c.otherName) != c.name) {
            EXPECT_TRUE(next.ReadDword(kSettingsKey, c.otherName, value));
            EXPECT_EQ(value, c.otherValue) << "the other copy's change";
        }
        EXPECT_TRUE(next.ReadDword(kSettingsKey, c.name, value));
        EXPECT_EQ(value, c.value) << "this copy's setting";
    }
}

}  // namespace
