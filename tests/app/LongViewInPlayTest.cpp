// The built world's town and vale seen as far as a map's view can reach (up to 15 cells): every pixel
// of the 3D view is drawn, whichever way the player faces.
#include <gtest/gtest.h>

#include "data/WorldLists.h"
#include "tests/app/NewGameRig.h"
#include "world/GameScreen.h"

namespace {

// The view's pixels that the game's next frame leaves as they were: the view is filled with one colour
// and drawn, then filled with another and drawn; a pixel that shows each fill's colour after its frame
// was never drawn.
int UnwrittenPixels(testing_support::NewGameRig& rig) {
    CGameScreen* view = rig.View();
    const CViewState3D& v = view->viewState;
    const int x0 = static_cast<int>(v.viewX), y0 = static_cast<int>(v.viewY);
    const int w = static_cast<int>(v.viewWidth), h = static_cast<int>(v.viewHeight);
    auto frameOver = [&](u16 colour) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                v.frameBuffer.pixels[static_cast<size_t>(y0 + y) * static_cast<size_t>(v.frameBuffer.pitch) +
                                     static_cast<size_t>(x0 + x)] = colour;
        // The view is drawn afresh, not put back from the last frame's pixels.
        view->renderer.ForgetKeptFrame();
        rig.Tick(30);
        return rig.Capture();
    };
    constexpr u16 kMagenta = 0xF81F, kGreen = 0x07E0;
    const testing_support::Rgb565Image a = frameOver(kMagenta), b = frameOver(kGreen);
    int unwritten = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) unwritten += a.At(x, y) == kMagenta && b.At(x, y) == kGreen;
    return unwritten;
}

// Underground, the map's visibility byte sets how far the view reaches (the byte's hundredths times six
// cells, so 184 gives 11 cells and 250 the largest, 15); the cellar and the crypt are seen with the bytes
// for 11 to 15 cells. The surface's skies reach 7 cells at most; its town and vale are drawn at the same
// distances too, the town from its square before the inn's door, where the houses round it and the
// road south are seen.
TEST(LongViewInPlay, TheCellarTheCryptTheTownAndTheValeAreDrawnWholeAsFarAsAViewReaches) {
    testing_support::NewGameRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    CWorld* world = rig.Game()->worlds->Current();
    ASSERT_EQ(view->viewState.frameBuffer.orientation, 0);
    const struct {
        const char* map;
        int x, y;
    } places[] = {{"base_cellar", 17, 17}, {"base_cellar", 17, 30}, {"base_crypt", 17, 31},
                  {"base_s0202", 10, 16},  {"base_s0201", 10, 14},  {"base_s0101", 10, 10}};
    for (const auto& p : places) {
        CMapSection* s = world->FindSectionByName(p.map);
        ASSERT_NE(s, nullptr) << p.map;
        if (view->section != s) view->EnterMapAt(world, s, p.x, p.y, 0);
        view->SetPosition(p.x, p.y);
        for (i32 cells = 11; cells <= 15; ++cells) {
            if (s->IsSurface()) {
                view->viewState.visibleDistance = cells * kFogStep;
            } else {
                s->SetFog(static_cast<u8>((cells * 100 + 5) / 6), s->lightBColour);
                view->UpdateSkyPicture();
                ASSERT_EQ(view->viewState.visibleDistance, cells * kFogStep) << p.map;
            }
            for (int facing : {0, 90, 180, 270, 20}) {
                view->facing = view->targetFacing = facing;
                rig.SettleView();
                EXPECT_EQ(UnwrittenPixels(rig), 0)
                    << p.map << " " << p.x << "," << p.y << " facing " << facing << ", " << cells
                    << " cells: " << view->renderer.stats.polygonsDropped << " polygons dropped";
            }
        }
    }
}

}  // namespace
