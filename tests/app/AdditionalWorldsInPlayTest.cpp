// The additional-worlds screen as a user reaches it, by the main menu with the mouse, on the small
// additional world that the builder writes: disabled and enabled again before a game, the settings
// and the installed list following at once and after a restart, a new game opening only an enabled
// world, and the list read-only while a game runs. Then the way there as a player takes it: the
// boatman on the town square offers the enabled world, rows the player into the Ember Caves, and the
// boat at the caves' landing brings the player back; a disabled world is not offered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "app/GameViewDialogs.h"
#include "core/Settings.h"
#include "core/WorldEntry.h"
#include "data/ItemBag.h"
#include "data/WorldLists.h"
#include "data/WorldRecords.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "screens/frontend/MainMenuScreen.h"
#include "screens/frontend/WorldsScreen.h"
#include "screens/panels/PanelScreen.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "screens/panels/RealmTravelDialog.h"
#include "tests/app/NewGameRig.h"
#include "tests/app/PlayRig.h"
#include "ui/ActionMenu.h"
#include "ui/ButtonBar.h"
#include "ui/ListBox.h"
#include "ui/ScreenIds.h"
#include "world/GameViewWorld.h"
#include "world/MapObject.h"

namespace {

constexpr u32 kDisable0 = 674, kEnable0 = 691, kBack = 25;

struct WorldsInPlayRig : testing_support::NewGameRig {
    WorldsInPlayRig() { env.withAdditionalWorld = true; }

    // Past the splash to the main menu; a game left running by the run before was saved as it ended,
    // and the menu's offer to load it is declined.
    bool StartAtMenu() {
        if (!StartOnBuiltDatabase()) return false;
        Key(27);
        Tick(30);
        auto* menu = static_cast<CMainMenuScreen*>(Game()->GetScreen(kScreenMainMenu));
        if (Current() != menu) return false;
        if (menu->pendingPrompt == kPromptLoadAutoSave) {
            for (const CTextButton& b : menu->promptBar.buttons)
                if (b.IsShown() && b.commandId == CButtonBar::kNo) Tap(b.x + b.w / 2, b.y + b.h / 2);
            Tick(30);
        }
        return menu->modalChild == nullptr;
    }
    // A tap on the menu's entry with that text.
    bool TapMenuEntry(const char* text) {
        auto* menu = static_cast<CMainMenuScreen*>(Game()->GetScreen(kScreenMainMenu));
        if (Current() != menu) return false;
        const CListBox& list = menu->list;
        for (i32 i = 0; i < list.items.GetCount(); ++i) {
            if (std::string(list.items.GetAt(i)->label.GetText()) != text) continue;
            Tap(list.x + list.w / 2, list.y + (i - list.topRow) * list.rowHeight + list.rowHeight / 2);
            Tick(30);
            return true;
        }
        return false;
    }
    CWorldsScreen* OpenWorlds() {
        if (!TapMenuEntry("Additional worlds")) return nullptr;
        auto* screen = static_cast<CWorldsScreen*>(Game()->GetScreen(kScreenWorlds));
        if (Current() != screen) return nullptr;
        Tick(30);
        return screen;
    }
    void TapElement(u32 element) {
        ASSERT_TRUE(TapLayoutElement(CWorldsScreen::kLayoutGroup, element)) << element;
        Tick(30);
    }
    // What a script in the game view that lists the first expansion's start entries offers, as
    // (id, label): it makes a list and adds "exppack1" to it.
    std::vector<std::pair<std::string, std::string>> StartEntriesOffered() {
        CGameScreen* view = View();
        CScriptContext* context = Game()->GetScriptContext();
        if (!context || context->GetWorld() != &view->scriptWorld) return {{"no script world", ""}};
        context->SetupEvent(kEventUse, nullptr, view->section, nullptr, view->playerX, view->playerY, -1, 1,
                            kRouteGameView);
        ScriptArgs args;
        ScriptResult result;
        args.a[0] = CScriptValue("Where to?");
        context->ExecuteWorldCommand(238, args, result);
        args.a[0] = CScriptValue("exppack1");
        args.a[1] = CScriptValue("exppack1");
        context->ExecuteWorldCommand(170, args, result);
        return view->pendingList.entries;
    }
    const CWorldEntry& Entry() const { return Game()->GetInstalledWorlds()[0]; }
    u32 StoredActive() {
        u32 active = 9;
        EXPECT_TRUE(env.store.ReadDword(kSettingsKey, "WorldID00Active", active));
        return active;
    }
};

bool PenOn(const CWidget& w) { return (w.state & kWidgetPenEnabled) != 0; }

TEST(AdditionalWorldsInPlay, TheBuiltWorldIsDisabledAndEnabledFromTheMenu) {
    WorldsInPlayRig rig;
    ASSERT_TRUE(rig.StartAtMenu());
    CGame& game = *rig.Game();
    ASSERT_EQ(game.GetInstalledWorlds().GetCount(), 1u);
    EXPECT_STREQ(rig.Entry().shortName.GetText(), "embr");
    EXPECT_EQ(rig.Entry().enabled, 1);
    // Found for the first time, it is remembered, and the store holds what the game remembers.
    std::string name;
    EXPECT_TRUE(rig.env.store.ReadString(kSettingsKey, "WorldID00", name));
    EXPECT_EQ(name, "embr");
    EXPECT_EQ(rig.StoredActive(), 1u);

    CWorldsScreen* screen = rig.OpenWorlds();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->editable, 1u);
    EXPECT_EQ(screen->modalChild, nullptr);
    EXPECT_STREQ(screen->rowNames[0].text.GetText(), "The Ember Caves");

