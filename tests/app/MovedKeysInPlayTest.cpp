// Keys the settings' rows moved onto Enter, Space, the arrows, Tab, Shift or Ctrl act in play as the
// rows say, while the menus, boxes, the spell book, the shop and the name entry still take those keys
// as they always do: a player who casts with Enter still confirms the menu with it, and one who uses
// with Shift still types a capital with it and answers no box with it. Ctrl with Left or Right still
// steps aside, whatever row Ctrl holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Game.h"
#include "platform/Window.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/frontend/TextEntryDialog.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/ShopScreen.h"
#include "tests/app/PanelPlayRig.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"
#include "world/MapObject.h"

namespace {

using testing_support::PanelPlayRig;

constexpr u32 kEnter = 13, kSpace = 32, kEscape = 27, kTab = 9, kLeft = 37, kRight = 39, kDown = 40;
// The rows' words: w, s, q, e, then Use, Spell, Hit, strafe left and right.
constexpr u32 kW = 119, kS = 115, kQ = 113, kE = 101, kA = 97, kD = 100, kC = 99, kLeftShift = 160,
              kLeftCtrl = 162;

struct Case {
    const char* what;
    u32 keys[9];
    // Plays the case from a new game in the town; false when it could not be set up.
    std::function<bool(PanelPlayRig&)> play;
};

bool InBook(PanelPlayRig& rig) { return rig.View()->screenMode == CGameScreen::kModeSpellBook; }

// The book opened by its key, then Enter: it closes, whatever row took Enter.
bool EnterClosesTheBook(PanelPlayRig& rig) {
    rig.Key('C');
    rig.Tick(30);
    if (!InBook(rig)) return false;
    rig.Key(kEnter);
    rig.Tick(30);
    EXPECT_FALSE(InBook(rig)) << "Enter closes the book";
    return true;
}

// A plain message box, then the menu's "Settings" entry: `key` (which a row took for use) answers
// neither; Enter closes the box. False when the case could not be set up.
bool AnswersNoBoxAndChoosesNothing(PanelPlayRig& rig, u32 key) {
    CGameScreen* view = rig.View();
    view->PostMessageEvent("A plain message.", 1, nullptr);
    rig.Tick(30);
    rig.Tick(30);
    if (view->screenMode != CGameScreen::kModeMessage) return false;
    rig.Key(key);
    rig.Tick(30);
    EXPECT_EQ(view->screenMode, CGameScreen::kModeMessage) << "the key answered the box";
    rig.Tick(1000);  // Enter, a strike key here, answers a message after its first second
    rig.Key(kEnter);
    rig.Tick(30);
    rig.Key(kEscape);
    if (rig.Current() != rig.Game()->GetScreen(kScreenMainMenu)) return false;
    rig.Tick(30);
    for (int i = 0; i < 5; ++i) rig.Key(kDown);
    rig.Key(key);
    rig.Tick(30);
    EXPECT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenMainMenu)) << "the key chose in the menu";
    return true;
}

// A key goes down or comes up as the keyboard reports it, and the timer runs on for `ms` after.
void KeyDown(PanelPlayRig& rig, u32 key, u32 ms) {
    rig.window->SetKeyDown(key, true);
    rig.window->PushKeyDown(key);
    rig.Drain();
    rig.RunTimer(ms);
}
void KeyUp(PanelPlayRig& rig, u32 key, u32 ms) {
    rig.window->SetKeyDown(key, false);
    rig.window->PushEvent(plat::Event{plat::EventType::KeyUp, 0, 0, false, key, false});
    rig.Drain();
    rig.RunTimer(ms);
}

}  // namespace

