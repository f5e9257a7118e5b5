// The portrait beside the view belongs to the worlds that were open when it was found. A saved game
// loaded over a running one closes those worlds; when the loaded character's portrait names nothing
// the new worlds hold (a face of other content, a damaged save), the panel must show no face at all,
// not the closed worlds' picture, which is freed memory by then.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Game.h"
#include "data/SaveGameManager.h"
#include "data/Npc.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/frontend/LoadSaveScreen.h"
#include "tests/support/FrameRig.h"
#include "ui/Panel.h"
#include "ui/ScreenIds.h"
#include "ui/WidgetHelpers.h"
#include "world/GameScreen.h"

namespace {

using testing_support::Rgb565Image;

struct PortraitRig : testing_support::FrameRig {
    CGameScreen* View() const { return Game()->GetGameScreen(); }
    Rgb565Image PortraitArea() {
        const CPanel& p = View()->portrait;
        View()->flags |= kFormRedrawAll;
        View()->Draw();
        return testing_support::Crop(Capture(), p.x, p.y, p.w, p.h);
    }
    // Escape, "Load Game", the slot, as a player loads.
    void LoadThroughMenu(i32 slot) {
        MenuEntry(3);
        auto* screen = dynamic_cast<CLoadSaveScreen*>(Current());
        ASSERT_NE(screen, nullptr);
        screen->SelectSlot(slot);
        Command(CLoadSaveScreen::kCommandLoadSave);
    }
};

TEST(LoadedPortrait, AFaceTheWorldsLackShowsNoFaceAfterAnotherGame) {
    PortraitRig rig;
    // A new game of a character with the worlds' first face, as the creation screen starts one.
    ASSERT_TRUE(rig.StartWithWorld());
    ASSERT_GT(rig.Game()->GetPortraits().Count(), 0);
    auto* creation = static_cast<CCreatePlayerScreen*>(rig.Game()->GetScreen(kScreenCreatePlayer));
    creation->faceName.Assign(rig.Game()->GetPortraits().At(0)->GetName());
    ASSERT_TRUE(rig.Game()->NewGame(nullptr));
    rig.Current()->entryA = 1;
    rig.Current()->keepOnStack = 0;
    rig.Game()->SwitchScreen(kScreenGame);
    ASSERT_EQ(rig.Current(), rig.View());
    rig.Game()->saveGames.folder = rig.env.dir.Path();
    const Rgb565Image face = rig.PortraitArea();
    ASSERT_GT(face.width * face.height, 0);
    const u16 fill = PackColourWord(rig.View()->portrait.fillColour);
    ASSERT_NE(std::count(face.pixels.begin(), face.pixels.end(), fill), static_cast<long>(face.pixels.size()))
        << "the new character's face is shown";

    // A saved game of a character whose face the worlds do not hold.
    rig.Game()->player.portrait.Assign("face_of_another_world");
    ASSERT_EQ(rig.Game()->saveGames.Save(2), 1) << rig.Game()->saveGames.LastError();

    rig.LoadThroughMenu(1);
    ASSERT_EQ(rig.Current(), rig.View()) << rig.Game()->saveGames.LastError();
    const Rgb565Image loaded = rig.PortraitArea();
    EXPECT_EQ(std::count(loaded.pixels.begin(), loaded.pixels.end(), fill),
              static_cast<long>(loaded.pixels.size()))
        << "the portrait shows only its fill, no face of the game played before";
}

}  // namespace
