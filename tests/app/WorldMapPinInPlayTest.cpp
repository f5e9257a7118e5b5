// The world map's pin marks the section the player stands in: the pin's point, tapped on the
// overview, names the section the player walked into, wherever in it the player stands, after a
// change of map and after a step.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "tests/app/NewGameRig.h"
#include "ui/MapView.h"
#include "ui/WorldMapDialog.h"
#include "world/GameScreen.h"

namespace {

// The world map opened by a tap on the HUD's map and its globe; what the overview names at the pin's
// point, as a tap there would.
std::string SectionUnderThePin(testing_support::TownRig& rig) {
    CGameScreen* view = rig.View();
    rig.Tick(30);
    if (!rig.TapLayoutElement(43, 535) || view->screenMode != CGameScreen::kModeWorldMap)
        return "no world map";
    rig.Tick(30);
    auto* dialog = dynamic_cast<CWorldMapDialog*>(view->modalChild);
    if (!dialog) return "no world map dialog";
    dialog->OnCommand(CWorldMapDialog::kCommandWorld);
    CWorldGrid& grid = dialog->worldGrid;
    grid.lastPenX = grid.x + grid.offsetX + grid.playerX;
    grid.lastPenY = grid.y + grid.offsetY + grid.playerY;
    dialog->OnCommand(CWorldMapDialog::kCommandGrid);
    const std::string shown = dialog->selection.text.GetText();
    dialog->OnCommand(CWorldMapDialog::kCommandClose);
    rig.Settle();
    return shown;
}

TEST(WorldMapPinInPlay, ThePinsPointNamesTheSectionThePlayerStandsIn) {
    struct Place {
        const char* section;
        i32 x, y;
        u32 facing;  // 0 north, 1 east, 2 south, 3 west
        const char* name;
    };
    // Cells near each edge of a section, and the town's square: the first row's sections lie at the
    // top of the overview, where a point above the section would leave the picture.
    const Place places[] = {
        {"base_s0202", 16, 10, 1, "Vantrel Town"}, {"base_s0202", 3, 3, 2, "Vantrel Town"},
        {"base_s0202", 17, 17, 0, "Vantrel Town"}, {"base_s0201", 10, 2, 2, "North Road"},
        {"base_s0203", 10, 18, 0, "South Road"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(std::string(p.section) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
        testing_support::TownRig rig;
        ASSERT_TRUE(rig.StartNewGame());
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

}  // namespace