TEST(MovedKeysInPlay, EnterSpaceTheArrowsAndShiftKeepTheirMeaningOutsidePlay) {
    const Case cases[] = {
        {"the spell book on Enter",
         {kW, kS, kQ, kE, kSpace, kEnter, kEnter, kA, kD},
         [](PanelPlayRig& rig) {
             rig.Key(kEnter);
             rig.Tick(30);
             EXPECT_TRUE(InBook(rig)) << "Enter opens the book in play, as its row says";
             rig.Key(kEnter);
             rig.Tick(30);
             EXPECT_FALSE(InBook(rig)) << "Enter closes the book";
             // The menu: "Settings", the fifth entry in a game, chosen with the arrows and Enter.
             rig.Key(kEscape);
             if (rig.Current() != rig.Game()->GetScreen(kScreenMainMenu)) return false;
             rig.Tick(30);
             for (int i = 0; i < 5; ++i) rig.Key(kDown);
             rig.Key(kEnter);
             rig.Tick(30);
             EXPECT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenSettings)) << "Enter confirms the menu";
             return true;
         }},
        {"the spell book on Enter, at death",
         {kW, kS, kQ, kE, kSpace, kEnter, kEnter, kA, kD},
         [](PanelPlayRig& rig) {
             rig.Game()->player.hp = 0;
             rig.Tick(30);
             if (rig.Current() != rig.Game()->GetScreen(kScreenDeath)) return false;
             for (int i = 0; i < 34; ++i) rig.Tick(30);  // the screen read a second
             rig.Key(kEnter);
             rig.Tick(30);
             EXPECT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenMainMenu))
                 << "Enter leaves the death screen";
             return true;
         }},
        {"use on Enter, the blow on Space", {kW, kS, kQ, kE, kEnter, kC, kSpace, kA, kD}, EnterClosesTheBook},
        {"use on Space, no blow", {kW, kS, kQ, kE, kSpace, kC, 0, kA, kD}, EnterClosesTheBook},
        {"the side steps on the arrows",
         {kW, kS, kQ, kE, kSpace, kC, kEnter, kLeft, kRight},
         [](PanelPlayRig& rig) {
             CGameScreen* view = rig.View();
             const i32 facing = view->facing, x = view->playerX, y = view->playerY;
             // Facing south beside the inn, the player steps east, away from its wall.
             rig.Key(kLeft);
             rig.SettleView();
             EXPECT_EQ(view->facing, facing) << "the left arrow steps aside in play, as its row says";
             EXPECT_EQ(view->playerX, x + 1);
             EXPECT_EQ(view->playerY, y);
             auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Hesper"));
             if (!services || !rig.TapService(*services, kServicesBuySell)) return false;
             rig.Tick(30);
             auto* shop = dynamic_cast<CShopScreen*>(rig.Current());
             if (!shop || shop->trade.GetEntries().size() < 2) return false;
             const int selected = shop->trade.GetSelection();
             rig.Key(kRight);
             rig.Tick(30);
             EXPECT_NE(shop->trade.GetSelection(), selected) << "the right arrow moves the shop's selection";
             return true;
         }},
        {"use on Shift",
         {kW, kS, kQ, kE, kLeftShift, kC, kEnter, kA, kD},
         [](PanelPlayRig& rig) { return AnswersNoBoxAndChoosesNothing(rig, plat::vk::Shift); }},
        // Tab means nothing to a menu or a box, so it keeps meaning nothing there once a row has it.
        {"use on Tab",
         {kW, kS, kQ, kE, kTab, kC, kEnter, kA, kD},
         [](PanelPlayRig& rig) { return AnswersNoBoxAndChoosesNothing(rig, kTab); }},
        {"the spell book on Tab",
         {kW, kS, kQ, kE, kSpace, kTab, kEnter, kA, kD},
         [](PanelPlayRig& rig) {
             rig.Key(kTab);
             rig.Tick(30);
             EXPECT_TRUE(InBook(rig)) << "Tab opens the book in play, as its row says";
             return InBook(rig);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelPlayRig rig;
        ASSERT_TRUE(rig.StartInTown());
        ASSERT_EQ(rig.Game()->GetLayoutMode(), 15u);
        std::copy(std::begin(c.keys), std::end(c.keys), rig.Game()->settings.Key);
        EXPECT_TRUE(c.play(rig)) << "the case could not be played";
    }
}

// Shift on the use row: in the name entry it is still the key of a capital, and it confirms nothing.
TEST(MovedKeysInPlay, ShiftOnTheUseRowStillTypesACapitalInTheName) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartOnBuiltDatabase());
    rig.Game()->settings.Key[4] = kLeftShift;
    CCreatePlayerScreen* creation = rig.WalkToCreation();
    ASSERT_NE(creation, nullptr);
    ASSERT_TRUE(rig.TapLayoutElement(CCreatePlayerScreen::kLayoutGroup, CCreatePlayerScreen::kRename));
    CTextEntryDialog& entry = creation->textDialog;
    ASSERT_EQ(creation->modalChild, &entry);
    for (int i = 0; i < 6; ++i) rig.Key(plat::vk::Back);
    rig.Key('I');
    rig.window->SetKeyDown(plat::vk::Shift, true);
    rig.Key(plat::vk::Shift);
    rig.Key('K');
    rig.window->SetKeyDown(plat::vk::Shift, false);
    EXPECT_EQ(creation->modalChild, &entry) << "Shift confirmed the name";
    EXPECT_STREQ(entry.GetText(), "IK");
}