    rig.TapElement(kDisable0);
    EXPECT_EQ(rig.Entry().enabled, 0);
    EXPECT_STREQ(game.settings.Worlds[0].Name, "embr");
    EXPECT_EQ(game.settings.Worlds[0].Active, 0);
    EXPECT_EQ(rig.StoredActive(), 0u);
    EXPECT_TRUE(screen->enableButtons[0].IsShown());
    EXPECT_FALSE(screen->disableButtons[0].IsShown());
    rig.TapElement(kBack);
    ASSERT_EQ(rig.Current(), game.GetScreen(kScreenMainMenu));

    // A new game leaves the disabled world closed and offers no start in it.
    ASSERT_TRUE(rig.EnterNewGame());
    EXPECT_EQ(game.worlds->FindWorldByShortName("embr"), nullptr);
    EXPECT_TRUE(rig.StartEntriesOffered().empty());

    // A new run remembers it disabled: the scan finds the file again, the settings keep it off.
    rig.Stop();
    ASSERT_TRUE(rig.StartAtMenu());
    CGame& again = *rig.Game();
    ASSERT_EQ(again.GetInstalledWorlds().GetCount(), 1u);
    EXPECT_EQ(rig.Entry().enabled, 0);
    screen = rig.OpenWorlds();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->enableButtons[0].IsShown());
    rig.TapElement(kEnable0);
    EXPECT_EQ(rig.Entry().enabled, 1);
    EXPECT_EQ(again.settings.Worlds[0].Active, 1);
    EXPECT_EQ(rig.StoredActive(), 1u);
    rig.TapElement(kBack);

    ASSERT_TRUE(rig.EnterNewGame());
    const CWorld* embers = again.worlds->FindWorldByShortName("embr");
    ASSERT_NE(embers, nullptr) << again.worlds->LastError();
    EXPECT_STREQ(embers->title.GetText(), "The Ember Caves");
    using Offer = std::pair<std::string, std::string>;
    EXPECT_EQ(rig.StartEntriesOffered(),
              std::vector<Offer>{Offer("embr_STARTGAME", "The Ember Caves (50\t)")});
}

// A world deleted by its "Del" is forgotten with its file: the settings keep no slot for it, and the
// same world installed again is found as a new one, enabled.
TEST(AdditionalWorldsInPlay, ADeletedWorldIsForgottenAndComesBackEnabled) {
    WorldsInPlayRig rig;
    ASSERT_TRUE(rig.StartAtMenu());
    const std::string file = rig.env.dir.File("VantrelEmber.pdb");
    const std::string kept = rig.env.dir.File("kept.bin");
    std::filesystem::copy_file(file, kept);
    CWorldsScreen* screen = rig.OpenWorlds();
    ASSERT_NE(screen, nullptr);
    rig.TapElement(kDisable0);
    ASSERT_EQ(rig.Entry().enabled, 0);
    const CWidget& del = screen->deleteButtons[0];
    rig.Tap(del.x + del.w / 2, del.y + del.h / 2);
    rig.Tick(30);
    ASSERT_EQ(screen->promptState, CWorldsScreen::kDeletePrompt);
    rig.Command(CButtonBar::kYes);
    ASSERT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(rig.Game()->GetInstalledWorlds().GetCount(), 0u);
    for (const CWorldSetting& slot : rig.Game()->settings.Worlds)
        EXPECT_TRUE(slot.IsFree()) << "a slot still remembers \"" << slot.Name << "\"";
    std::string name = "unread";
    rig.env.store.ReadString(kSettingsKey, "WorldID00", name);
    EXPECT_EQ(name, "");

    std::filesystem::rename(kept, file);
    rig.Stop();
    ASSERT_TRUE(rig.StartAtMenu());
    ASSERT_EQ(rig.Game()->GetInstalledWorlds().GetCount(), 1u);
    EXPECT_EQ(rig.Entry().enabled, 1);
    EXPECT_EQ(rig.StoredActive(), 1u);
}

// During a game the screen says why nothing may change, and its buttons take no taps.
// The screen is left as the other menus are: Enter (the strike key of the default rows), Space and
// Escape go back to the main menu as the back button does.
TEST(AdditionalWorldsInPlay, EnterSpaceAndEscapeLeaveTheScreenAsItsBackButtonDoes) {
    for (const u32 key : {13u, 32u, 27u}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        WorldsInPlayRig rig;
        ASSERT_TRUE(rig.StartAtMenu());
        CWorldsScreen* screen = rig.OpenWorlds();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->modalChild, nullptr);
        rig.Key(key);
        rig.Tick(30);
        EXPECT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenMainMenu));
    }
}

