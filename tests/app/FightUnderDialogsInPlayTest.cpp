// A fight in the running game that a dialog over the view does not stop: the player stands still
// beside the cellar's skeleton warrior with the spell book, the list of marked places or a message box
// open, and the creature goes on taking its turns after each second's rest and striking him as it does
// in the plain view. Only the player's own commands wait for the dialog; a death under it leads to the
// death screen all the same.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "app/GameViewDialogs.h"
#include "data/Spells.h"
#include "data/World.h"
#include "screens/panels/MarkRecallDialog.h"
#include "screens/panels/SpellBookDialog.h"
#include "tests/app/PanelPlayRig.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"

namespace {

using testing_support::PanelPlayRig;

// What the player has open over the view while the creature fights him.
enum class Over { kNothing, kSpellBook, kMarkList, kMessageBox };

const char* NameOf(Over over) {
    switch (over) {
    case Over::kNothing: return "the plain view";
    case Over::kSpellBook: return "the spell book";
    case Over::kMarkList: return "the list of marked places";
    case Over::kMessageBox: return "a message box";
    }
    return "";
}

// A new game of one seed, the player beside the cellar's skeleton warrior and facing it (north), the
// only hostile creature about, with `hp` hit points; the view idle between two of its turns.
bool StartBesideTheSkeleton(PanelPlayRig& rig, int hp) {
    rig.env.clock.SetTime(20261215);
    if (!rig.StartNewGame()) return false;
    CGameScreen* view = rig.View();
    view->facing = view->targetFacing = testing_support::kNorth;
    view->SetPosition(22, 21);
    if (rig.OnlyHostileAt("base_skeleton_warrior", 22, 20) == nullptr) return false;
    rig.Player().hp = static_cast<u16>(hp);
    // The creature answers the player's coming at once; the player acts between its turns.
    for (int i = 0; i < 100 && view->IsBusy(); ++i) rig.Tick(30);
    return view->IsBusy() == 0;
}

// Opens what the case has over the view as the player does it: the book by its key, the list of
// marked places by casting Mark (the spell learnt first), the message box by the use key on the
// creature, which has no answer. The dialog shown, or null (for the plain view or a failure).
CForm* Open(PanelPlayRig& rig, Over over) {
    CGameScreen* view = rig.View();
    CGameViewDialogs& dialogs = rig.Game()->GetViewDialogs();
    switch (over) {
    case Over::kNothing: return nullptr;
    case Over::kSpellBook:
        rig.Key('C');
        rig.Tick(30);
        return view->modalChild == &dialogs.spellBook ? view->modalChild : nullptr;
    case Over::kMarkList: {
        CPlayer& player = rig.Player();
        const CSpell* mark = player.GetWorld()->spells->FindById("base_spellmark");
        if (!mark) return nullptr;
        player.LearnSpell(*mark);
        player.mana = static_cast<u16>(player.GetMaxMana());
        if (!rig.CastFromBook(*mark)) return nullptr;
        return rig.TickUntilDialog() == &dialogs.markRecall ? view->modalChild : nullptr;
    }
    case Over::kMessageBox:
        rig.Use();
        rig.TickUntilDialog();
        if (view->screenMode != CGameScreen::kModeMessage) return nullptr;
        return std::string(view->messageText.GetText()) == "No answer" ? view->modalChild : nullptr;
    }
    return nullptr;
}

struct Fought {
    int lost = 0;   // hit points
    int blows = 0;  // the ticks in which the player's hit points went down
};

// The clock alone moves for `seconds`, the dialog (if any) left open all the while.
Fought StandStill(PanelPlayRig& rig, const CForm* dialog, int seconds) {
    CGameScreen* view = rig.View();
    const int start = rig.Player().hp;
    Fought fought;
    int hp = start;
    for (int tick = 0; tick < seconds * 1000 / 30 && rig.Current() == view; ++tick) {
        rig.Tick(30);
        EXPECT_EQ(view->modalChild, dialog) << "after " << tick << " ticks";
        if (rig.Player().hp < hp) ++fought.blows;
        hp = rig.Player().hp;
        // In the plain view a message the fight shows is read and closed, as any player would.
        if (!dialog && view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
    }
    fought.lost = start - rig.Player().hp;
    return fought;
}

// Closes the dialog as the player does (the book's and the list's close buttons, the box's OK).
void Close(PanelPlayRig& rig, Over over) {
    CGameViewDialogs& dialogs = rig.Game()->GetViewDialogs();
    switch (over) {
    case Over::kNothing: break;
    case Over::kSpellBook: rig.TapWidget(dialogs.spellBook.closeButton); break;
    case Over::kMarkList: rig.View()->modalChild->OnCommand(CMarkRecallDialog::kCancel); break;
    case Over::kMessageBox: rig.View()->OnCommand(CButtonBar::kOk); break;
    }
    rig.Tick(30);
}

// The creature strikes a player who stands still under a dialog as it does one in the plain view: over
// the same game time, from the same start, it lands about as many blows. Closing the dialog afterwards
// shows the player as the fight left him, and the fight goes on.
TEST(FightUnderDialogsInPlay, TheCreatureGoesOnStrikingAPlayerWithADialogOpen) {
    constexpr int kSeconds = 20;
    Fought plain;
    for (const Over over : {Over::kNothing, Over::kSpellBook, Over::kMarkList, Over::kMessageBox}) {
        SCOPED_TRACE(NameOf(over));
        PanelPlayRig rig;
        ASSERT_TRUE(StartBesideTheSkeleton(rig, 1000));
        CForm* dialog = Open(rig, over);
        ASSERT_EQ(dialog != nullptr, over != Over::kNothing) << "the dialog opens";
        const Fought fought = StandStill(rig, dialog, kSeconds);
        RecordProperty(std::string(NameOf(over)) + " blows", fought.blows);
        RecordProperty(std::string(NameOf(over)) + " lost", fought.lost);
        if (over == Over::kNothing) {
            // A creature's turn comes after each second's rest: the plain view sees a blow landed at
            // least every few seconds.
            plain = fought;
            ASSERT_GE(plain.blows, kSeconds / 4);
            ASSERT_GT(plain.lost, 0);
            continue;
        }
        // Opening the dialog shifts the creature's second against the time's end, and a cast or a
        // dialog may draw numbers of its own, so not the very blows: two turns fewer at most, and half
        // the hit points. A fight that waits for the dialog lands none, or the one under way.
        EXPECT_GE(fought.blows, plain.blows - 2) << "in the plain view " << plain.blows;
        EXPECT_GE(fought.lost, plain.lost / 2) << "in the plain view " << plain.lost;

        const int hp = rig.Player().hp;
        Close(rig, over);
        ASSERT_EQ(rig.Current(), rig.View());
        EXPECT_EQ(rig.View()->modalChild, nullptr);
        EXPECT_EQ(rig.Player().hp, hp) << "the closing itself costs nothing";
        EXPECT_GT(StandStill(rig, nullptr, 5).blows, 0) << "the fight goes on after the dialog";
    }
}

// A player whom the creature kills under the spell book meets the death screen as in the plain view,
// and its OK leads back to the main menu.
TEST(FightUnderDialogsInPlay, ADeathUnderTheSpellBookLeadsToTheDeathScreen) {
    int plainTicks = 0;
    for (const Over over : {Over::kNothing, Over::kSpellBook}) {
        SCOPED_TRACE(NameOf(over));
        PanelPlayRig rig;
        ASSERT_TRUE(StartBesideTheSkeleton(rig, 12));
        CForm* dialog = Open(rig, over);
        ASSERT_EQ(dialog != nullptr, over != Over::kNothing) << "the dialog opens";
        int ticks = 0;
        for (; ticks < 40 * 1000 / 30 && rig.Current() == rig.View(); ++ticks) {
            rig.Tick(30);
            if (!dialog && rig.View()->screenMode == CGameScreen::kModeMessage)
                rig.View()->OnCommand(CButtonBar::kOk);
        }
        RecordProperty(std::string(NameOf(over)) + " ticks", ticks);
        EXPECT_EQ(rig.Player().hp, 0) << "after " << ticks << " ticks";
        ASSERT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenDeath));
        if (over == Over::kNothing)
            plainTicks = ticks;
        else
            EXPECT_LE(ticks, plainTicks + 2 * 1000 / 30) << "within two seconds of the plain view's death";
        for (int i = 0; i < 34; ++i) rig.Tick(30);
        rig.Key(13);
        EXPECT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenMainMenu));
    }
}

}  // namespace