// The rows store letters in lower case, and the keyboard reports a letter as its capital; the
// lower-case codes are other keys' (the number pad's, F1..F11). Those keys hold no row and do
// nothing in play, whichever rows hold the letters: F8 is no step forward, nor the number pad's 3 a
// spell.
TEST(MovedKeysInPlay, FunctionAndNumberPadKeysHoldNoRowAndDoNothingInPlay) {
    const struct {
        const char* what;
        u32 keys[9];
    } rows[] = {
        {"the first-run rows", {kW, kS, kQ, kE, kSpace, kC, kEnter, kA, kD}},
        {"turns on a and d, side-steps on q and e", {kW, kS, kA, kD, kSpace, kS, kEnter, kQ, kE}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        PanelPlayRig rig;
        ASSERT_TRUE(rig.StartInTown());
        ASSERT_EQ(rig.Game()->GetLayoutMode(), 15u);
        std::copy(std::begin(r.keys), std::end(r.keys), rig.Game()->settings.Key);
        CGameScreen* view = rig.View();
        for (u32 key = plat::vk::Numpad0; key <= plat::vk::F1 + 11; ++key) {
            const i32 facing = view->facing, x = view->playerX, y = view->playerY;
            const u16 mana = rig.Game()->player.mana;
            rig.Key(key);
            rig.Tick(30);
            for (int i = 0; i < 30 && view->IsBusy(); ++i) rig.Tick(30);
            EXPECT_EQ(rig.Current(), view) << "key " << key;
            EXPECT_EQ(view->screenMode, CGameScreen::kModeNormal) << "key " << key;
            EXPECT_EQ(view->facing, facing) << "key " << key;
            EXPECT_EQ(view->playerX, x) << "key " << key;
            EXPECT_EQ(view->playerY, y) << "key " << key;
            EXPECT_EQ(rig.Game()->player.mana, mana) << "key " << key;
            if (rig.Current() != view || view->screenMode != CGameScreen::kModeNormal) break;
        }
    }
}

// Ctrl on the use, spell or strike row: Ctrl held with Left steps aside, and the step is all the use
// and spell rows do (the door in front stays shut, the book stays closed); the strike row strikes on
// while Ctrl is held. Ctrl pressed and let go alone does what its row says, once.
TEST(MovedKeysInPlay, CtrlOnARowStillStepsAsideWithLeftAndActsAlone) {
    const struct {
        const char* what;
        int row;
        bool strikes;  // the row strikes while Ctrl is held, a minute a blow
    } rows[] = {
        {"use on Ctrl", 4, false}, {"the spell book on Ctrl", 5, false}, {"the blow on Ctrl", 6, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        for (const bool withLeft : {true, false}) {
            SCOPED_TRACE(withLeft ? "Ctrl+Left" : "Ctrl alone");
            PanelPlayRig rig;
            ASSERT_TRUE(rig.Start());
            ASSERT_EQ(rig.Game()->GetLayoutMode(), 15u);
            u32 keys[9] = {kW, kS, kQ, kE, kLeftShift, kC, kTab, kA, kD};
            keys[r.row] = kLeftCtrl;
            std::copy(std::begin(keys), std::end(keys), rig.Game()->settings.Key);
            // Before the cellar's shut door, facing it, the hall open on the left.
            CPlacement* door = rig.Placement("base_cellardoor");
            ASSERT_NE(door, nullptr);
            ASSERT_NE(door->flags & mapobject::kClosed, 0);
            rig.PlaceAt(door->x, door->y + 1, testing_support::kNorth);
            CGameScreen* view = rig.View();
            const i32 x = view->playerX, y = view->playerY;
            const u32 minutes = view->gameClock.Minutes();

            KeyDown(rig, plat::vk::Control, 90);
            if (withLeft) {
                KeyDown(rig, kLeft, 90);
                KeyUp(rig, kLeft, 90);
            }
            KeyUp(rig, plat::vk::Control, 0);
            rig.SettleView();
            rig.RunTimer(1500);

            const bool opened = (door->flags & (mapobject::kOpening | mapobject::kClosed)) == 0;
            EXPECT_EQ(view->facing, testing_support::kNorth);
            EXPECT_EQ(view->playerX, withLeft ? x - 1 : x) << "Ctrl+Left steps aside";
            EXPECT_EQ(view->playerY, y);
            EXPECT_EQ(view->screenMode == CGameScreen::kModeSpellBook, !withLeft && r.row == 5)
                << "mode " << view->screenMode;
            EXPECT_EQ(opened, !withLeft && r.row == 4) << "flags " << +door->flags;
            const u32 spent = view->gameClock.Minutes() - minutes;
            if (r.strikes)
                EXPECT_GE(spent, withLeft ? 2u : 1u) << "a step and a blow each cost a minute";
            else
                EXPECT_EQ(spent, withLeft ? 1u : 0u) << "the step alone costs a minute";
        }
    }
}

// A row on Ctrl that acts on Ctrl's release acts for what its press was for: a tap given while Ctrl is
// held makes Ctrl part of the tap, as a key does (the door the tap opened is not closed again by the
// release), and a map the player walked into while Ctrl was held is not where the press was given
// (the book does not open in the town for a press in the cellar).
TEST(MovedKeysInPlay, CtrlsReleaseActsOnlyForThePlaceAndTheKeysOfItsPress) {
    const struct {
        const char* what;
        int row;
        std::function<void(PanelPlayRig&)> whileHeld;
        bool opened;  // the cellar's door stands open after
    } cases[] = {
        {"a tap on the door with the use row on Ctrl", 4,
         [](PanelPlayRig& rig) {
             const CWidget& area = rig.View()->viewWidget;
             rig.Tap(area.x + area.w / 2, area.y + area.h / 2);
             rig.RunTimer(1500);  // the door swung open: a use would shut it again
         },
         true},
        {"down the cellar stairs with the spell row on Ctrl", 5,
         [](PanelPlayRig& rig) {
             // The forward key held before Ctrl came down walks on onto the stairs and up to the town.
             CGameScreen* view = rig.View();
             const CMapSection* cellar = view->section;
             for (int i = 0; i < 100 && view->section == cellar; ++i) rig.RunTimer(30);
             EXPECT_NE(view->section, cellar) << "the stairs took the player up";
             KeyUp(rig, 'W', 90);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PanelPlayRig rig;
        ASSERT_TRUE(rig.Start());
        u32 keys[9] = {kW, kS, kQ, kE, kSpace, kC, kLeftShift, kA, kD};
        keys[c.row] = kLeftCtrl;
        std::copy(std::begin(keys), std::end(keys), rig.Game()->settings.Key);
        CPlacement* door = rig.Placement("base_cellardoor");
        CPlacement* stairs = rig.Placement("base_cellarstairs");
        ASSERT_NE(door, nullptr);
        ASSERT_NE(stairs, nullptr);
        if (c.row == 4) {
            rig.PlaceAt(door->x, door->y + 1, testing_support::kNorth);
        } else {
            rig.PlaceAt(stairs->x, stairs->y - 2, testing_support::kSouth);
            KeyDown(rig, 'W', 30);
        }
        KeyDown(rig, plat::vk::Control, 90);
        c.whileHeld(rig);
        KeyUp(rig, plat::vk::Control, 0);
        rig.SettleView();
        rig.RunTimer(1500);
        CGameScreen* view = rig.View();
        EXPECT_NE(view->screenMode, CGameScreen::kModeSpellBook);
        EXPECT_EQ((door->flags & (mapobject::kOpening | mapobject::kClosed)) == 0, c.opened)
            << "flags " << +door->flags;
    }
}

// A row on Ctrl and the keyboard's focus: the window tells a focus's loss before the release of the
// keys held then, which the system lets up, and the keys still held when it comes back go down again.
// A release without the focus uses nothing, and a press begun before the focus went and let go after
// it came back uses the door in front once.
TEST(MovedKeysInPlay, CtrlLetUpAsTheFocusGoesUsesNothing) {
    for (const bool heldThrough : {true, false}) {
        SCOPED_TRACE(heldThrough ? "let go after the focus came back" : "let go while the focus was away");
        PanelPlayRig rig;
        ASSERT_TRUE(rig.Start());
        u32 keys[9] = {kW, kS, kQ, kE, kLeftCtrl, kC, kLeftShift, kA, kD};
        std::copy(std::begin(keys), std::end(keys), rig.Game()->settings.Key);
        CPlacement* door = rig.Placement("base_cellardoor");
        ASSERT_NE(door, nullptr);
        rig.PlaceAt(door->x, door->y + 1, testing_support::kNorth);

        KeyDown(rig, plat::vk::Control, 90);
        rig.window->SetFocus(false);
        KeyUp(rig, plat::vk::Control, 300);
        rig.window->SetFocus(true);
        if (heldThrough) {
            // Down again as the focus comes back, and let go once the door would have swung open.
            KeyDown(rig, plat::vk::Control, 1500);
            KeyUp(rig, plat::vk::Control, 0);
        }
        rig.SettleView();
        rig.RunTimer(1500);
        EXPECT_EQ((door->flags & (mapobject::kOpening | mapobject::kClosed)) == 0, heldThrough)
            << "flags " << +door->flags;
    }
}