TEST(AdditionalWorldsInPlay, DuringAGameTheListIsReadOnly) {
    WorldsInPlayRig rig;
    ASSERT_TRUE(rig.StartAtMenu());
    ASSERT_TRUE(rig.EnterNewGame());
    CGame& game = *rig.Game();
    rig.Key(27);
    ASSERT_EQ(rig.Current(), game.GetScreen(kScreenMainMenu));
    rig.Tick(30);

    CWorldsScreen* screen = rig.OpenWorlds();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->editable, 0u);
    ASSERT_EQ(screen->modalChild, &screen->promptBar);
    EXPECT_FALSE(PenOn(screen->disableButtons[0]));
    EXPECT_FALSE(PenOn(screen->deleteButtons[0]));
    const CWidget* ok = nullptr;
    for (const CTextButton& b : screen->promptBar.buttons)
        if (b.IsShown()) ok = &b;
    ASSERT_NE(ok, nullptr);
    rig.Tap(ok->x + ok->w / 2, ok->y + ok->h / 2);
    rig.Tick(30);
    EXPECT_EQ(screen->modalChild, nullptr);

    rig.TapElement(kDisable0);
    EXPECT_EQ(rig.Entry().enabled, 1);
    EXPECT_EQ(game.settings.Worlds[0].Active, 1);
    EXPECT_EQ(rig.StoredActive(), 1u);
    EXPECT_TRUE(screen->disableButtons[0].IsShown());
    rig.TapElement(kBack);
    EXPECT_EQ(rig.Current(), game.GetScreen(kScreenMainMenu));
    EXPECT_NE(game.worlds->FindWorldByShortName("embr"), nullptr) << "the open game keeps its worlds";
}

// A new game with the built additional world beside the vale, the player on the town square.
struct VoyageRig : testing_support::PlayRig {
    explicit VoyageRig(bool enabled) {
        env.withAdditionalWorld = true;
        if (!enabled) {
            // Remembered disabled, as the worlds screen leaves it.
            env.store.WriteString(kSettingsKey, "WorldID00", "embr");
            env.store.WriteDword(kSettingsKey, "WorldID00Active", 0);
        }
    }
    // On the cell before the boatman's post, facing it, with the town's people sent away.
    bool StartBeforeTheBoatman() {
        if (!StartNewGame()) return false;
        CWorld* base = Game()->worlds->FindWorldByShortName("base");
        CMapSection* town = base ? base->FindSectionByName("base_s0202") : nullptr;
        if (!town) return false;
        View()->EnterMapAt(base, town, 18, 16, 2);
        Calm();
        return View()->section == town;
    }
    // From the town before the boatman, with that much gold, across to the caves by the boat: whether
    // the player stands in them.
    bool SailToTheCaves(u32 gold) {
        if (!StartBeforeTheBoatman()) return false;
        Game()->player.gold = gold;
        Use();
        SettleView();
        if (!Choose("embr_STARTGAME")) return false;
        CloseMessages();
        Disembark();
        return Where() == "embr embr_cave";
    }
    // The rows of the list the view shows, as (key, label).
    std::vector<std::pair<std::string, std::string>> Offered() const {
        std::vector<std::pair<std::string, std::string>> rows;
        const CListBox& list = View()->objectList;
        for (i32 i = 0; i < list.items.GetCount(); ++i)
            rows.emplace_back(list.items.GetAt(i)->key.GetText(), list.items.GetAt(i)->label.GetText());
        return rows;
    }
    // Taps the row with that key, then "Ok".
    bool Choose(const std::string& key) {
        CListBox& list = View()->objectList;
        for (i32 i = 0; i < list.items.GetCount(); ++i) {
            if (key != list.items.GetAt(i)->key.GetText()) continue;
            Tap(list.x + list.w / 2, list.y + (i - list.topRow) * list.rowHeight + list.rowHeight / 2);
            Tick(30);
            TapWidget(View()->objectMenu.okButton);
            SettleView();
            return true;
        }
        return false;
    }
    // Closes the messages that show, one after another.
    void CloseMessages() {
        for (int i = 0; i < 8 && View()->screenMode == CGameScreen::kModeMessage; ++i) CloseMessage();
    }
    // The voyage's "Ok", and the ticks for the map it enters.
    void Disembark() {
        CRealmTravelDialog& voyage = Game()->GetViewDialogs().voyage;
        TapWidget(voyage.okButton);
        SettleView();
    }
    std::string Where() const {
        const CGameScreen* view = View();
        return std::string(view->world ? view->world->shortName.GetText() : "") + " " +
               (view->section ? view->section->id : "");
    }
};

using Offer = std::pair<std::string, std::string>;

// The boatman's list stands over the 3D view, in each of the view's sizes, as every other box of the
// game view does. It once stood in a fixed corner at the frame's top left, over the view's frame and
// the window's edge.
TEST(AdditionalWorldsInPlay, TheBoatmansListStandsCentredOnThe3DView) {
    for (const u32 size : {0u, 2u}) {
        SCOPED_TRACE("view size " + std::to_string(size));
        VoyageRig rig(true);
        ASSERT_TRUE(rig.StartBeforeTheBoatman());
        CGameScreen* view = rig.View();
        rig.Game()->settings.ViewSize = size;
        view->Resume();
        rig.Tick(30);
        rig.Use();
        rig.SettleView();
        ASSERT_EQ(view->screenMode, CGameScreen::kModeObjectList);
        const CActionMenu& menu = view->objectMenu;
        const i32 vx = static_cast<i32>(view->viewState.viewX), vy = static_cast<i32>(view->viewState.viewY);
        const i32 vw = static_cast<i32>(view->viewState.viewWidth);
        const i32 vh = static_cast<i32>(view->viewState.viewHeight);
        const i32 mx = static_cast<i32>(menu.x), my = static_cast<i32>(menu.y);
        const i32 mw = static_cast<i32>(menu.width), mh = static_cast<i32>(menu.height);
        EXPECT_LE(std::abs((mx + mw / 2) - (vx + vw / 2)), 1)
            << "menu x " << mx << " w " << mw << ", view x " << vx << " w " << vw;
        EXPECT_LE(std::abs((my + mh / 2) - (vy + vh / 2)), 1)
            << "menu y " << my << " h " << mh << ", view y " << vy << " h " << vh;
        EXPECT_GE(mx, vx);
        EXPECT_GE(my, vy);
        EXPECT_LE(mx + mw, vx + vw);
        EXPECT_LE(my + mh, vy + vh);
        // What it holds stands inside it.
        for (const CWidget* part :
             {static_cast<const CWidget*>(menu.list), static_cast<const CWidget*>(&menu.title),
              static_cast<const CWidget*>(&menu.okButton), static_cast<const CWidget*>(&menu.cancelButton)}) {
            ASSERT_NE(part, nullptr);
            EXPECT_GE(static_cast<i32>(part->x), mx);
            EXPECT_GE(static_cast<i32>(part->y), my);
            EXPECT_LE(static_cast<i32>(part->x + part->w), mx + mw);
            EXPECT_LE(static_cast<i32>(part->y + part->h), my + mh);
        }
    }
}

