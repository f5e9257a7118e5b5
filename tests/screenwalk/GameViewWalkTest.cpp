// The game view and every dialog and message box it opens, reached as a player reaches them: the steal
// prompt, a level's message, the spell book on each of its pages before and after spells are learnt,
// the potion list, the world map, mark and recall, the enchanting and recharging spells' item
// selection, the rest prompt and the night's rest, the boatman's list, his fare and the voyage, the
// ladder's prompt, the door prompt and the lock-picking dialog, a scene, and at last the death screen.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "app/GameViewDialogs.h"
#include "data/MapSection.h"
#include "data/Spells.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "screens/npc/CraftRules.h"
#include "screens/npc/EnchantSelectDialog.h"
#include "screens/npc/LockPickDialog.h"
#include "screens/npc/PotionDialog.h"
#include "screens/npc/RestDialog.h"
#include "screens/frontend/DeathScreen.h"
#include "screens/panels/MarkRecallDialog.h"
#include "screens/panels/PanelScreen.h"
#include "screens/panels/RealmTravelDialog.h"
#include "screens/panels/SpellBookDialog.h"
#include "script/ScriptContext.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/ActionMenu.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "ui/WorldMapDialog.h"
#include "world/GameScreen.h"

namespace {

using screenwalk::ScreenWalk;
using testing_support::kHudGroup;

// "Pick" on the door prompt, and the lock-picking dialog it opens (null when none opens).
CLockPickDialog* PickAtThePrompt(ScreenWalk& walk) {
    walk.TapWidget(walk.View()->messageBar.buttons[9]);
    walk.Tick(30);
    return dynamic_cast<CLockPickDialog*>(walk.View()->modalChild);
}

struct GameViewWalk : ScreenWalk {
    // The builder's additional world beside the vale, for the boatman to row to.
    GameViewWalk() : ScreenWalk("game view") { env.withAdditionalWorld = true; }
    // Ticks until the view shows a dialog or a prompt (its events are dispatched one per tick).
    void UntilShown() {
        for (int i = 0; i < 60 && View()->modalChild == nullptr; ++i) Tick(30);
        Tick(30);
    }
};

TEST(ScreenWalk, GameView) {
    GameViewWalk walk;
    ASSERT_TRUE(walk.StartInTown());
    CGameScreen* view = walk.View();
    CPlayer& player = walk.Player();
    // The steal prompt behind a townsman's back (the card player's, at the inn), answered No.
    ASSERT_TRUE(view->ChangeMap("base_inn_arrive", 0));
    walk.SettleView();
    walk.PlaceAt(9, 12, testing_support::kNorth);
    walk.Dialog(
        "game view: the steal prompt", [&] { walk.Use(); walk.SettleView(); },
        [&] { walk.Answer(CButtonBar::kNo); });
    ASSERT_TRUE(view->ChangeMap("base_inn_front", 0));
    walk.SettleView();

    walk.Calm();
    walk.Look("game view in the town");

    // A level gained: its message box over the view.
    walk.Dialog(
        "game view: a level's message",
        [&] {
            player.AddXp(static_cast<i32>(player.GetXpForNextLevel() - player.xp), true);
            walk.UntilShown();
        },
        [&] {
            for (int i = 0; i < 6 && view->modalChild; ++i) walk.Answer(CButtonBar::kOk);
        });

    // The spell book, every page, first with what a new character knows, then with a spell of every
    // school, a scroll and a wand.
    CSpellBookDialog& book = walk.Game()->GetViewDialogs().spellBook;
    auto pages = [&](const std::string& when) {
        for (int page = 0; page < CSpellBookDialog::kPageCount; ++page) {
            if (!book.tabs[page].IsShown()) continue;
            walk.TapWidget(book.tabs[page]);
            walk.Look("spell book, " + when + ": page " + std::to_string(page + 1));
        }
    };
    walk.Dialog(
        "game view: the spell book", [&] { walk.Key('C'); }, [&] { walk.TapWidget(book.closeButton); },
        [&] { pages("a new character's"); });
    for (const char* spell : {"base_spellcurelightwounds", "base_spellstoneskin", "base_spellburninghand",
                              "base_spellcurse", "base_spelldrainhealth", "base_spellfeather",
                              "base_spellmark", "base_spellrecall"})
        player.LearnSpell(spell, false);
    walk.Give("base_scrdisarm");
    walk.Give("base_wand_sparks");
    walk.Dialog(
        "game view: the spell book with spells", [&] { walk.Key('C'); },
        [&] { walk.TapWidget(book.closeButton); }, [&] { pages("spells learnt"); });

    // The potion list.
    walk.Give("base_phealmedium", 2);
    walk.Give("base_phealsmall");
    walk.Dialog(
        "game view: the potion list", [&] { walk.TapElement(kHudGroup, testing_support::kPotionButton); },
        [&] { walk.TapWidget(dynamic_cast<CPotionDialog&>(*view->modalChild).cancelButton); });

    // The world map.
    walk.Dialog(
        "game view: the world map", [&] { walk.TapElement(kHudGroup, 535); },
        [&] { walk.TapWidget(dynamic_cast<CWorldMapDialog&>(*view->modalChild).closeButton); });

    // Mark, then recall, as their spells open them.
    walk.Dialog(
        "game view: mark", [&] { view->PostSpellEvent(14, 0); walk.UntilShown(); },
        [&] { walk.TapWidget(dynamic_cast<CMarkRecallDialog&>(*view->modalChild).cancelButton); });
    view->PostSpellEvent(14, 0);
    walk.UntilShown();
    walk.TapWidget(dynamic_cast<CMarkRecallDialog&>(*view->modalChild).okButton);
    walk.SettleView();
    for (int i = 0; i < 6 && view->modalChild; ++i) walk.Answer(CButtonBar::kOk);
    walk.Dialog(
        "game view: recall", [&] { view->PostSpellEvent(15, 0); walk.UntilShown(); },
        [&] { walk.TapWidget(dynamic_cast<CMarkRecallDialog&>(*view->modalChild).cancelButton); });

    // The enchanting spell's item selection, and the recharging spell's on a spent wand.
    walk.Give("base_weap_longsword");
    walk.Dialog(
        "game view: the enchanting spell's selection", [&] { view->PostSpellEvent(18, 30); walk.UntilShown(); },
        [&] { walk.TapWidget(dynamic_cast<CEnchantSelectDialog&>(*view->modalChild).closeButton); });
    walk.Dialog(
        "game view: the recharging spell's selection", [&] { view->PostSpellEvent(17, 30); walk.UntilShown(); },
        [&] { walk.TapWidget(dynamic_cast<CEnchantSelectDialog&>(*view->modalChild).closeButton); });

    // The rest prompt answered No, then Yes with a meal: the night's rest to its end.
    walk.Give("base_food_bread");
    walk.Give("base_drink_water");
    walk.Dialog(
        "game view: the rest prompt", [&] { walk.TapElement(kHudGroup, 547); walk.Tick(30); },
        [&] { walk.Answer(CButtonBar::kNo); });
    walk.TapElement(kHudGroup, 547);
    walk.Tick(30);
    walk.Answer(CButtonBar::kYes);
    auto* rest = dynamic_cast<CRestDialog*>(view->modalChild);
    ASSERT_NE(rest, nullptr);
    walk.Look("rest: the first hour");
    for (int hour = 1; hour < 8; ++hour) walk.Tick(1001);
    walk.Look("rest: woken");
    walk.TapWidget(rest->closeButton);
    walk.SettleView();

    // The boatman on the town square: his script's list of shores, answered with Cancel, then the
    // additional world chosen and the voyage there.
    player.gold += 100;
    ASSERT_TRUE(walk.InMap("base_s0202", 18, 16, testing_support::kSouth));
    walk.Dialog(
        "game view: the boatman's list", [&] { walk.Use(); walk.UntilShown(); },
        [&] { walk.TapWidget(view->objectMenu.cancelButton); walk.CloseMessages(); });
    walk.Use();
    walk.UntilShown();
    CListBox& shores = view->objectList;
    for (i32 row = 0; row < shores.GetCount(); ++row)
        if (std::string(shores.GetItem(row)->key.GetText()) != "stay") {
            walk.Tap(shores.x + shores.w / 2, shores.y + (row - shores.topRow) * shores.rowHeight + shores.rowHeight / 2);
            walk.Tick(30);
            break;
        }
    walk.TapWidget(view->objectMenu.okButton);
    walk.UntilShown();
    walk.Look("game view: the fare's message");
    walk.CloseMessages();
    auto* voyage = dynamic_cast<CRealmTravelDialog*>(view->modalChild);
    ASSERT_NE(voyage, nullptr);
    walk.Look("game view: the voyage");
    walk.TapWidget(voyage->okButton);
    walk.SettleView();
    walk.Calm();
    walk.Look("game view in the additional world");
    // The boat home.
    const CPlacement* arrival = walk.Placement("embr_STARTGAME");
    ASSERT_NE(arrival, nullptr);
    walk.PlaceAt(arrival->x, arrival->y, testing_support::kSouth);
    walk.Use();
    walk.UntilShown();
    ASSERT_EQ(view->modalChild, voyage);
    walk.TapWidget(voyage->okButton);
    walk.SettleView();

    // The cellar's ladder asks first.
    ASSERT_TRUE(walk.InMap("base_cellar", 3, 32, testing_support::kWest));
    walk.Dialog(
        "game view: the ladder's prompt", [&] { walk.Key(38); walk.SettleView(); },
        [&] { walk.Answer(CButtonBar::kNo); });

    // The crypt's door without a key: its prompt, then Pick and the lock-picking dialog.
    CItemInstance* pick = walk.Give("base_key_lockpickbeginner");
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(walk.InMap("base_crypt", 17, 27, testing_support::kNorth));
    walk.Dialog(
        "game view: the door prompt", [&] { walk.Use(); walk.SettleView(); },
        [&] { walk.Answer(CButtonBar::kCancel); });
    walk.Use();
    walk.SettleView();
    auto* picking = PickAtThePrompt(walk);
    ASSERT_NE(picking, nullptr);
    walk.Look("game view: picking the lock");
    walk.TapWidget(picking->closeButton);
    walk.SettleView();
    // The pick worn past use: the door still asks, and the dialog has no pick to show in its slot.
    pick->count = 0;
    walk.Use();
    walk.SettleView();
    // Each door prompt opens a dialog of its own; the first one is gone.
    picking = PickAtThePrompt(walk);
    ASSERT_NE(picking, nullptr);
    ASSERT_EQ(picking->PickCount(), 0);
    walk.Look("game view: picking the lock without a usable pick");
    walk.TapWidget(picking->closeButton);
    walk.SettleView();

    // A scene played over the view.
    view->PostPlaySceneEvent("bres_intro");
    ASSERT_TRUE(walk.TickUntilScreen(kScreenPages, 3000));
    walk.Look("a scene over the game");
    for (int i = 0; i < 10 && walk.Current() != view; ++i) {
        walk.Key(32);
        walk.Tick(30);
    }
    ASSERT_EQ(walk.Current(), view);

    // The player dies: the death screen, and its OK leads to the main menu.
    player.hp = 0;
    ASSERT_TRUE(walk.TickUntilScreen(kScreenDeath, 3000));
    walk.Look("the death screen");
    walk.TapWidget(static_cast<CDeathScreen*>(walk.Current())->okButton);
    ASSERT_TRUE(walk.TickUntilScreen(kScreenMainMenu, 300));

    walk.Finish();
}

// The world map as a player reads it: the town's own map, then the vale's grid with a piece of it
// tapped and named, and the town's map again.
TEST(ScreenWalk, WorldMap) {
    ScreenWalk walk("world map");
    ASSERT_TRUE(walk.StartInTown());
    CGameScreen* view = walk.View();
    walk.TapElement(kHudGroup, 535);
    auto* map = dynamic_cast<CWorldMapDialog*>(view->modalChild);
    ASSERT_NE(map, nullptr);
    walk.Tick(30);
    walk.Look("world map: the town");
    walk.TapWidget(map->worldButton);
    ASSERT_TRUE(map->worldGrid.IsShown());
    walk.Look("world map: the vale's grid");
    // A piece of the grid (21 pixels a side), tapped: the town's, then the one south-east of it.
    const CWorldGrid& grid = map->worldGrid;
    for (const auto& [column, row] : {std::pair{1, 1}, std::pair{2, 2}}) {
        walk.Tick(30);
        walk.Tap(grid.x + grid.offsetX + column * 21 + 10, grid.y + grid.offsetY + row * 21 + 10);
        walk.Tick(30);
        walk.Look("world map: the grid's piece " + std::to_string(column) + "," + std::to_string(row) + " chosen");
    }
    EXPECT_STRNE(map->selection.text.GetText(), "") << "the piece chosen is named";
    walk.TapWidget(map->mapButton);
    walk.Look("world map: back to the town");
    walk.TapWidget(map->closeButton);
    walk.SettleView();
    EXPECT_EQ(view->modalChild, nullptr);
    walk.Finish();
}

// The crypt's door picked with the lockpick from the vault's chest, by a new character whose hand is
// not sure enough for its lock: "Failed", and a second later the chance again. A new character's skill
// opens the crypt's light lock now and then; the walk takes it away, so that the pick fails whatever
// the dice (and the chance reads so).
TEST(ScreenWalk, LockPickFailed) {
    ScreenWalk walk("lock pick");
    ASSERT_TRUE(walk.StartThroughCreation(true));
    CGameScreen* view = walk.View();
    walk.Player().skills[craft::kLockpickSkill] = 0;
    // The cellar's rats and the crypt's keepers are fights the walk does not fight: they go.
    walk.Calm();
    const CPlacement* chest = walk.Placement("base_gallery14");
    ASSERT_NE(chest, nullptr);
    walk.PlaceAt(chest->x + 1, chest->y, testing_support::kWest);
    ASSERT_TRUE(walk.TakeFrom({"base_key_lockpickbeginner"}));
    ASSERT_TRUE(walk.InMap("base_crypt", 17, 27, testing_support::kNorth));
    walk.Use();
    walk.SettleView();
    walk.Look("game view: the crypt door's prompt");
    auto* picking = PickAtThePrompt(walk);
    ASSERT_NE(picking, nullptr);
    ASSERT_STREQ(picking->result.text.GetText(), "Chance: none");
    walk.Look("lock picking: the chance");
    walk.TapWidget(picking->pickButton);
    ASSERT_EQ(view->modalChild, picking) << "the lock holds";
    EXPECT_STREQ(picking->result.text.GetText(), "Failed");
    walk.Look("lock picking: Failed");
    for (int i = 0; i < 40; ++i) walk.Tick(30);
    walk.Look("lock picking: the chance again");
    walk.TapWidget(picking->closeButton);
    walk.SettleView();
    walk.Finish();
}

// The spells of the road home as a player comes by them: their books from the crypt's chest, read;
// then, each cast from the spell book after the mana a night's rest gives back, Recall before anything
// was marked, Mark at `markAt` of the vale and Recall back to it from the crypt or the town.
struct RoadHome : ScreenWalk {
    explicit RoadHome(const char* name) : ScreenWalk(name) {}
    bool LearnTheSpells() {
        CMapSection* crypt = Game()->worlds->Current()->FindSectionByName("base_crypt");
        const CPlacement* chest = crypt ? crypt->FindPlacementByName("base_crypt_chest") : nullptr;
        // The crypt's keepers are a fight the walk does not fight: they go.
        if (!chest || !InMap("base_crypt", chest->x, chest->y + 1, testing_support::kNorth)) return false;
        if (!TakeFrom({"base_spbookmark", "base_spbookrecall"}) || !OpenFromPortrait()) return false;
        CPanelScreen& panel = *Panel();
        for (const char* id : {"base_spbookmark", "base_spbookrecall"}) {
            panel.inventory.Refresh(false);
            TapCell(EntryOf(Type(id)));
            TapWidget(panel.inventory.useButton);
            Look(std::string("panel: ") + id + " read");
            for (int i = 0; i < 3 && panel.reader.modalChild; ++i) Answer(CButtonBar::kOk);
            TapWidget(panel.reader.closeButton);
        }
        ClosePanel();
        return Player().KnowsSpell("base_spellmark") && Player().KnowsSpell("base_spellrecall");
    }
    // The spell cast from the book, a night's rest first (a meal of the start kit's) when the mana is
    // short; then what it opens or says.
    void Cast(const char* id) {
        CPlayer& player = Player();
        const CSpell* spell = player.GetWorld()->spells->FindById(id);
        ASSERT_NE(spell, nullptr) << id;
        if (player.mana < spell->base + spell->factor) {
            TapElement(kHudGroup, 547);
            Tick(30);
            Answer(CButtonBar::kYes);
            for (int hour = 1; hour < 8; ++hour) Tick(1001);
            if (auto* rest = dynamic_cast<CRestDialog*>(View()->modalChild)) TapWidget(rest->closeButton);
            SettleView();
        }
        ASSERT_TRUE(CastFromBook(*spell)) << id;
        TickUntilDialog();
    }
    CMarkRecallDialog& MarkDialog() { return Game()->GetViewDialogs().markRecall; }
    // Mark at a cell of a map, then from another map Recall to it, each dialog looked at.
    void MarkThenRecall(const char* markAt, i32 x, i32 y, const char* recallFrom, i32 fromX, i32 fromY) {
        CGameScreen* view = View();
        ASSERT_TRUE(InMap(markAt, x, y, testing_support::kSouth, false));
        const CMapSection* marked = view->section;
        Cast("base_spellmark");
        ASSERT_EQ(view->modalChild, &MarkDialog());
        Look("mark: the slots");
        TapWidget(MarkDialog().okButton);
        TickUntilDialog();
        Look("game view: the position marked");
        CloseMessages();
        ASSERT_TRUE(InMap(recallFrom, fromX, fromY, testing_support::kSouth, false));
        Cast("base_spellrecall");
        ASSERT_EQ(view->modalChild, &MarkDialog());
        Look(std::string("recall: the mark offered in ") + recallFrom);
        TapWidget(MarkDialog().okButton);
        for (int i = 0; i < 200 && view->section != marked; ++i) Tick(30);
        SettleView();
        ASSERT_EQ(view->section, marked) << "recalled";
        Look("game view: recalled");
    }
};

TEST(ScreenWalk, MarkAndRecall) {
    RoadHome walk("mark and recall");
    ASSERT_TRUE(walk.StartThroughCreation(true));
    ASSERT_TRUE(walk.LearnTheSpells());
    walk.Cast("base_spellrecall");
    walk.Look("game view: recall with nothing marked");
    walk.CloseMessages();
    walk.MarkThenRecall("base_s0202", walk.kTownX, walk.kTownY, "base_s0201", 12, 12);
    walk.Finish();
}

// The crypt marked, its slot offered from the town: the slot names the world and the crypt whole.
TEST(ScreenWalk, TheRecallListNamesTheCryptWhole) {
    RoadHome walk("a mark in the crypt");
    ASSERT_TRUE(walk.StartThroughCreation(true));
    ASSERT_TRUE(walk.LearnTheSpells());
    walk.MarkThenRecall("base_crypt", 17, 27, "base_s0202", walk.kTownX, walk.kTownY);
    walk.Finish();
}

}  // namespace
