// The keys that answer the game view's boxes, prompts and dialogs, pressed as a player presses them:
// the key goes down, stays down a moment while the frame's timer runs (and polls the held keys),
// and comes up again. A key that closes or answers a box does only that: what the game is like
// afterwards is what a click on the box's own button leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameViewDialogs.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "screens/npc/RestDialog.h"
#include "screens/panels/SpellBookDialog.h"
#include "tests/app/PanelPlayRig.h"
#include "ui/ActionMenu.h"
#include "ui/ButtonBar.h"
#include "ui/Buttons.h"
#include "ui/ListBox.h"
#include "ui/WorldMapDialog.h"
#include "ui/ScreenIds.h"
#include "world/Creatures.h"
#include "world/GameScreen.h"
#include "world/MapDoors.h"
#include "world/Player.h"

namespace {

constexpr u32 kEnter = 13, kSpace = 32, kEscape = 27, kDown = 40;
// How long a key or the mouse button stays down in a quick press.
constexpr u32 kHoldMs = 150;

struct KeysRig : testing_support::PanelPlayRig {
    // A quick press of a key, and a quick click on the middle of a widget.
    void Press(u32 key) { HeldKey(key, kHoldMs); }
    void Click(const CWidget& w) { HeldClick(w.x + w.w / 2, w.y + w.h / 2, kHoldMs); }
    bool Shows(const char* text) const {
        const CGameScreen* view = View();
        return view->screenMode == CGameScreen::kModeMessage &&
               std::strstr(view->messageText.GetText(), text) != nullptr;
    }
    bool WaitFor(const std::function<bool()>& done, u32 limitMs = 1500) {
        for (u32 t = 0; t < limitMs && !done(); t += 10) RunTimer(10);
        return done();
    }
};

// What the game is like after a box went: the player's standing, where the game is, what is open.
struct Outcome {
    u32 crime = 0;
    int fame = 0;
    u32 screen = 0;  // the id of the current screen
    u32 mode = 0;    // the game view's screen mode
    u32 clock = 0;   // a blow or a step costs a minute
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{crime " << o.crime << ", fame " << o.fame << " (" << CPlayer::FameTitle(o.fame)
               << "), screen " << o.screen << ", mode " << o.mode << ", clock " << o.clock << "}";
}

Outcome OutcomeOf(KeysRig& rig) {
    Outcome o;
    const CPlayer& player = rig.Game()->player;
    o.crime = player.crime;
    o.fame = player.fame;
    for (u32 id = 1; id <= 15; ++id)
        if (rig.Game()->GetScreen(id) == rig.Current()) o.screen = id;
    o.mode = rig.View()->screenMode;
    o.clock = rig.View()->gameClock.Minutes();
    return o;
}

// Behind the elder, who looks west down the north road: the use key offers to steal, Yes is
// clicked, and he has nothing on him.
bool NothingToStealBehindTheElder(KeysRig& rig) {
    CMapSection* north = rig.Section("base_s0201");
    CMonster* elder = north ? rig.Person(*north, "Bram") : nullptr;
    if (!elder || creature::Facing(*elder) != 1) return false;
    rig.View()->EnterMapAt(rig.Game()->worlds->Current(), north, elder->x + 1, elder->y, 1);
    rig.SettleView();
    // A thief whose stealth is past the elder's eye always gets his hand in; his fists are strong
    // enough that a blow lands.
    CPlayer& player = rig.Game()->player;
    player.skills[kSkillStealth] = 100;
    player.attributes[kStrength] = player.attributes[kDexterity] = 100;
    rig.Press(kSpace);
    if (!rig.WaitFor([&] { return rig.View()->screenMode == CGameScreen::kModeStealPrompt; })) return false;
    const CTextButton* yes = rig.MessageButton(CButtonBar::kYes);
    if (!yes) return false;
    rig.Click(*yes);
    return rig.WaitFor([&] { return rig.Shows("There's nothing to steal!"); });
}

// Before the boatman's post on the town square, the use key pressed: his list.
bool OpenTheBoatmansList(KeysRig& rig) {
    CMapSection* town = rig.Section("base_s0202");
    if (!town) return false;
    rig.View()->EnterMapAt(rig.Game()->worlds->Current(), town, 18, 16, 2);
    rig.Calm();
    rig.Press(kSpace);
    return rig.WaitFor([&] { return rig.View()->screenMode == CGameScreen::kModeObjectList; });
}

// The boatman's list, "Stay in the vale" chosen and Ok clicked.
bool TheBoatmanMendsHisNet(KeysRig& rig) {
    if (!OpenTheBoatmansList(rig)) return false;
    CGameScreen* view = rig.View();
    CListBox& list = view->objectList;
    for (i32 i = 0; i < list.items.GetCount(); ++i) {
        if (std::string(list.items.GetAt(i)->key.GetText()) != "stay") continue;
        CWidget row;
        row.x = list.x;
        row.y = static_cast<u16>(list.y + (i - list.topRow) * list.rowHeight);
        row.w = list.w;
        row.h = list.rowHeight;
        rig.Click(row);
        rig.Click(view->objectMenu.okButton);
        return rig.WaitFor([&] { return rig.Shows("The boatman goes back to mending his net."); });
    }
    return false;
}

struct Box {
    const char* what;
    bool (*open)(KeysRig&);
};
constexpr Box kBoxes[] = {
    {"\"There's nothing to steal!\" behind the elder", NothingToStealBehindTheElder},
    {"\"The boatman goes back to mending his net.\"", TheBoatmanMendsHisNet},
};

struct Closer {
    const char* what;
    std::function<void(KeysRig&)> close;
};

// The game after the box was opened and then closed that way, and a second and a half more.
Outcome Closed(const Box& box, const Closer& closer) {
    KeysRig rig;
    EXPECT_TRUE(rig.StartNewGame());
    rig.DrawFrames(false);
    EXPECT_TRUE(box.open(rig)) << "the box did not come up";
    // The player reads it: Enter, the strike key, answers a message only after its first second.
    rig.RunTimer(1200);
    closer.close(rig);
    rig.RunTimer(3000);
    return OutcomeOf(rig);
}

TEST(AnsweringKeysInPlay, AMessageClosedByEnterOrSpaceLeavesTheGameAsAClickOnOkDoes) {
    const Closer click{"a click on Ok", [](KeysRig& rig) {
                           const CTextButton* ok = rig.MessageButton(CButtonBar::kOk);
                           ASSERT_NE(ok, nullptr);
                           rig.Click(*ok);
                       }};
    const Closer keys[] = {
        {"Enter", [](KeysRig& rig) { rig.Press(kEnter); }},
        {"Space", [](KeysRig& rig) { rig.Press(kSpace); }},
    };
    for (const Box& box : kBoxes) {
        SCOPED_TRACE(box.what);
        const Outcome clicked = Closed(box, click);
        EXPECT_EQ(clicked.mode, CGameScreen::kModeNormal);
        EXPECT_EQ(clicked.screen, kScreenGame);
        for (const Closer& key : keys) {
            SCOPED_TRACE(key.what);
            EXPECT_EQ(Closed(box, key), clicked);
        }
    }
}

// The spell book opened by its key (C) in the cellar where the game begins, nobody about.
bool TheSpellBook(KeysRig& rig) {
    rig.Calm();
    rig.Press('C');
    return rig.WaitFor([&] { return rig.View()->screenMode == CGameScreen::kModeSpellBook; });
}

// The book's own keys answer it as its buttons do: Enter (the strike key) and Escape close it, C casts
// the chosen spell. Neither strikes nor opens the book again once the book has gone.
TEST(AnsweringKeysInPlay, TheSpellBookAnsweredByItsKeysLeavesTheGameAsItsButtonsDo) {
    const struct {
        const char* what;
        u32 key;
        CBitmapButton CSpellBookDialog::*button;
    } answers[] = {
        {"Enter, the book's Close", kEnter, &CSpellBookDialog::closeButton},
        {"Escape, the book's Close", kEscape, &CSpellBookDialog::closeButton},
        {"C, the book's Cast", 'C', &CSpellBookDialog::castButton},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.what);
        const Box box{"the spell book", TheSpellBook};
        const Outcome clicked = Closed(
            box, {"a click", [&](KeysRig& rig) { rig.Click(rig.Game()->GetViewDialogs().spellBook.*a.button); }});
        EXPECT_EQ(clicked.mode, CGameScreen::kModeNormal);
        EXPECT_EQ(Closed(box, {"the key", [&](KeysRig& rig) { rig.Press(a.key); }}), clicked);
    }
}

// The boatman's list, "Stay in the vale" chosen by the arrows.
bool TheBoatmansList(KeysRig& rig) {
    if (!OpenTheBoatmansList(rig)) return false;
    const CListBox& list = rig.View()->objectList;
    const auto stayChosen = [&list] {
        return list.ValidSelection() >= 0 && std::string(list.GetSelectedText()) == "stay";
    };
    for (int i = 0; i < 8 && !stayChosen(); ++i) rig.Press(kDown);
    return stayChosen();
}

// The world map, opened by a tap on the corner map.
bool TheWorldMap(KeysRig& rig) {
    rig.Calm();
    rig.Click(rig.View()->mapView);
    return rig.WaitFor([&] { return rig.View()->screenMode == CGameScreen::kModeWorldMap; });
}

// A night's rest in the open, from the moon button, slept to its end.
bool ARestSleptThrough(KeysRig& rig) {
    rig.Calm();
    if (!rig.TapLayoutElement(testing_support::kHudGroup, 547)) return false;
    rig.RunTimer(300);
    if (rig.View()->screenMode != CGameScreen::kModeRestPrompt) return false;
    const CTextButton* yes = rig.MessageButton(CButtonBar::kYes);
    if (!yes) return false;
    rig.Click(*yes);
    const auto* rest = dynamic_cast<const CRestDialog*>(rig.View()->modalChild);
    return rest && rig.WaitFor([rest] { return rest->closeButton.IsShown(); }, 12000);
}

// A dialog of the view whose buttons take no key of their own answers the use key (Space, or Enter)
// as its confirming button and Escape as its cancelling one: the game is left as a click on that
// button leaves it.
TEST(AnsweringKeysInPlay, TheViewsListMapAndRestAnswerTheKeysAsTheirButtons) {
    const struct {
        Box box;
        const char* button;
        std::function<const CWidget*(KeysRig&)> widget;
        std::vector<u32> keys;
    } cases[] = {
        {{"the boatman's list, Ok", TheBoatmansList},
         "Ok",
         [](KeysRig& rig) { return &rig.View()->objectMenu.okButton; },
         {kSpace, kEnter}},
        {{"the boatman's list, Cancel", TheBoatmansList},
         "Cancel",
         [](KeysRig& rig) { return &rig.View()->objectMenu.cancelButton; },
         {kEscape}},
        {{"the world map", TheWorldMap},
         "close",
         [](KeysRig& rig) -> const CWidget* {
             const auto* map = dynamic_cast<const CWorldMapDialog*>(rig.View()->modalChild);
             return map ? &map->closeButton : nullptr;
         },
         {kSpace, kEnter, kEscape}},
        {{"a rest in the open", ARestSleptThrough},
         "close",
         [](KeysRig& rig) -> const CWidget* {
             const auto* rest = dynamic_cast<const CRestDialog*>(rig.View()->modalChild);
             return rest ? &rest->closeButton : nullptr;
         },
         {kSpace, kEnter, kEscape}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.what);
        const Outcome clicked = Closed(c.box, {c.button, [&c](KeysRig& rig) {
                                                   const CWidget* w = c.widget(rig);
                                                   ASSERT_NE(w, nullptr);
                                                   rig.Click(*w);
                                               }});
        EXPECT_EQ(clicked.screen, kScreenGame);
        EXPECT_NE(clicked.mode, CGameScreen::kModeObjectList);
        EXPECT_NE(clicked.mode, CGameScreen::kModeWorldMap);
        EXPECT_NE(clicked.mode, CGameScreen::kModeRest);
        for (const u32 key : c.keys) {
            SCOPED_TRACE(testing::Message() << "key " << key);
            EXPECT_EQ(Closed(c.box, {"the key", [key](KeysRig& rig) { rig.Press(key); }}), clicked);
        }
    }
}

// The mark dialog, opened as the spell opens it, answers the use key as its OK (the place is marked,
// and a message says so) and Escape as its Cancel (nothing is), and is gone either way.
TEST(AnsweringKeysInPlay, TheMarkDialogAnswersTheUseKeyAsOkAndEscapeAsCancel) {
    const struct {
        u32 key;
        bool marks;
    } cases[] = {{kSpace, true}, {kEnter, true}, {kEscape, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        KeysRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        rig.Calm();
        CGameViewDialogs& dialogs = rig.Game()->GetViewDialogs();
        ASSERT_TRUE(dialogs.OpenMarkRecall(true));
        ASSERT_EQ(rig.View()->modalChild, &dialogs.markRecall);
        rig.RunTimer(300);
        rig.Press(c.key);
        rig.RunTimer(300);
        EXPECT_NE(rig.View()->modalChild, &dialogs.markRecall);
        EXPECT_NE(rig.View()->screenMode, CGameScreen::kModeMarkRecall);
        const CPlayer& player = rig.Game()->player;
        const bool marked = !player.marks.empty() && !player.marks[0].map.empty();
        EXPECT_EQ(marked, c.marks);
        EXPECT_EQ(rig.Current(), rig.View()) << "the key did nothing more";
    }
}

}  // namespace