TEST(AdditionalWorldsInPlay, TheBoatmanRowsToTheEnabledCavesAndBack) {
    VoyageRig rig(true);
    ASSERT_TRUE(rig.StartBeforeTheBoatman());
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Game()->player;
    player.gold = 80;

    rig.Use();
    rig.SettleView();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeObjectList);
    EXPECT_EQ(rig.Offered(), (std::vector<Offer>{{"embr_STARTGAME", "The Ember Caves (50\t)"},
                                                 {"stay", "Stay in the vale"}}));
    // Staying ashore costs nothing and goes nowhere.
    ASSERT_TRUE(rig.Choose("stay"));
    rig.CloseMessage();
    EXPECT_EQ(rig.Where(), "base base_s0202");
    EXPECT_EQ(player.gold, 80u);

    rig.Use();
    rig.SettleView();
    ASSERT_TRUE(rig.Choose("embr_STARTGAME"));
    // The player hears what the fare took, then the voyage begins.
    rig.CloseMessages();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeRealmTravel);
    EXPECT_EQ(player.gold, 30u) << "the fare is the price the list shows";
    EXPECT_STREQ(rig.Game()->GetViewDialogs().voyage.GetDestination(), "embr_STARTGAME");
    rig.Disembark();
    ASSERT_EQ(rig.Where(), "embr embr_cave");
    EXPECT_EQ(view->screenMode, CGameScreen::kModeNormal);
    const CPlacement* arrival = rig.Placement("embr_STARTGAME");
    ASSERT_NE(arrival, nullptr);
    i32 x = -1, y = -1;
    ASSERT_TRUE(view->GetPlayerCell(x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(static_cast<i32>(arrival->x), static_cast<i32>(arrival->y)));
    // The caves are a place: their creatures, their chest and their own rock.
    EXPECT_EQ(view->section->monsters.size(), 3u);
    EXPECT_NE(rig.Placement("embr_chest"), nullptr);
    const CWorld* caves = view->world;
    ASSERT_GE(caves->tableF.Count(), 4u);
    for (u32 i = 1; i < caves->tableF.Count(); ++i) EXPECT_NE(caves->tableF.entries[i], nullptr) << i;

    // With too little gold left, the boatman would not row again; the boat home is free.
    rig.Calm();
    rig.PlaceAt(arrival->x, arrival->y, testing_support::kSouth);
    rig.Use();
    rig.SettleView();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeRealmTravel);
    rig.Disembark();
    ASSERT_EQ(rig.Where(), "base base_s0202");
    const CPlacement* home = rig.Placement("base_city1");
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(view->GetPlayerCell(x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(static_cast<i32>(home->x), static_cast<i32>(home->y)));
    EXPECT_EQ(player.gold, 30u);

    rig.PlaceAt(home->x, home->y, testing_support::kSouth);
    rig.Use();
    rig.SettleView();
    ASSERT_TRUE(rig.Choose("embr_STARTGAME"));
    rig.CloseMessage();
    EXPECT_EQ(rig.Where(), "base base_s0202") << "a fare of 50 with 30 gold";
    EXPECT_EQ(player.gold, 30u);
}

// While the boat crosses, the game's own ticks move the water under the ship: the voyage runs on over
// the view, which does nothing else meanwhile.
TEST(AdditionalWorldsInPlay, TheWaterMovesWhileTheBoatCrosses) {
    VoyageRig rig(true);
    ASSERT_TRUE(rig.StartBeforeTheBoatman());
    CGameScreen* view = rig.View();
    rig.Game()->player.gold = 80;
    rig.Use();
    rig.SettleView();
    ASSERT_TRUE(rig.Choose("embr_STARTGAME"));
    rig.CloseMessages();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeRealmTravel);
    const CPictureView& picture = rig.Game()->GetViewDialogs().voyage.view;
    auto shown = [&] {
        return testing_support::Crop(rig.Capture(), picture.x, picture.y, picture.w, picture.h).pixels;
    };
    const std::vector<uint16_t> first = shown();
    int changes = 0;
    for (int tick = 0; tick < 16; ++tick) {
        rig.Tick(30);
        changes += shown() != first ? 1 : 0;
    }
    EXPECT_GT(changes, 0) << "the strip never moves";
    EXPECT_EQ(rig.Where(), "base base_s0202") << "the crossing waits for Ok";
}

