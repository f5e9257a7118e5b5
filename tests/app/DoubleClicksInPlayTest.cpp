// A double click as a desktop player gives one: its first press acts as a tap does, and its second
// acts again only on what the first left in place. The second press of a double click on a button
// that opened a dialog does not choose in that dialog; one on an item of the pack uses it.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/headless/HeadlessWindow.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/frontend/CreationDialogs.h"
#include "screens/panels/PanelScreen.h"
#include "tests/app/PanelPlayRig.h"
#include "ui/ScreenIds.h"

namespace {

using testing_support::PanelPlayRig;

// A double click at (x, y) through the window, its second press 120 ms after the first.
void DoubleClick(PanelPlayRig& rig, i32 x, i32 y) {
    rig.window->PushMouse(plat::EventType::LButtonDown, x, y, true);
    rig.window->PushMouse(plat::EventType::LButtonUp, x, y);
    rig.Drain();
    for (int i = 0; i < 4; ++i) rig.Tick(30);
    rig.window->PushMouse(plat::EventType::LButtonDown, x, y, true, true);
    rig.window->PushMouse(plat::EventType::LButtonUp, x, y);
    rig.Drain();
    rig.Tick(30);
}

}  // namespace

TEST(DoubleClicksInPlay, ASecondPressChoosesNothingInTheDialogTheFirstOpened) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartOnBuiltDatabase());
    CCreatePlayerScreen* creation = rig.WalkToCreation();
    ASSERT_NE(creation, nullptr);
    const u32 race = creation->race;
    const CWidget& change = creation->changeRaceButton;
    DoubleClick(rig, change.x + change.w / 2, change.y + change.h / 2);
    ASSERT_EQ(creation->modalChild, &creation->raceDialog);
    EXPECT_EQ(creation->raceDialog.race, race) << "the dialog opened on another race";
}

TEST(DoubleClicksInPlay, ADoubleClickOnALetterInThePackReadsIt) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartInTown());  // no creature near: a letter may be read
    CItemInstance* letter = rig.Give("base_race_derth_book");
    ASSERT_NE(letter, nullptr);
    ASSERT_TRUE(rig.OpenFromPortrait());
    const int entry = rig.EntryOf(letter->type);
    ASSERT_GE(entry, 0);
    const CItemList& list = rig.Panel()->inventory.list;
    i32 cx = 0, cy = 0;
    ASSERT_TRUE(list.CellOf(entry, cx, cy));
    DoubleClick(rig, cx + list.cellWidth / 2, cy + list.cellHeight / 2);
    EXPECT_EQ(rig.Panel()->state.page, CPanelScreen::kReader);
}
