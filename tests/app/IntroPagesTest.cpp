// The new game's intro as a user sees it: a page's script speaks into the page's own text.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "screens/frontend/PagesScreen.h"
#include "tests/support/FrameRig.h"
#include "ui/ScreenIds.h"

namespace {

// The roll's lines as one text, a space between lines.
std::string RollText(const CTimedText& roll) {
    std::string all;
    for (u32 i = 0; i < roll.lines.GetCount(); ++i) all += std::string(roll.lines.GetText(i)) + " ";
    return all;
}

bool RollHolds(const CTimedText& roll, const std::string& words) {
    return RollText(roll).find(words) != std::string::npos;
}

TEST(IntroPages, ThePageScriptsMessageJoinsThePagesText) {
    testing_support::FrameRig rig;
    ASSERT_TRUE(rig.StartOnBuiltDatabase());
    rig.Key(27);  // past the splash
    ASSERT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenMainMenu));
    rig.Tick(30);
    rig.Key(40);  // the first entry outside a game: "Start new game"
    rig.Key(32);
    ASSERT_TRUE(rig.TickUntilScreen(kScreenPages, 300));
    auto* pages = dynamic_cast<CPagesScreen*>(rig.Current());
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->sequence.pages.size(), 3u);
    const std::string message = "The roofs of Vantrel Town show over the hedges. Tell us who you are.";
    EXPECT_FALSE(RollHolds(pages->text, message));

    rig.Tick(30);
    rig.Key(32);
    rig.Tick(30);
    rig.Key(32);
    ASSERT_EQ(pages->pageIndex, 2u);
    // The page's words, then the script's, which end on the question the creation that follows
    // answers.
    const std::string all = RollText(pages->text);
    const size_t page = all.find("a stranger with little more than a name.");
    const size_t spoken = all.find(message);
    ASSERT_NE(page, std::string::npos) << all;
    ASSERT_NE(spoken, std::string::npos) << all;
    EXPECT_LT(page, spoken);
    EXPECT_EQ(all.find("Tell us who you are."), all.rfind("Tell us who you are.")) << all;
}

}  // namespace