// The caves' altar looks like an altar (a picture of its own, not a block of the caves' rock) and
// answers the use key before the sign has told of the errand.
TEST(AdditionalWorldsInPlay, TheAltarLooksLikeOneAndAnswersBeforeTheErrand) {
    VoyageRig rig(true);
    ASSERT_TRUE(rig.SailToTheCaves(80));
    CGameScreen* view = rig.View();
    rig.Calm();
    rig.PlaceAt(17, 10, testing_support::kNorth);
    const CMapCell* cell = view->window.Cell(17, 9);
    ASSERT_NE(cell, nullptr);
    const CMapObject* altar = view->viewWorld->Objects().At(cell->centre);
    ASSERT_NE(altar, nullptr);
    const CTextureSet& textures = rig.Game()->GetTextures();
    EXPECT_NE(altar->PictureId(0), textures.FindPictureIndex("embr_wallrock"));
    EXPECT_EQ(altar->PictureId(0), textures.FindPictureIndex("embr_altarstone"));
    view->events.clear();
    rig.Use();
    EXPECT_NE(rig.LastQueuedText().find("altar"), std::string::npos) << rig.LastQueuedText();
}

TEST(AdditionalWorldsInPlay, ADisabledWorldIsNotOffered) {
    VoyageRig rig(false);
    ASSERT_TRUE(rig.StartBeforeTheBoatman());
    ASSERT_EQ(rig.Game()->GetInstalledWorlds().GetCount(), 1u);
    EXPECT_EQ(rig.Game()->GetInstalledWorlds()[0].enabled, 0);
    rig.Use();
    rig.SettleView();
    ASSERT_EQ(rig.View()->screenMode, CGameScreen::kModeObjectList);
    EXPECT_EQ(rig.Offered(), (std::vector<Offer>{{"stay", "Stay in the vale"}}));
}

// A game saved in the caves loads back into them while the world is installed and enabled; once it is
// disabled, the load puts the player into the vale instead, on a cell that can be stood on.
TEST(AdditionalWorldsInPlay, AGameSavedInTheCavesLoadsThereOrInTheValeWhenTheyAreGone) {
    VoyageRig rig(true);
    ASSERT_TRUE(rig.SailToTheCaves(500));
    CGame& game = *rig.Game();
    rig.Calm();
    rig.PlaceAt(17, 22, testing_support::kNorth);
    ASSERT_EQ(game.saveGames.Save(3), 1) << game.saveGames.LastError();

    // The loaded game is entered as the load screen enters it.
    auto load = [&rig, &game] {
        if (game.saveGames.Load(3, nullptr) != 1) return false;
        rig.View()->entryA = 0;
        game.SwitchScreen(kScreenGame);
        rig.SettleView();
        return rig.Current() == rig.View();
    };
    auto cell = [&rig] {
        i32 x = -1, y = -1;
        rig.View()->GetPlayerCell(x, y);
        return std::pair(x, y);
    };
    ASSERT_TRUE(load()) << game.saveGames.LastError();
    EXPECT_EQ(rig.Where(), "embr embr_cave");
    EXPECT_EQ(cell(), std::pair(17, 22));

    game.GetInstalledWorlds()[0].enabled = 0;
    ASSERT_TRUE(load()) << game.saveGames.LastError();
    EXPECT_EQ(game.worlds->FindWorldByShortName("embr"), nullptr);
    const CGameScreen* view = rig.View();
    ASSERT_NE(view->section, nullptr);
    EXPECT_STREQ(view->world->shortName.GetText(), "base");
    // The fallback's piece of the vale is not in this vale's grid: the loader's own fallback, the
    // world's first map at the same cell, holds the player on open floor.
    const CMapCell* under = view->window.Cell(view->playerX, view->playerY);
    ASSERT_NE(under, nullptr) << rig.Where();
    EXPECT_FALSE(view->window.IsCellCentreBlocking(*under, view->section)) << rig.Where();
}

