// The card game as a player plays it at the card player's table: the bet dialog, the board with a
// card shown and laid down turn by turn, the give-up question, and the end of the game with its
// message, back to the card player's menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "data/Npc.h"
#include "data/WorldLists.h"
#include "screens/npc/BetDialog.h"
#include "screens/npc/CardGameScreen.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/TalkScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"

namespace {

using screenwalk::ScreenWalk;

struct CardsWalk : ScreenWalk {
    explicit CardsWalk(const char* name = "cards") : ScreenWalk(name) {}
    // Ticks until the player may lay a card down, or the game ends.
    bool AwaitPlayersTurn(CCardGameScreen& board) {
        for (int i = 0; i < 2000 && !board.IsFinished(); ++i) {
            if (!board.Match()->IsBusy() && board.Match()->Duel().CanPlayerPlay()) return true;
            Tick(30);
        }
        return board.IsFinished();
    }
    // The bet made, the hands dealt and the game given up at once: the finished board, its end's
    // message up; null when the board did not come or the game did not end.
    CCardGameScreen* BetAndGiveUp(const CWidget& okButton) {
        TapWidget(okButton);
        auto* board = dynamic_cast<CCardGameScreen*>(Current());
        if (!board || !AwaitPlayersTurn(*board)) return nullptr;
        TapWidget(board->giveUpButton);
        Answer(CCardGameScreen::kGiveUpYes);
        return board->IsFinished() ? board : nullptr;
    }
};

TEST(ScreenWalk, Cards) {
    CardsWalk walk;
    walk.env.clock.SetTime(1700000000);
    ASSERT_TRUE(walk.StartNewGame());
    // The face creation gives by default: the board shows the player's own face beside the hand,
    // and no player of the game is without one.
    walk.Player().portrait = "bres_head00_raceetherim";
    CGameScreen* view = walk.View();
    ASSERT_TRUE(view->ChangeMap("base_inn_arrive", 0));
    walk.SettleView();
    walk.PlaceAt(9, 10, testing_support::kSouth);  // the card player sits at (9, 11)
    walk.Use();
    ASSERT_TRUE(walk.TickUntilScreen(kScreenServices, 300));
    walk.Tick(30);
    auto* services = static_cast<CServicesScreen*>(walk.Current());
    walk.Player().gold = 1000;

    CBetDialog& bet = services->betDialog;
    for (size_t i = 0; i < services->buttons.size(); ++i)
        if (static_cast<u32>(services->buttons[i].command) == kServicesCards) walk.TapWidget(services->menuButtons[i]);
    walk.Tick(30);
    ASSERT_EQ(services->modalChild, &bet);
    walk.Look("bet: the card player's");
    walk.TapWidget(bet.maximumButton);
    walk.Look("bet: the most he plays for");
    walk.TapWidget(bet.okButton);
    auto* board = dynamic_cast<CCardGameScreen*>(walk.Current());
    ASSERT_NE(board, nullptr);
    walk.Look("cards: the hands dealt");

    // Turn by turn: a card shown, then laid down; the board looked at on the first turns and at the end.
    for (int turn = 0; turn < 200 && !board->IsFinished(); ++turn) {
        ASSERT_TRUE(walk.AwaitPlayersTurn(*board));
        if (board->IsFinished()) break;
        // On the first turn, the give-up question answered No.
        if (turn == 0)
            walk.Dialog(
                "cards: the give-up question", [&] { walk.TapWidget(board->giveUpButton); },
                [&] { walk.Answer(CCardGameScreen::kGiveUpNo); });
        const CCardSide& me = board->Match()->Duel().Side(kCardPlayer);
        u32 slot = 0;
        while (slot < kCardHandSize && !me.hand[slot]) ++slot;
        ASSERT_LT(slot, kCardHandSize);
        walk.TapWidget(board->playerHand[slot]);
        if (turn < 3) walk.Look("cards: a card shown, turn " + std::to_string(turn + 1));
        walk.TapWidget(board->playerHand[slot]);
        if (turn < 2) {
            walk.Tick(30);
            walk.Look("cards: a card laid down, turn " + std::to_string(turn + 1));
        }
    }
    ASSERT_TRUE(board->IsFinished());
    walk.Look("cards: the game's end");
    for (const CTextButton& b : board->messageBar.buttons)
        if (b.IsShown()) {
            walk.Tick(30);
            walk.TapWidget(b);
            break;
        }
    ASSERT_EQ(walk.Current(), services);
    walk.Look("services: back from the cards");

    walk.Finish();
}

// The card game reached from the card player's talk ("Cards" in what he says), given up and lost: the
// talk comes back as it was, its speech shown, not an empty pane that only the next line fills. His
// table's scene is taken from him for it: a card player without a profile offers "Cards" in his talk.
TEST(ScreenWalk, CardsFromTheTalkGiveTheTalkBackWhole) {
    CardsWalk walk("cards from the talk");
    walk.env.clock.SetTime(1700000000);
    ASSERT_TRUE(walk.StartAsCreated());
    ASSERT_TRUE(walk.EnterTheInn());
    walk.Player().gold = 1000;
    CNpc* fenn = walk.Game()->worldLists->npcs.FindById("Fenn");
    ASSERT_NE(fenn, nullptr);
    fenn->texts[1] = nullptr;
    CTalkScreen* talk = walk.TalkWith("Fenn");
    ASSERT_NE(talk, nullptr);
    walk.Tick(30);
    const CTextView& speech = talk->speechView;
    ASSERT_GT(speech.rows.Count(), 0u);
    auto speechPixels = [&] {
        return testing_support::Crop(walk.Capture(), speech.x, speech.y, speech.w, speech.h).pixels;
    };
    const std::vector<u16> before = speechPixels();

    walk.TapLink(*talk, "Cards");
    walk.Tick(30);
    ASSERT_EQ(talk->modalChild, &talk->betDialog);
    ASSERT_NE(walk.BetAndGiveUp(talk->betDialog.okButton), nullptr);
    walk.Answer(CButtonBar::kOk);
    ASSERT_EQ(walk.Current(), talk);
    walk.Look("talk: back from the cards");
    EXPECT_TRUE(speechPixels() == before) << "the speech is not shown as it was";
    walk.EndTalk(*talk);
    walk.Finish();
}

// The money gone at the card player's table, as a player loses it: each game given up as soon as the
// hands are dealt, the loss said, until the purse is empty; then the bet the purse does not cover,
// and at the inn the room it does not pay for. The card player's table is in the inn, which the player
// enters from the square by its door.
TEST(ScreenWalk, CardsLostAndNoMoneyLeft) {
    CardsWalk walk("lost at cards");
    walk.env.clock.SetTime(1700000000);
    ASSERT_TRUE(walk.StartAsCreated());
    ASSERT_TRUE(walk.EnterTheInn());
    CPlayer& player = walk.Player();
    auto* services = dynamic_cast<CServicesScreen*>(walk.Meet("Fenn"));
    ASSERT_NE(services, nullptr);
    CBetDialog& bet = services->betDialog;
    for (int game = 1; game < 10; ++game) {
        ASSERT_TRUE(walk.Service(*services, kServicesCards));
        ASSERT_EQ(services->modalChild, &bet);
        walk.TapWidget(bet.maximumButton);
        if (bet.Bet() > static_cast<i32>(player.gold)) break;
        ASSERT_NE(walk.BetAndGiveUp(bet.okButton), nullptr);
        walk.Look("cards: given up, the bet lost, game " + std::to_string(game));
        walk.Answer(CButtonBar::kOk);
        ASSERT_EQ(walk.Current(), services);
    }
    ASSERT_EQ(services->modalChild, &bet) << "a bet the purse does not cover is left to choose";
    walk.Look("bet: more than the purse holds");
    walk.TapWidget(bet.okButton);
    walk.Look("bet: not enough money");
    walk.Answer(CButtonBar::kOk);
    walk.Leave(*services);

    // The inn's room, which the purse no longer pays for.
    services = dynamic_cast<CServicesScreen*>(walk.Meet("Maren"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(walk.Service(*services, kServicesSleep));
    walk.Look("inn: not enough money for a room");
    walk.Answer(CButtonBar::kOk);
    walk.Leave(*services);
    walk.Finish();
}

}  // namespace
