// The ship voyage on the started game: the picture and text it shows while the travel sound loops,
// the order in which OK stops the sound and enters the destination, and its frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/panels/RealmTravelDialog.h"
#include "tests/screens/panels/ViewDialogTesting.h"
#include "tests/support/TextRoom.h"

namespace {

using view_dialog_testing::DialogRig;
using view_dialog_testing::FakeViewDialogHost;

struct RealmTravelTest : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(rig.Start());
        dialog.SetHost(&host);
        rig.Show(dialog);
    }
    DialogRig rig;
    PlayerWorld world;
    FakeViewDialogHost host{world};
    CRealmTravelDialog dialog;
};

TEST_F(RealmTravelTest, TheSoundLoopsUntilOkThenTheMapChanges) {
    dialog.Open("You sail east.", "embr_harbour");
    EXPECT_EQ(host.log, (std::vector<std::string>{"stop queued sounds and music", "loop bsnd_shiptravel"}));
    EXPECT_STREQ(dialog.text.text.GetText(), "You sail east.");
    EXPECT_TRUE(dialog.HoldsPicture());
    EXPECT_TRUE(dialog.view.IsShown());
    EXPECT_TRUE(dialog.okButton.IsShown());

    host.log.clear();
    rig.TapOn(dialog.view);  // the picture is no way out
    EXPECT_TRUE(host.log.empty());
    EXPECT_TRUE(rig.owner->commands.empty());
    rig.TapOn(dialog.okButton);
    EXPECT_EQ(host.log, (std::vector<std::string>{"stop samples", "change map embr_harbour"}));
    EXPECT_EQ(rig.owner->commands, std::vector<u32>{CRealmTravelDialog::kOk});
    EXPECT_EQ(rig.clicks, std::vector<u16>{4032});
}

// The voyage's water moves: the travel strip lies over the picture's foot and steps on every few ticks
// of the dialog, which draws itself whole on each; nothing outside the picture moves.
TEST_F(RealmTravelTest, TheTravelStripMovesTheWaterUnderTheShip) {
    dialog.Open("You sail east.", "embr_harbour");
    const testing_support::Rgb565Image first = rig.Draw(dialog);
    const CPictureView& view = dialog.view;
    std::vector<int> changedAfter;  // the ticks after which the frame differs from the first
    int outside = 0, lowest = view.y + view.h;
    for (int tick = 1; tick <= 16; ++tick) {
        dialog.OnTick(0);
        const testing_support::Rgb565Image now = rig.Capture();
        bool changed = false;
        for (int y = 0; y < now.height; ++y)
            for (int x = 0; x < now.width; ++x) {
                if (now.At(x, y) == first.At(x, y)) continue;
                changed = true;
                const bool in = x >= view.x && x < view.x + view.w && y >= view.y && y < view.y + view.h;
                outside += in ? 0 : 1;
                lowest = std::min(lowest, y);
            }
        if (changed) changedAfter.push_back(tick);
    }
    ASSERT_FALSE(changedAfter.empty()) << "the picture never moves";
    EXPECT_LT(changedAfter.size(), 16u) << "it comes back to its first frame";
    EXPECT_EQ(outside, 0);
    EXPECT_GT(lowest, view.y + view.h / 3) << "only the water at the picture's foot moves";
}

// The built worlds' voyage texts (the boatman's, out and home) show whole under the picture.
TEST_F(RealmTravelTest, TheVoyageTextShowsWhole) {
    for (const char* text : {"The boatman rows you out across the still water, to a shore beyond the vale.",
                             "The boatman rows you back across the still water to Vantrel Town."}) {
        SCOPED_TRACE(text);
        dialog.Open(text, "embr_harbour");
        EXPECT_EQ(testing_support::CutLabels(dialog), std::vector<std::string>{});
        EXPECT_GT(testing_support::LastLineInk(dialog.text, [&] { return rig.Draw(dialog); }), 0);
    }
}

TEST_F(RealmTravelTest, AVoyageWithoutDestinationKeepsThePreviousOne) {
    dialog.Open("Out.", "embr_harbour");
    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        dialog.Open("And back.", none);
        EXPECT_STREQ(dialog.GetDestination(), "embr_harbour");
    }
    dialog.Open("Home.", "base_town");
    EXPECT_STREQ(dialog.GetDestination(), "base_town");
}

TEST_F(RealmTravelTest, ThePictureIsReadOnOpeningAndReleasedByTheOwner) {
    dialog.Open("Out.", "embr_harbour");
    ASSERT_TRUE(dialog.HoldsPicture());
    EXPECT_NE(dialog.view.picture, nullptr);
    dialog.ReleasePicture();
    EXPECT_FALSE(dialog.HoldsPicture());
    EXPECT_EQ(dialog.view.picture, nullptr);
    dialog.Open("Again.", nullptr);
    EXPECT_TRUE(dialog.HoldsPicture());
}

TEST(RealmTravelDialog, Frames) {
    for (const u32 mode : {15u, 10u}) {
        DialogRig rig;
        ASSERT_TRUE(rig.Start(mode));
        PlayerWorld world;
        FakeViewDialogHost host{world};
        CRealmTravelDialog dialog;
        dialog.SetHost(&host);
        rig.Show(dialog);
        dialog.Open("The boatman rows you out to the Ember Caves.", "embr_harbour");
        EXPECT_TRUE(testing_support::MatchesGolden("screens/realm_travel_mode" + std::to_string(mode),
                                                   rig.Draw(dialog)));
    }
}

}  // namespace