// What the player changed in the caves outlives a run with them switched off: a game saved there,
// loaded while they are off and saved again (into a slot, or by the window closed), still holds the
// caves as they were left. Switched on again and loaded, the creatures stay dead, the chest keeps
// only what was left in it, the map stays explored, and the altar does not pay a second time.
TEST(AdditionalWorldsInPlay, TheCavesOutliveASaveMadeWhileTheyAreSwitchedOff) {
    struct Case {
        const char* how;
        u32 slot;  // where the run without the caves saves, and the next run loads from
    };
    const Case cases[] = {{"saved into a slot", 4}, {"the window closed", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        VoyageRig rig(true);
        ASSERT_TRUE(rig.SailToTheCaves(80));
        CGame* game = rig.Game();
        // The hall's creatures are gone.
        rig.Calm();
        ASSERT_TRUE(rig.View()->section->monsters.empty());
        // The errand from the sign, ended at the altar: paid once.
        for (const char* thing : {"embr_sign", "embr_altar"}) {
            const CPlacement* p = rig.Placement(thing);
            ASSERT_NE(p, nullptr);
            rig.PlaceAt(p->x, p->y + 1, testing_support::kNorth);
            rig.Use();
            rig.SettleView();
            rig.CloseMessages();
        }
        ASSERT_EQ(game->player.gold, 150u);
        // The chest looked into, everything but the ring taken out.
        rig.PlaceAt(4, 8, testing_support::kNorth);
        rig.Use();
        rig.Tick(30);
        auto* panels = dynamic_cast<CPanelScreen*>(rig.Current());
        ASSERT_NE(panels, nullptr);
        ASSERT_NE(panels->container, nullptr);
        CItemBag& chest = *panels->container;
        for (int i = chest.GetItemCount() - 1; i >= 0; --i) {
            CItemInstance* item = chest.GetItem(i);
            if (std::string(item->type->GetName()) == "base_ring_protection") continue;
            game->player.TakeItem(chest.items.RemoveAt<CItemInstance>(i));
        }
        ASSERT_EQ(chest.GetItemCount(), 1);
        const u8 chestId = chest.id;
        game->SwitchScreen(kScreenBack);
        ASSERT_EQ(rig.Current(), rig.View());
        // A walk down the hall explores it.
        for (i32 y = 28; y >= 20; --y) rig.PlaceAt(17, y, testing_support::kNorth);
        const std::vector<u8> explored = rig.View()->section->explored;
        ASSERT_TRUE(std::any_of(explored.begin(), explored.end(), [](u8 b) { return b != 0; }));
        ASSERT_EQ(game->saveGames.Save(3), 1) << game->saveGames.LastError();
        rig.Stop();

        // A run with the caves off: the load puts the player in the vale, and the game is saved again.
        rig.env.store.WriteDword(kSettingsKey, "WorldID00Active", 0);
        ASSERT_TRUE(rig.StartNewGame());
        game = rig.Game();
        ASSERT_EQ(game->worlds->FindWorldByShortName("embr"), nullptr);
        ASSERT_EQ(game->saveGames.Load(3, nullptr), 1) << game->saveGames.LastError();
        rig.View()->entryA = 0;
        game->SwitchScreen(kScreenGame);
        rig.SettleView();
        ASSERT_EQ(rig.View()->world->shortName.GetText(), std::string("base"));
        if (c.slot != 0) {
            ASSERT_EQ(game->saveGames.Save(c.slot), 1) << game->saveGames.LastError();
            // What the loaded game kept of the caves is its own: a new game started after it saves
            // none of it.
            ASSERT_TRUE(game->NewGame(nullptr));
            ASSERT_EQ(game->saveGames.Save(2), 1) << game->saveGames.LastError();
        }
        rig.Stop();

        // The caves on again: the save made without them loads them as they were left.
        rig.env.store.WriteDword(kSettingsKey, "WorldID00Active", 1);
        ASSERT_TRUE(rig.StartNewGame());
        game = rig.Game();
        ASSERT_EQ(game->saveGames.Load(c.slot, nullptr), 1) << game->saveGames.LastError();
        rig.View()->entryA = 0;
        game->SwitchScreen(kScreenGame);
        rig.SettleView();
        CWorld* caves = game->worlds->FindWorldByShortName("embr");
        ASSERT_NE(caves, nullptr);
        CMapSection* cave = caves->FindSectionByName("embr_cave");
        ASSERT_NE(cave, nullptr);
        EXPECT_TRUE(cave->monsters.empty()) << cave->monsters.size() << " creatures back";
        const CItemBag* kept = cave->bags.FindBagById(chestId);
        ASSERT_NE(kept, nullptr);
        std::vector<std::string> left;
        for (int i = 0; i < kept->GetItemCount(); ++i)
            left.emplace_back(kept->GetItem(i)->type ? kept->GetItem(i)->type->GetName() : "(none)");
        EXPECT_EQ(left, std::vector<std::string>{"base_ring_protection"});
        EXPECT_EQ(cave->explored, explored);
        const CGlobalVar* out = game->worldLists->globals.FindById("embr_embers_out");
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->number, 1);

        // In the caves again, the altar only says the draught stays stopped.
        rig.View()->EnterMapAt(caves, cave, 17, 10, 0);
        rig.SettleView();
        rig.Calm();
        rig.PlaceAt(17, 10, testing_support::kNorth);
        const u32 gold = game->player.gold;
        rig.View()->events.clear();
        rig.Use();
        EXPECT_NE(rig.LastQueuedText().find("stays stopped"), std::string::npos) << rig.LastQueuedText();
        rig.SettleView();
        rig.CloseMessages();
        EXPECT_EQ(game->player.gold, gold);
        if (c.slot != 0) {
            ASSERT_EQ(game->saveGames.Load(2, nullptr), 1) << game->saveGames.LastError();
            CWorld* fresh = game->worlds->FindWorldByShortName("embr");
            ASSERT_NE(fresh, nullptr);
            CMapSection* hall = fresh->FindSectionByName("embr_cave");
            ASSERT_NE(hall, nullptr);
            EXPECT_FALSE(hall->monsters.empty()) << "the new game's caves came from the game before it";
            const CGlobalVar* unlit = game->worldLists->globals.FindById("embr_embers_out");
            ASSERT_NE(unlit, nullptr);
            EXPECT_EQ(unlit->number, 0);
        }
        rig.Stop();
    }
}

}  // namespace

