// The commands the game view keeps while it is busy live only as long as the situation they were
// given in: a game left for the menu and continued or loaded, a new game, a death, a change of map,
// a box or a screen opened over the view all end it, and what was kept before does not run after.
// Steps and turns kept together run in the order they were given.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "app/Game.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "screens/frontend/LoadSaveScreen.h"
#include "screens/frontend/MainMenuScreen.h"
#include "screens/npc/ServicesScreen.h"
#include "tests/app/PanelPlayRig.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "world/Creatures.h"
#include "world/GameScreen.h"

namespace {

constexpr u32 kEnter = 13, kSpace = 32, kEscape = 27, kUp = 38;

struct KeptRig : testing_support::PanelPlayRig {
    bool Begin() {
        if (!Start()) return false;
        Game()->saveGames.folder = env.dir.Path();
        return true;
    }
    // Something keeps the view busy (a creature winds up) while the keys are given.
    // A key of the lists below: a press, or with kRepeat the repeat of a key held since its press.
    static constexpr u32 kRepeat = 0x10000;
    void Give(u32 key) {
        if (key & kRepeat) {
            window->SetKeyDown(key & ~kRepeat, true);
            frame->OnKeyDown(key & ~kRepeat, true);
        } else {
            Key(key);
        }
    }
    void GiveWhileBusy(std::initializer_list<u32> keys) {
        View()->busy = 1;
        for (u32 key : keys) Give(key);
        View()->busy = 0;
        for (u32 key : keys) window->SetKeyDown(key & ~kRepeat, false);
    }
    CLoadSaveScreen* LoadSave() const { return dynamic_cast<CLoadSaveScreen*>(Current()); }
    // The main menu's entry of that value, chosen with the arrow keys and Enter.
    bool Choose(u32 value) {
        auto* menu = dynamic_cast<CMainMenuScreen*>(Current());
        if (!menu) return false;
        Tick(30);
        for (int i = 0; i < menu->list.GetCount(); ++i) {
            if (menu->list.GetItem(i)->value != value) continue;
            for (int down = 0; down <= i; ++down) Key(40);
            Key(kEnter);
            return true;
        }
        return false;
    }
    // The load and save screen from the menu's entry, slot 1, its command.
    bool UseSlot(u32 entry) {
        if (!Choose(entry)) return false;
        Tick(30);
        if (!LoadSave()) return false;
        LoadSave()->SelectSlot(1);
        Command(CLoadSaveScreen::kCommandLoadSave);
        return true;
    }
    // "Save Game" from the game into slot 1, and back into the game.
    bool Save() {
        Key(kEscape);
        if (!UseSlot(kMenuSaveGame) || LoadSave()->message != "Game saved.") return false;
        Command(CButtonBar::kOk);
        Tick(30);
        Choose(kMenuContinue);
        SettleView();
        return Current() == View();
    }
    // "Load Game" from the menu that shows, slot 1.
    bool Load() { return UseSlot(kMenuLoadGame) && Current() == View(); }
    // A click on a widget, with no tick after it: what comes next is watched from there.
    void Click(const CWidget& w) { Tap(w.x + w.w / 2, w.y + w.h / 2); }
};

// What the kept commands would do, watched tick by tick.
struct Watch {
    bool bookOpened = false;
    u32 crime = 0;
    i32 x = 0, y = 0;
};

struct Case {
    const char* what;
    // Gives the kept commands and then ends their moment; false when the case could not be set up.
    std::function<bool(KeptRig&)> play;
};

TEST(KeptCommandsInPlay, AKeptCommandDoesNotOutliveWhatItWasGivenIn) {
    const Case cases[] = {
        // Escape kept first opens the menu when the view comes free; the book key kept behind it
        // was given to the game the menu interrupted.
        {"Escape and the spell book key, then Continue",
         [](KeptRig& rig) {
             rig.GiveWhileBusy({kEscape, 'C'});
             rig.Tick(30);
             return rig.Choose(kMenuContinue) && rig.Current() == rig.View();
         }},
        // The issue's own: the book opened in the game loaded afterwards.
        {"Escape and the spell book key, then Load",
         [](KeptRig& rig) {
             rig.GiveWhileBusy({kEscape, 'C'});
             rig.Tick(30);
             return rig.Load();
         }},
        {"Escape and the spell book key, then a new game",
         [](KeptRig& rig) {
             rig.GiveWhileBusy({kEscape, 'C'});
             rig.Tick(30);
             rig.Tick(30);
             return rig.EnterNewGame();
         }},
        {"the spell book key, then death and Load",
         [](KeptRig& rig) {
             rig.GiveWhileBusy({'C'});
             rig.Game()->player.hp = 0;
             rig.Tick(30);
             if (rig.Current() != rig.Game()->GetScreen(kScreenDeath)) return false;
             for (int i = 0; i < 34; ++i) rig.Tick(30);  // the screen read a second
             rig.Key(kEnter);
             return rig.Load();
         }},
        {"the spell book key, then a message closed by a click",
         [](KeptRig& rig) {
             rig.View()->PostMessageEvent("A plain message.", 1, nullptr);
             rig.GiveWhileBusy({'C'});
             rig.Tick(30);
             rig.Tick(30);
             if (rig.View()->screenMode != CGameScreen::kModeMessage) return false;
             const CTextButton* ok = rig.MessageButton(CButtonBar::kOk);
             if (!ok) return false;
             rig.Click(*ok);
             return rig.View()->screenMode == CGameScreen::kModeNormal;
         }},
        {"the inventory key and a strike, then back from the inventory",
         [](KeptRig& rig) {
             rig.GiveWhileBusy({'I', kEnter});
             for (int i = 0; i < 3 && rig.Current() == rig.View(); ++i) rig.Tick(30);
             if (rig.Current() != rig.Panel()) return false;
             rig.Tick(30);
             rig.Click(rig.Panel()->closeButton);
             return rig.Current() == rig.View();
         }},
        // A change of map at once (a script's), the forward kept just before it.
        {"a step, then a change of map",
         [](KeptRig& rig) {
             rig.View()->PostChangeMapEvent("base_town_arrive", 0);
             rig.GiveWhileBusy({'W'});
             for (int i = 0; i < 3 && std::strcmp(rig.View()->section->GetName(), "base_s0202") != 0; ++i)
                 rig.Tick(30);
             return std::strcmp(rig.View()->section->GetName(), "base_s0202") == 0;
         }},
        // The issue's own: use and strike given while stepping up to the merchant.
        {"use and a strike while stepping up to Hesper, then her Leave",
         [](KeptRig& rig) {
             CWorld* world = rig.Game()->worlds->Current();
             CMapSection* town = rig.Section("base_s0202");
             CMonster* hesper = town ? rig.Person(*town, "Hesper") : nullptr;
             if (!hesper) return false;
             static constexpr i32 kAhead[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
             const int quarter = creature::Facing(*hesper);
             rig.View()->EnterMapAt(world, town, hesper->x + 2 * kAhead[quarter][0],
                                    hesper->y + 2 * kAhead[quarter][1], static_cast<u32>((quarter + 2) & 3));
             rig.SettleView();
             rig.Key(kUp);
             if (!rig.View()->stepping) return false;
             rig.Key(kSpace);
             rig.Key(kEnter);
             for (int i = 0; i < 40 && rig.Current() == rig.View(); ++i) rig.Tick(30);
             auto* services = dynamic_cast<CServicesScreen*>(rig.Current());
             if (!services) return false;
             rig.Tick(30);
             rig.Click(services->leaveButton);
             return rig.Current() == rig.View();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptRig rig;
        ASSERT_TRUE(rig.Begin());
        rig.DrawFrames(false);
        ASSERT_TRUE(rig.Save()) << rig.Game()->saveGames.LastError();
        CGameScreen* view = rig.View();
        const CPlayer& player = rig.Game()->player;
        const u32 crime = player.crime;
        ASSERT_TRUE(c.play(rig)) << "the case could not be played";
        // What the player sees now is where he stands: nothing he asked for before happens. (A kept
        // blow that started just before a screen opened runs on when the view comes back.)
        const i32 x = view->playerX, y = view->playerY;
        const u32 clock = view->gameClock.Minutes();
        bool book = false, moved = false, struck = false;
        for (int i = 0; i < 60; ++i) {
            struck = struck || view->HasBlockingAction();
            rig.Tick(30);
            book = book || view->screenMode == CGameScreen::kModeSpellBook;
            moved = moved || view->stepping || view->playerX != x || view->playerY != y;
            struck = struck || player.crime != crime || view->gameClock.Minutes() != clock;
        }
        EXPECT_FALSE(book) << "the spell book opened";
        EXPECT_FALSE(moved) << "the player stepped";
        EXPECT_FALSE(struck) << "a blow was struck";
        EXPECT_EQ(rig.Current(), view);
    }
}

// Where the player stands and looks.
struct Pose {
    i32 x = 0, y = 0, facing = 0;
    bool operator==(const Pose&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pose& p) {
    return out << "(" << p.x << ", " << p.y << ") facing " << p.facing;
}

// Steps and turns given while the view is busy end where the same keys given one by one to a free
// view end: a turn and a step in the order given, whether a creature or the player's own blow
// keeps the view busy. A key pressed twice counts twice (two turns turn about); a held key's repeats
// count once.
TEST(KeptCommandsInPlay, StepsAndTurnsKeptTogetherRunInTheOrderGiven) {
    const u32 kForward = 'W', kRight = 'E', kLeft = 'Q', kRepeat = KeptRig::kRepeat;
    const struct {
        const char* what;
        bool duringABlow;  // else a creature keeps the view busy
        std::initializer_list<u32> given;
        std::initializer_list<u32> oneByOne;
    } cases[] = {
        {"turn right, forward", false, {kRight, kForward}, {kRight, kForward}},
        {"forward, turn right", false, {kForward, kRight}, {kForward, kRight}},
        {"turn left, forward, turn right", false, {kLeft, kForward, kRight}, {kLeft, kForward, kRight}},
        {"turn right, forward held (its repeats)",
         false,
         {kRight, kForward, kForward | kRepeat, kForward | kRepeat},
         {kRight, kForward}},
        {"turn right twice: about", false, {kRight, kRight}, {kRight, kRight}},
        {"turn right twice, then forward twice", false, {kRight, kRight, kForward, kForward},
         {kRight, kRight, kForward, kForward}},
        {"turn right twice during a blow", true, {kRight, kRight}, {kRight, kRight}},
        {"turn right and forward during a blow", true, {kRight, kForward}, {kRight, kForward}},
    };
    const auto poseOf = [](const CGameScreen& v) { return Pose{v.playerX, v.playerY, v.facing}; };
    // On the town square, looking south over it.
    const auto start = [](KeptRig& rig) {
        if (!rig.StartInTown()) return false;
        rig.Calm();
        rig.DrawFrames(false);
        return true;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pose expected;
        {
            KeptRig rig;
            ASSERT_TRUE(start(rig));
            for (u32 key : c.oneByOne) {
                rig.Key(key);
                rig.SettleView();
            }
            expected = poseOf(*rig.View());
        }
        KeptRig rig;
        ASSERT_TRUE(start(rig));
        CGameScreen* view = rig.View();
        ASSERT_NE(poseOf(*view), expected) << "the keys lead somewhere";
        if (c.duringABlow) {
            rig.Key(kEnter);
            ASSERT_TRUE(view->HasBlockingAction()) << "the blow runs";
            for (u32 key : c.given) rig.Give(key);
        } else {
            rig.GiveWhileBusy(c.given);
        }
        for (int i = 0; i < 50; ++i) rig.Tick(30);
        EXPECT_EQ(poseOf(*view), expected);
    }
}

// A key given the moment the view comes free, before the commands kept while it was busy have run,
// goes behind them: they were given first. (A creature's blow ends by the clock, so the view comes
// free between two ticks of the timer, and a key can reach it there.) A key pressed then and held
// walks on once they have run.
TEST(KeptCommandsInPlay, ACommandGivenAsTheViewComesFreeRunsAfterThoseKeptBeforeIt) {
    const u32 kForward = 'W', kRight = 'E', kLeft = 'Q';
    static constexpr i32 kAhead[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};  // by facing / 90
    const auto inTown = [](KeptRig& rig) {
        if (!rig.StartInTown()) return false;
        rig.Calm();
        rig.DrawFrames(false);
        return true;
    };
    {
        SCOPED_TRACE("a turn kept, then the inventory key");
        KeptRig rig;
        ASSERT_TRUE(inTown(rig));
        CGameScreen* view = rig.View();
        const i32 facing = view->facing;
        rig.GiveWhileBusy({kRight});
        rig.Key('I');
        for (int i = 0; i < 40 && rig.Current() == view; ++i) rig.Tick(30);
        EXPECT_EQ(rig.Current(), rig.Panel()) << "the inventory opened";
        EXPECT_NE(view->facing, facing) << "the kept turn ran before it";
    }
    {
        SCOPED_TRACE("a turn kept, then forward pressed and held");
        KeptRig rig;
        ASSERT_TRUE(inTown(rig));
        CGameScreen* view = rig.View();
        const i32 facing = view->facing, x = view->playerX, y = view->playerY;
        rig.GiveWhileBusy({kLeft});  // (to the east, where the square is open)
        rig.window->SetKeyDown(kForward, true);
        rig.frame->OnKeyDown(kForward, false);
        i32 stepFacing = -1;
        for (int i = 0; i < 40 && stepFacing < 0; ++i) {
            rig.Tick(30);
            if (view->stepping || view->playerX != x || view->playerY != y) stepFacing = view->facing;
        }
        rig.window->SetKeyDown(kForward, false);
        rig.SettleView();
        ASSERT_GE(stepFacing, 0) << "the held key walked";
        EXPECT_NE(stepFacing, facing) << "the first step went before the kept turn";
        const i32 q = stepFacing / 90;
        EXPECT_TRUE((view->playerX - x) * kAhead[q][0] > 0 || (view->playerY - y) * kAhead[q][1] > 0)
            << "walked to (" << view->playerX << ", " << view->playerY << ") from (" << x << ", " << y
            << ") facing " << stepFacing;
    }
    {
        // Held only while the kept turn runs, the key was pressed once: one step.
        SCOPED_TRACE("a turn kept, then forward pressed and let go during the turn");
        KeptRig rig;
        ASSERT_TRUE(inTown(rig));
        CGameScreen* view = rig.View();
        const i32 x = view->playerX, y = view->playerY;
        rig.GiveWhileBusy({kLeft});
        rig.window->SetKeyDown(kForward, true);
        rig.frame->OnKeyDown(kForward, false);
        rig.Tick(30);
        rig.Tick(30);
        rig.window->SetKeyDown(kForward, false);
        for (int i = 0; i < 60; ++i) rig.Tick(30);
        const i32 q = view->facing / 90;
        EXPECT_EQ(view->playerX, x + kAhead[q][0]);
        EXPECT_EQ(view->playerY, y + kAhead[q][1]);
    }
    {
        // A step kept into the cellar's stair up takes the player to the town: the inventory key
        // given in the cellar goes with that change of map.
        SCOPED_TRACE("a step into the stair kept, then the inventory key");
        KeptRig rig;
        ASSERT_TRUE(rig.Begin());
        rig.DrawFrames(false);
        rig.PlaceAt(17, 29, testing_support::kSouth);
        CGameScreen* view = rig.View();
        rig.GiveWhileBusy({kUp});
        rig.Key('I');
        bool inventory = false;
        for (int i = 0; i < 80; ++i) {
            rig.Tick(30);
            inventory = inventory || rig.Current() == rig.Panel();
        }
        ASSERT_NE(view->section, nullptr);
        EXPECT_STREQ(view->section->GetName(), "base_s0202") << "the kept step up the stair ran";
        EXPECT_FALSE(inventory) << "the inventory opened";
    }
}

// The game stands still while its window has no focus, and a command kept during a cast waits through
// that as the cast does: the time away does not use up its three seconds.
TEST(KeptCommandsInPlay, AKeptCommandOutlastsTheTimeTheWindowHadNoFocus) {
    const struct {
        const char* what;
        u32 key;
        std::function<bool(KeptRig&, i32 facing)> done;
    } commands[] = {
        {"a turn", 'E',
         [](KeptRig& rig, i32 facing) {
             const CGameScreen& v = *rig.View();
             return !v.turning && (v.facing - facing + 360) % 180 == 90;
         }},
        {"the inventory key", 'I', [](KeptRig& rig, i32) { return rig.Current() == rig.Panel(); }},
    };
    for (const auto& c : commands) {
        for (const u32 away : {0u, 1000u, 5000u, 60000u}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(away) + " ms away");
            KeptRig rig;
            ASSERT_TRUE(rig.StartInTown());
            rig.Calm();
            rig.DrawFrames(false);
            CPlayer& player = rig.Game()->player;
            const CSpell* heal = rig.Game()->GetWorldLists()->spells.FindById("base_spellcurelightwounds");
            ASSERT_NE(heal, nullptr);
            player.LearnSpell(*heal);
            player.mana = 1000;
            CGameScreen* view = rig.View();
            const i32 facing = view->facing;
            ASSERT_TRUE(rig.CastFromBook(*heal));
            ASSERT_TRUE(view->IsBusy()) << "the cast runs";
            rig.Key(c.key);
            rig.window->SetFocus(false);
            for (u32 t = 0; t < away; t += 30) rig.Tick(30);
            rig.window->SetFocus(true);
            bool done = false;
            for (int i = 0; i < 100 && !done; ++i) {
                rig.Tick(30);
                done = c.done(rig, facing);
            }
            EXPECT_TRUE(done);
            EXPECT_LT(player.mana, 1000u) << "the spell was cast";
        }
    }
}

}  // namespace
