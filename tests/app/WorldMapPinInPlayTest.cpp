// The world map's pin marks the section the player stands in: the end of its needle as drawn stands
// on the player's pixel of the overview and, tapped, names the section the player walked into,
// wherever in it the player stands, after a change of map, after a step and after a load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "screens/frontend/LoadSaveScreen.h"
#include "screens/frontend/MainMenuScreen.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "tests/app/NewGameRig.h"
#include "tests/support/Png.h"
#include "ui/MapView.h"
#include "ui/WorldMapDialog.h"
#include "world/GameScreen.h"

namespace {

// Where the pin's needle ends as the player sees it: the lowest of the pixels the pin changes on the
// overview, the leftmost of them in that row. The overview is drawn with the pin and without it.
bool DrawnPinPoint(testing_support::TownRig& rig, CWorldGrid& grid, i32& px, i32& py) {
    grid.Draw();
    const testing_support::Rgb565Image with = rig.Capture();
    const CRecordHolder* pin = grid.pin;
    grid.pin = nullptr;
    grid.Draw();
    const testing_support::Rgb565Image without = rig.Capture();
    grid.pin = pin;
    grid.Draw();
    px = py = -1;
    for (i32 y = grid.y; y < grid.y + grid.h && y < with.height; ++y)
        for (i32 x = grid.x; x < grid.x + grid.w && x < with.width; ++x)
            if (with.At(x, y) != without.At(x, y) && (y > py || (y == py && x < px))) px = x, py = y;
    return py >= 0;
}

// The world map opened by a tap on the HUD's map and its globe; what the overview names when the
// player taps the end of the pin's needle as drawn, which stands on the player's own pixel of the
// overview (the world position).
std::string SectionUnderThePin(testing_support::TownRig& rig) {
    CGameScreen* view = rig.View();
    rig.Tick(30);
    if (!rig.TapLayoutElement(43, 535) || view->screenMode != CGameScreen::kModeWorldMap)
        return "no world map";
    rig.Tick(30);
    auto* dialog = dynamic_cast<CWorldMapDialog*>(view->modalChild);
    if (!dialog) return "no world map dialog";
    dialog->OnCommand(CWorldMapDialog::kCommandWorld);
    rig.Tick(30);
    CWorldGrid& grid = dialog->worldGrid;
    i32 px = -1, py = -1;
    if (!DrawnPinPoint(rig, grid, px, py)) return "no pin drawn";
    const CWorld* world = rig.Game()->worlds->Current();
    EXPECT_LE(std::abs(px - (grid.x + grid.offsetX + static_cast<i32>(world->worldX))), 1) << "pin's point x";
    EXPECT_LE(std::abs(py - (grid.y + grid.offsetY + static_cast<i32>(world->worldY))), 1) << "pin's point y";
    // The point goes to the overview as it is: the frame rounds a tap to even pixels, which moves a
    // tap on a section's first odd row or column into the section before it.
    grid.lastPenX = px;
    grid.lastPenY = py;
    dialog->OnCommand(CWorldMapDialog::kCommandGrid);
    const std::string shown = dialog->selection.text.GetText();
    dialog->OnCommand(CWorldMapDialog::kCommandClose);
    rig.Settle();
    return shown;
}

struct Place {
    const char* section;
    i32 x, y;
    u32 facing;  // 0 north, 1 east, 2 south, 3 west
    const char* name;
};
// Cells near each edge of a section, and the town's square: the first row's sections lie at the
// top of the overview, where a point above the section would leave the picture.
const Place kPlaces[] = {
    {"base_s0202", 16, 10, 1, "Vantrel Town"}, {"base_s0202", 3, 3, 2, "Vantrel Town"},
    {"base_s0202", 17, 17, 0, "Vantrel Town"}, {"base_s0201", 10, 2, 2, "North Road"},
    {"base_s0203", 10, 18, 0, "South Road"},   {"base_s0202", 18, 0, 2, "Vantrel Town"},
};

TEST(WorldMapPinInPlay, ThePinsPointNamesTheSectionThePlayerStandsIn) {
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(std::string(p.section) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
        testing_support::TownRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        rig.DrawFrames(true);
        CWorld* world = rig.Game()->worlds->Current();
        CMapSection* section = world ? world->FindSectionByName(p.section) : nullptr;
        ASSERT_NE(section, nullptr);
        rig.View()->EnterMapAt(world, section, p.x, p.y, p.facing);
        rig.SettleView();
        ASSERT_EQ(rig.View()->section, section);
        EXPECT_EQ(SectionUnderThePin(rig), std::string("Selected: ") + p.name) << "after the change of map";

        // A step on, as the player walks: the pin follows.
        const i32 x = rig.View()->playerX, y = rig.View()->playerY;
        rig.Key(38);  // the up arrow: forward
        rig.SettleView();
        if (rig.View()->playerX == x && rig.View()->playerY == y) continue;  // a wall in front
        EXPECT_EQ(SectionUnderThePin(rig), std::string("Selected: ") + p.name) << "after a step";
    }
}

// The main menu's entry of that value, chosen with the arrow keys and Enter, and on the load and
// save screen that opens, slot 1's command.
bool UseSlotOne(testing_support::TownRig& rig, u32 entry) {
    auto* menu = dynamic_cast<CMainMenuScreen*>(rig.Current());
    if (!menu) return false;
    rig.Tick(30);
    for (int i = 0; i < menu->list.GetCount(); ++i) {
        if (menu->list.GetItem(i)->value != entry) continue;
        for (int down = 0; down <= i; ++down) rig.Key(40);
        rig.Key(13);
        rig.Tick(30);
        auto* slots = dynamic_cast<CLoadSaveScreen*>(rig.Current());
        if (!slots) return false;
        slots->SelectSlot(1);
        rig.Command(CLoadSaveScreen::kCommandLoadSave);
        return true;
    }
    return false;
}

// Builds before the pin was mended stored the world position of a surface cell seven cells up and
// left of it. Such a save shows the pin where the player stands from its load on, not after a step.
TEST(WorldMapPinInPlay, ASaveWithTheOlderWorldPositionShowsThePinWhereThePlayerStands) {
    testing_support::TownRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    rig.DrawFrames(true);
    rig.Game()->saveGames.folder = rig.env.dir.Path();
    CWorld* world = rig.Game()->worlds->Current();
    CMapSection* town = world ? world->FindSectionByName("base_s0202") : nullptr;
    ASSERT_NE(town, nullptr);
    rig.View()->EnterMapAt(world, town, 3, 3, 2);
    rig.SettleView();
    ASSERT_EQ(SectionUnderThePin(rig), "Selected: Vantrel Town");
    world->worldX -= 7;
    world->worldY -= 7;

    rig.Key(27);
    ASSERT_TRUE(UseSlotOne(rig, kMenuSaveGame));
    auto* slots = dynamic_cast<CLoadSaveScreen*>(rig.Current());
    ASSERT_NE(slots, nullptr);
    ASSERT_EQ(slots->message, "Game saved.");
    rig.Command(CButtonBar::kOk);
    rig.Tick(30);
    ASSERT_TRUE(UseSlotOne(rig, kMenuLoadGame));
    ASSERT_TRUE(rig.TickUntilScreen(kScreenGame, 600));
    rig.SettleView();
    ASSERT_NE(rig.View()->section, nullptr);
    ASSERT_STREQ(rig.View()->section->GetName(), "base_s0202");
    EXPECT_EQ(SectionUnderThePin(rig), "Selected: Vantrel Town");
}

}  // namespace