// The voyage lands the player by the keyboard as its OK does: Space, Enter or Escape, each press
// landing the player in the caves and doing nothing more there.
TEST(AdditionalWorldsInPlay, TheVoyageEndsByTheUseKeyOrEscapeAsByItsOk) {
    for (const u32 key : {32u, 13u, 27u}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        VoyageRig rig(true);
        ASSERT_TRUE(rig.StartBeforeTheBoatman());
        rig.Game()->player.gold = 500;
        rig.Use();
        rig.SettleView();
        ASSERT_TRUE(rig.Choose("embr_STARTGAME"));
        rig.CloseMessages();
        CGameScreen* view = rig.View();
        ASSERT_EQ(view->screenMode, CGameScreen::kModeRealmTravel);
        rig.Tick(30);
        rig.Key(key);
        rig.SettleView();
        EXPECT_EQ(rig.Where(), "embr embr_cave");
        EXPECT_EQ(rig.Current(), view) << "the key did nothing more than land the player";
        EXPECT_EQ(view->screenMode, CGameScreen::kModeNormal);
    }
}

// The caves' own errand: the sign at the hall's entrance gives it, the altar at the hall's head ends
// it once, with gold and experience; the altar asked again only says the caves are quiet. What the
// altar says agrees with what it shows.
TEST(AdditionalWorldsInPlay, TheCavesSignGivesTheirQuestAndTheAltarEndsIt) {
    VoyageRig rig(true);
    ASSERT_TRUE(rig.SailToTheCaves(80));
    CPlayer& player = rig.Game()->player;
    rig.Calm();
    auto quest = [&player]() -> const CPlayerQuest* {
        for (const CPlayerQuest& q : player.quests)
            if (q.id == "embr_q_embers") return &q;
        return nullptr;
    };
    // Before the quest the altar gives nothing.
    const CPlacement* altar = rig.Placement("embr_altar");
    ASSERT_NE(altar, nullptr);
    rig.PlaceAt(altar->x, altar->y + 1, testing_support::kNorth);
    rig.Use();
    rig.SettleView();
    rig.CloseMessages();
    EXPECT_EQ(quest(), nullptr);
    EXPECT_EQ(player.gold, 30u);

    const CPlacement* sign = rig.Placement("embr_sign");
    ASSERT_NE(sign, nullptr);
    rig.PlaceAt(sign->x, sign->y + 1, testing_support::kNorth);
    rig.Use();
    rig.SettleView();
    rig.CloseMessages();
    ASSERT_NE(quest(), nullptr) << "the sign hands out the errand";

    const u32 xp = player.xp;
    CGameScreen* view = rig.View();
    const u16 glowing = rig.Game()->GetTextures().FindPictureIndex("embr_altarstone");
    for (int time = 0; time < 2; ++time) {
        rig.PlaceAt(altar->x, altar->y + 1, testing_support::kNorth);
        view->events.clear();
        rig.Use();
        std::string told;
        for (const auto& e : view->events) told += std::string(e->text.GetText()) + "|";
        rig.SettleView();
        rig.CloseMessages();
        // The altar keeps its one picture, embers glowing in the hollow and nothing else to see, so
        // what it tells cannot be a change to see: embers gone out or burnt low, a mark broken.
        const CMapCell* cell = view->window.Cell(altar->x, altar->y);
        ASSERT_NE(cell, nullptr);
        const CMapObject* drawn = view->viewWorld->Objects().At(cell->centre);
        ASSERT_NE(drawn, nullptr);
        ASSERT_EQ(drawn->PictureId(0), glowing);
        for (const char* word : {"dark", "cold", "grey", " low", "broken", "rune"})
            EXPECT_EQ(told.find(word), std::string::npos) << "use " << time + 1 << ": " << told;
        EXPECT_NE(told.find("embers"), std::string::npos) << told;
    }
    ASSERT_NE(quest(), nullptr);
    EXPECT_NE(quest()->state, 0) << "solved";
    EXPECT_EQ(player.gold, 150u) << "paid once";
    EXPECT_EQ(player.xp, xp + 80);
}

// What the caves' sign says reaches the player: its words show when it is used, beside the quest it
// hands out, and the journal says what the errand asks. The sign and the boat look like a signpost and
// a boat, not like blocks of the caves' rock.
TEST(AdditionalWorldsInPlay, TheCavesSignShowsItsWordsAndTheSignAndBoatLookLikeThemselves) {
    VoyageRig rig(true);
    ASSERT_TRUE(rig.SailToTheCaves(80));
    CGameScreen* view = rig.View();
    rig.Calm();

    const CPlacement* sign = rig.Placement("embr_sign");
    ASSERT_NE(sign, nullptr);
    rig.PlaceAt(sign->x, sign->y + 1, testing_support::kNorth);
    view->events.clear();
    rig.Use();
    std::string shown;
    for (const auto& e : view->events) shown += std::string(e->text.GetText()) + "|";
    EXPECT_NE(shown.find("Stop the draught under the altar at the head of the hall."), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("You have a new quest: Embers in the Dark."), std::string::npos) << shown;
    const CQuest* quest = rig.Game()->GetQuests()->FindById("embr_q_embers");
    ASSERT_NE(quest, nullptr);
    ASSERT_NE(quest->description, nullptr);
    EXPECT_NE(std::string(quest->description).find("stop the draught under the altar"), std::string::npos)
        << quest->description;

    const CTextureSet& textures = rig.Game()->GetTextures();
    const u16 rock[] = {textures.FindPictureIndex("embr_wallrock"), textures.FindPictureIndex("embr_floorrock")};
    const struct {
        const char* placement;
        const char* picture;
    } things[] = {{"embr_sign", "embr_signpost"}, {"embr_boat", "embr_boat"}};
    for (const auto& thing : things) {
        SCOPED_TRACE(thing.placement);
        const CPlacement* p = rig.Placement(thing.placement);
        ASSERT_NE(p, nullptr);
        i32 wx = 0, wy = 0;
        ASSERT_TRUE(view->window.SectionToWindowCell(view->section, p->x, p->y, wx, wy));
        const CMapCell* cell = view->window.Cell(wx, wy);
        ASSERT_NE(cell, nullptr);
        const CMapObject* object = view->viewWorld->Objects().At(cell->centre);
        ASSERT_NE(object, nullptr);
        ASSERT_FALSE(object->pictureIds.empty());
        for (u16 id : object->pictureIds) {
            EXPECT_NE(id, rock[0]);
            EXPECT_NE(id, rock[1]);
        }
        EXPECT_NE(textures.FindPictureIndex(thing.picture), 0);
        EXPECT_EQ(object->PictureId(0), textures.FindPictureIndex(thing.picture));
    }
}

