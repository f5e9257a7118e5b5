// The mark and recall dialog on the started game: its slot lines, marking, recalling and paging, driven
// through its buttons as the player taps them, and its frames in a wide and a narrow layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/panels/MarkRecallDialog.h"
#include "tests/screens/panels/ViewDialogTesting.h"
#include "world/Player.h"

namespace {

using view_dialog_testing::DialogRig;
using view_dialog_testing::FakeViewDialogHost;

// These are the sound ids the rig records in rig.clicks: a tap on a slot row records kClick, and
// the OK and Cancel buttons record kConfirm.
constexpr u16 kClick = 4031, kConfirm = 4032;

// Builds a used slot; text3 and text4 are the world and map names that the slot line shows as
// "world, map".
CMarkedPosition Mark(const char* world, const char* map, const char* worldName, const char* mapName, u8 x,
                     u8 y, u8 facing) {
    CMarkedPosition m;
    m.world = world;
    m.map = map;
    m.text3 = worldName;
    m.text4 = mapName;
    m.x = x;
    m.y = y;
    m.facing = facing;
    return m;
}

// The host knows two maps, both in world "base", and places the player in the cellar at 17,4
// facing 135 degrees; these values become a mark's contents when OK is tapped in mark mode.
struct MarkRecallTest : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(rig.Start());
        dialog.SetHost(&host);
        rig.Show(dialog);
        host.maps = {{"base", "base_town"}, {"base", "base_cellar"}};
        host.place.worldId = "base";
        host.place.worldName = "The Vale";
        host.place.mapId = "base_cellar";
        host.place.mapName = "Old cellar";
        host.place.x = 17;
        host.place.y = 4;
        host.place.facingDegrees = 135;
    }
    // The slot lines as labels, in list order.
    std::vector<std::string> Lines() const { return craft_testing::ListLabels(dialog.slots); }

    DialogRig rig;
    // host is built from world in its initializer, so world must be declared above it: members are
    // constructed in declaration order.
    PlayerWorld world;
    FakeViewDialogHost host{world};
    CMarkRecallDialog dialog;
};

// Empty slots read "-"; recall mode opens on the first slot even when that slot is empty.
TEST_F(MarkRecallTest, ListsEverySlotAndSelectsTheFirst) {
    world.player.marks = {CMarkedPosition{}, Mark("base", "base_town", "The Vale", "Brookhollow", 3, 5, 1),
                          CMarkedPosition{}};
    dialog.Open(CMarkRecallDialog::kRecallMode);
    EXPECT_STREQ(dialog.title.text.GetText(), "Recall a position");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1. -", "2. The Vale, Brookhollow", "3. -"}));
    EXPECT_EQ(dialog.slots.selection, 0);
    EXPECT_EQ(world.player.marks.size(), 3u) << "recall lists the slots as they are";
    // Centred in the 3D view, as far as the window lets it: the list is wider than the view.
    const CViewRect view = GameViewRect(rig.Game());
    ASSERT_GT(view.width, 0);
    // Only the horizontal position is clamped at 0: with a view at x 0 and width 200 and a dialog
    // 240 wide, (200 - 240) / 2 gives -20 and the clamp gives 0.
    EXPECT_EQ(static_cast<i32>(dialog.x),
              std::max(0, view.x + (view.width - static_cast<i32>(dialog.width)) / 2));
    EXPECT_EQ(static_cast<i32>(dialog.y), view.y + (view.height - static_cast<i32>(dialog.height)) / 2);
    // Three slots fit on one page, so neither page button is enabled.
    EXPECT_FALSE(dialog.pageUp.state & kWidgetPenEnabled);
    EXPECT_FALSE(dialog.pageDown.state & kWidgetPenEnabled);
}

TEST_F(MarkRecallTest, MarkingStoresThePlaceInTheChosenSlotAndKeepsItSelected) {
    world.player.attributes[kIntelligence] = 15;  // three slots
    world.player.marks = {Mark("base", "base_town", "The Vale", "Brookhollow", 3, 5, 1)};
    // Marking pads the single stored slot with empty ones up to three.
    dialog.Open(CMarkRecallDialog::kMarkMode);
    EXPECT_STREQ(dialog.title.text.GetText(), "Mark a position");
    ASSERT_EQ(world.player.marks.size(), 3u) << "marking grows the slots to the player's number";
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1. The Vale, Brookhollow", "2. -", "3. -"}));

    rig.NextTick();
    // Half a row past the top of the first row lands in the middle of the second: with rowHeight
    // 12 that is 18, inside the row spanning 12 to 24.
    rig.Tap(dialog.slots.x + 10, dialog.slots.y + dialog.slots.rowHeight * 3 / 2);  // the second row
    ASSERT_EQ(dialog.slots.selection, 1);
    EXPECT_EQ(rig.clicks, std::vector<u16>{kClick});
    // Setting the selection directly plays no sound, so only the tap's kClick is recorded before
    // OK.
    dialog.slots.selection = 0;  // over the used slot
    rig.TapOn(dialog.okButton);
    const CMarkedPosition& stored = world.player.marks[0];
    EXPECT_EQ(stored.world, "base");
    EXPECT_EQ(stored.map, "base_cellar");
    EXPECT_EQ(stored.x, 17);
    EXPECT_EQ(stored.y, 4);
    // 135 degrees is stored as quarter 1.
    EXPECT_EQ(stored.facing, 1);
    EXPECT_EQ(Lines()[0], "1. The Vale, Old cellar");
    EXPECT_EQ(dialog.slots.selection, 0);
    EXPECT_EQ(host.log, std::vector<std::string>{"message Position has been marked."});
    // A successful mark still closes with kCancel, the same command Cancel sends.
    EXPECT_EQ(rig.owner->commands, std::vector<u32>{CMarkRecallDialog::kCancel});
    EXPECT_EQ(rig.clicks, (std::vector<u16>{kClick, kConfirm}));
    EXPECT_EQ(rig.owner->modalChild, nullptr);
}

