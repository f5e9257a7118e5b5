// A game loaded over a running one, as a player meets it: the running game stands somewhere on the
// town's square in the rain, and the load goes to a game saved under the roof of the arcade on the
// square (the ground storey of a house row left open under its upper storey), at the arcade's end by
// its pier, or out in the open. The loaded game is wholly the loaded one from its first frame, before any step:
// under a roof no rain falls, in the open the saved weather falls (or none, when it was dry), and the
// view is drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Game.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "screens/frontend/LoadSaveScreen.h"
#include "tests/support/FrameRig.h"
#include "ui/ButtonBar.h"
#include "view3d/ViewRecord.h"
#include "world/GameScreen.h"

namespace {

constexpr i32 kRain = 600;

struct LoadRig : testing_support::FrameRig {
    bool Start() {
        if (!StartNewGameInView()) return false;
        Game()->saveGames.folder = env.dir.Path();
        Settle();
        return true;
    }
    CGameScreen* View() const { return Game()->GetGameScreen(); }
    void Settle() {
        for (int i = 0; i < 40 && View()->IsBusy(); ++i) Tick(30);
        Tick(30);
    }
    // The player on a cell of the town (the piece's own cells), looking one way, as a map change puts
    // him there; the weather then turns to `intensity` as a script's rain does, and a second passes.
    void InTown(i32 x, i32 y, i32 facing, i32 intensity) {
        CWorld* world = Game()->worlds->Current();
        View()->EnterMapAt(world, world->FindSectionByName("base_s0202"), x, y, facing / 90);
        Settle();
        View()->weather.SetIntensity(intensity, View()->section, View()->gameClock.minutes);
        // The sky and its fog follow the weather, as they do when the light of the hour changes.
        View()->UpdateSkyPicture();
        for (int i = 0; i < 33; ++i) Tick(30);
    }
    CLoadSaveScreen* LoadSave() const { return dynamic_cast<CLoadSaveScreen*>(Current()); }
    // Escape, "Save Game" or "Load Game", the first slot; a save goes back to the game through the menu.
    void Save() {
        MenuEntry(4);
        LoadSave()->SelectSlot(0);
        Command(CLoadSaveScreen::kCommandLoadSave);
        Command(CButtonBar::kOk);
        Tick(30);
        Key(40);
        Key(13);
        Tick(30);
    }
    bool Load() {
        MenuEntry(3);
        LoadSave()->SelectSlot(0);
        Command(CLoadSaveScreen::kCommandLoadSave);
        return Current() == View();
    }
    // The view as the window shows it now, drawn whole.
    testing_support::Rgb565Image Frame() {
        View()->flags |= kFormRedrawAll;
        Tick(30);
        return Capture();
    }
    // The pixels of the 3D view, row by row, from row `fromRow` of it down.
    std::vector<u16> ViewPixels(const testing_support::Rgb565Image& frame, u32 fromRow = 0) const {
        const CViewState3D& v = View()->viewState;
        std::vector<u16> pixels;
        for (u32 y = v.viewY + fromRow; y < v.viewY + v.viewHeight; ++y)
            for (u32 x = v.viewX; x < v.viewX + v.viewWidth; ++x)
                pixels.push_back(frame.At(static_cast<int>(x), static_cast<int>(y)));
        return pixels;
    }
    // The lower half of the 3D view: the ground near and far, below the sky.
    std::vector<u16> LowerHalf(const testing_support::Rgb565Image& frame) const {
        return ViewPixels(frame, View()->viewState.viewHeight / 2);
    }
    // The pixels of the 3D view that no polygon drew: the screen is cleared to black when the loaded
    // game's view is entered, and no texture of the town is pure black.
    int Undrawn(const testing_support::Rgb565Image& frame) const {
        const std::vector<u16> pixels = ViewPixels(frame);
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), u16{0}));
    }
};

TEST(LoadedPlaceInPlay, ShelterAndWeatherAreTheLoadedPlacesAtOnce) {
    const struct {
        const char* what;
        i32 x, y, facing;  // where the game was saved (the town's own cells)
        i32 savedRain;     // the weather it was saved with
        bool sheltered;
    } cases[] = {
        {"under the arcade's roof in the rain, looking out", 17, 7, 180, kRain, true},
        {"at the arcade's end by its pier, dry", 16, 7, 0, 0, true},
        {"at the arcade's end by its pier in the rain", 16, 7, 0, kRain, true},
        {"on the square in the rain", 10, 16, 0, kRain, false},
        {"on the square, dry", 10, 16, 0, 0, false},
    };
    for (const auto& c : cases) {
        // The running game before the load stands in the other kind of place, in the rain.
        for (const bool runningSheltered : {false, true}) {
            SCOPED_TRACE(std::string(c.what) +
                         (runningSheltered ? ", loaded under the arcade" : ", loaded on the square"));
            LoadRig rig;
            ASSERT_TRUE(rig.Start());
            rig.InTown(c.x, c.y, c.facing, c.savedRain);
            CGameScreen* view = rig.View();
            ASSERT_EQ(view->sheltered, c.sheltered);
            rig.Save();
            ASSERT_EQ(rig.Current(), view);

            if (runningSheltered)
                rig.InTown(18, 7, 270, kRain);
            else
                rig.InTown(10, 17, 270, kRain);
            ASSERT_EQ(view->sheltered, runningSheltered);
            ASSERT_GT(view->renderer.particleCount, 0) << "it rains where the running game is";

            ASSERT_TRUE(rig.Load()) << rig.Game()->saveGames.LastError();
            ASSERT_EQ(view->weather.Intensity(), c.savedRain);
            EXPECT_EQ(view->sheltered, c.sheltered) << "the shelter of the loaded place, before any step";
            const bool rainDrawn =
                (view->viewState.flags & kViewFlagWeather) && view->renderer.particleCount > 0;
            EXPECT_EQ(rainDrawn, c.savedRain != 0 && !c.sheltered)
                << "rain falls only in the open and only when it rains";
            if (rainDrawn) {
                EXPECT_EQ(view->renderer.particleCount, c.savedRain);
            }
            const testing_support::Rgb565Image loaded = rig.Frame();
            EXPECT_EQ(rig.Undrawn(loaded), 0) << "the whole view is drawn, the near ground too";
            // The same place entered again by a map change, in the loaded game: the ground and what
            // stands on it are drawn as the load drew them (where no rain falls, whose streaks land
            // anywhere; the sky turns as time passes).
            if (!rainDrawn) {
                const i32 x = view->playerX, y = view->playerY, facing = view->facing;
                view->EnterMapAt(view->world, view->section, x - 7, y - 7, facing / 90);
                rig.Settle();
                ASSERT_EQ(view->playerX, x);
                EXPECT_TRUE(rig.LowerHalf(rig.Frame()) == rig.LowerHalf(loaded))
                    << "the load drew the place as entering it does";
            }
        }
    }
}

}  // namespace