// The fare is paid as the voyage is chosen, the crossing made as its picture closes. A game ended
// (its window closed) in between is saved with both or neither: never the fare without the crossing.
// Loaded again, the automatic save holds the player where the voyage would have brought him.
TEST(AdditionalWorldsInPlay, AGameEndedDuringTheVoyageSavesTheCrossingWithItsFare) {
    enum class Moment { kList, kFareBox, kPicture };
    struct Case {
        Moment moment;
        const char* where;
        u32 gold;
    };
    const Case cases[] = {
        {Moment::kList, "base base_s0202", 80},
        {Moment::kFareBox, "embr embr_cave", 30},
        {Moment::kPicture, "embr embr_cave", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "moment " << static_cast<int>(c.moment));
        VoyageRig rig(true);
        ASSERT_TRUE(rig.StartBeforeTheBoatman());
        CGame& game = *rig.Game();
        CGameScreen* view = rig.View();
        game.player.gold = 80;
        rig.Use();
        rig.SettleView();
        ASSERT_EQ(view->screenMode, CGameScreen::kModeObjectList);
        if (c.moment != Moment::kList) {
            ASSERT_TRUE(rig.Choose("embr_STARTGAME"));
            ASSERT_EQ(view->screenMode, CGameScreen::kModeMessage) << "the fare's word";
            if (c.moment == Moment::kPicture) rig.CloseMessages();
        }
        ASSERT_EQ(view->screenMode == CGameScreen::kModeRealmTravel, c.moment == Moment::kPicture);

        rig.window->PushEvent(plat::Event{plat::EventType::Close});
        rig.Drain();
        ASSERT_TRUE(rig.frame->QuitRequested());

        ASSERT_EQ(game.saveGames.Load(0, nullptr), 1) << game.saveGames.LastError();
        view->entryA = 0;
        game.SwitchScreen(kScreenGame);
        rig.SettleView();
        EXPECT_EQ(rig.Where(), c.where);
        EXPECT_EQ(game.player.gold, c.gold);
    }
}

// The boatman rows anyone with the fare, a character fresh from creation too: of every class, it comes
// through the caves' skeleton warrior by its blows alone, nearly always (the hall's rats may give it
// a fever on the way), and with a good part of its health. Each class fights six times, the
// game's dice drawn on a little further before each fight.
TEST(AdditionalWorldsInPlay, ACharacterFreshFromCreationComesThroughTheCavesWarrior) {
    constexpr int kFights = 6;
    int allWins = 0;
    for (i32 klass = 0; klass < 6; ++klass) {
        SCOPED_TRACE("class " + std::to_string(klass));
        int wins = 0, hpLeft = 0, maxHp = 0;
        for (int fight = 0; fight < kFights; ++fight) {
            testing_support::PlayRig rig;
            rig.env.withAdditionalWorld = true;
            ASSERT_TRUE(rig.StartThroughCreation(false, klass));
            CWorld* embers = rig.Game()->worlds->FindWorldByShortName("embr");
            ASSERT_NE(embers, nullptr);
            CMapSection* cave = embers->FindSectionByName("embr_cave");
            ASSERT_NE(cave, nullptr);
            auto warrior = [cave]() -> const CMonster* {
                for (const CMonster& m : cave->monsters)
                    if (m.Type() && std::string(m.Type()->GetName()) == "base_skeleton_cavewarrior")
                        return &m;
                return nullptr;
            };
            ASSERT_NE(warrior(), nullptr);
            // Before it, facing it, where it stands in the hall.
            const i32 x = warrior()->x, y = warrior()->y + 1;
            CGameScreen* view = rig.View();
            view->EnterMapAt(embers, cave, x, y, 0);
            rig.SettleView();
            rig.PlaceAt(x, y, testing_support::kNorth);
            for (int i = 0; i < fight * 13; ++i) rig.Game()->GetRandom()->Next(97);
            CPlayer& player = rig.Game()->player;
            maxHp = player.GetMaxHp();
            for (int tick = 0; tick < 20000 && warrior() && rig.Current() == view; ++tick) {
                rig.Tick(30);
                if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
                if (rig.Current() == view && !view->IsBusy()) rig.Key(13);
            }
            if (rig.Current() == view && !warrior()) {
                ++wins;
                hpLeft += player.hp;
            }
        }
        allWins += wins;
        EXPECT_GE(wins, kFights - 2);
        if (wins > 0) {
            EXPECT_GE(hpLeft / wins, maxHp / 2) << "the mean hit points left of " << maxHp;
        }
    }
    EXPECT_GE(allWins, 6 * kFights - 4);
}
