// The spell book opens on the page it was last turned to, within one game. A game begun afresh or
// loaded is another character's: its book opens on the first page again with nothing chosen, not on a
// page of the school the character before used, which the new one may know nothing of.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/GameViewDialogs.h"
#include "tests/app/MenuPlayRig.h"
#include "world/GameScreen.h"

namespace {

using testing_support::MenuPlayRig;

// The book opened by its key in the view; its page, or 0 when it did not open.
int OpenedPage(MenuPlayRig& rig) {
    rig.Tick();
    rig.Key('C');
    rig.Tick();
    CSpellBookDialog& book = rig.Game()->GetViewDialogs().spellBook;
    return rig.View()->modalChild == &book ? book.GetPage() : 0;
}

// The book turned to its third page, then closed by its Close button.
void TurnToThirdPageAndClose(MenuPlayRig& rig) {
    CSpellBookDialog& book = rig.Game()->GetViewDialogs().spellBook;
    rig.TapWidget(book.tabs[2]);
    rig.TapWidget(book.closeButton);
    rig.Tick();
}

TEST(SpellBookInPlay, ANewOrLoadedGameOpensTheBookOnItsFirstPage) {
    MenuPlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    ASSERT_EQ(rig.SaveFromMenu(1), "Game saved.");
    ASSERT_TRUE(rig.Choose("Continue game"));
    rig.SettleView();
    ASSERT_EQ(rig.Current(), rig.View());
    ASSERT_EQ(OpenedPage(rig), 1);
    TurnToThirdPageAndClose(rig);
    EXPECT_EQ(OpenedPage(rig), 3) << "within a game the book keeps its page";
    TurnToThirdPageAndClose(rig);

    ASSERT_TRUE(rig.OpenMenu());
    ASSERT_EQ(rig.LoadFromMenu(1), "");
    rig.SettleView();
    ASSERT_EQ(rig.Current(), rig.View());
    EXPECT_EQ(OpenedPage(rig), 1) << "after a load";
    TurnToThirdPageAndClose(rig);

    ASSERT_TRUE(rig.OpenMenu());
    ASSERT_TRUE(rig.EnterNewGame());
    EXPECT_EQ(OpenedPage(rig), 1) << "in a new game";
}

}  // namespace