TEST_F(MarkRecallTest, TheFacingIsStoredInQuarters) {
    const struct {
        int degrees;
        u8 direction;
    } cases[] = {{0, 0}, {89, 0}, {90, 1}, {179, 1}, {180, 2}, {270, 3}, {359, 3}};
    for (const auto& c : cases) {
        host.place.facingDegrees = c.degrees;
        // Each case reopens the dialog, and OK overwrites slot 0 because that slot is selected on
        // opening.
        rig.Reopen(dialog);
        dialog.Open(CMarkRecallDialog::kMarkMode);
        dialog.OnCommand(CMarkRecallDialog::kOk);
        EXPECT_EQ(world.player.marks[0].facing, c.direction) << c.degrees;
    }
}

TEST_F(MarkRecallTest, RecallTravelsOnlyToAnOpenWorldsMap) {
    const struct {
        CMarkedPosition slot;
        std::vector<std::string> log;
    } cases[] = {
        {Mark("base", "base_town", "The Vale", "Brookhollow", 3, 5, 2), {"travel base base_town 3,5 2"}},
        {CMarkedPosition{}, {"message Teleport failed."}},
        {Mark("embr", "embr_hall", "Ember Caves", "Hall", 1, 1, 0), {"message Teleport failed."}},
        {Mark("base", "base_gone", "The Vale", "Gone", 1, 1, 0), {"message Teleport failed."}},
        {Mark("-", "", "", "", 0, 0, 0), {}},
    };
    for (const auto& c : cases) {
        world.player.marks = {c.slot};
        host.log.clear();
        rig.owner->commands.clear();
        // The dialog is reopened per case so each recall starts from a fresh list built from the
        // single slot.
        rig.Reopen(dialog);
        dialog.Open(CMarkRecallDialog::kRecallMode);
        rig.TapOn(dialog.okButton);
        EXPECT_EQ(host.log, c.log) << c.slot.world;
        EXPECT_EQ(rig.owner->commands, std::vector<u32>{CMarkRecallDialog::kCancel}) << "closes in every case";
    }
}

TEST_F(MarkRecallTest, CancelLeavesTheSlotsAlone) {
    // Mark mode still pads the slots on opening; Cancel must leave that padded list as it was.
    dialog.Open(CMarkRecallDialog::kMarkMode);
    const std::vector<std::string> before = Lines();
    rig.TapOn(dialog.cancelButton);
    EXPECT_EQ(Lines(), before);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(rig.owner->commands, std::vector<u32>{CMarkRecallDialog::kCancel});
    // Cancel records only kConfirm, with no row click.
    EXPECT_EQ(rig.clicks, std::vector<u16>{kConfirm});
}

TEST_F(MarkRecallTest, PagesTurnAndSelectTheirFirstRow) {
    // Thirty empty slots are more than one page, which the two assertions below check before
    // paging.
    world.player.marks.assign(30, CMarkedPosition{});
    dialog.Open(CMarkRecallDialog::kRecallMode);
    const i32 rows = dialog.slots.visibleRows;
    ASSERT_GT(rows, 1);
    ASSERT_LT(rows, 30);
    EXPECT_TRUE(dialog.pageDown.state & kWidgetPenEnabled);
    rig.TapOn(dialog.pageDown);
    EXPECT_EQ(dialog.slots.topRow, rows);
    EXPECT_EQ(dialog.slots.selection, rows);
    EXPECT_TRUE(dialog.pageUp.state & kWidgetPenEnabled);
    rig.TapOn(dialog.pageUp);
    EXPECT_EQ(dialog.slots.topRow, 0);
    EXPECT_EQ(dialog.slots.selection, 0);
    EXPECT_FALSE(dialog.pageUp.state & kWidgetPenEnabled);
    // Paging sends no command to the owner.
    EXPECT_TRUE(rig.owner->commands.empty());
}

// Each layout mode needs its own rig, world, host and dialog, since the mode is chosen when the
// rig starts.
TEST(MarkRecallDialog, Frames) {
    for (const u32 mode : {15u, 10u}) {
        DialogRig rig;
        ASSERT_TRUE(rig.Start(mode));
        PlayerWorld world;
        FakeViewDialogHost host{world};
        world.player.marks = {Mark("base", "base_town", "The Vale", "Brookhollow", 3, 5, 1), CMarkedPosition{},
                              Mark("embr", "embr_hall", "The Ember Caves", "Great hall", 9, 9, 0)};
        CMarkRecallDialog dialog;
        dialog.SetHost(&host);
        rig.Show(dialog);
        dialog.Open(CMarkRecallDialog::kRecallMode);
        // The third slot, in a world the host does not list, is drawn selected in the golden
        // frame.
        dialog.slots.selection = 2;
        EXPECT_TRUE(testing_support::MatchesGolden("screens/mark_recall_mode" + std::to_string(mode),
                                                   rig.Draw(dialog)));
    }
}

}  // namespace
