// Standing still, the game view draws nothing and hands nothing to the window: what it showed stays
// in the frame buffer and on the window. Whatever does change is drawn and shown in the tick it
// happens, and the frame then is the very frame a full redraw of the same moment gives.
#include "tests/app/PlayRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "display/Video.h"

namespace {

using testing_support::PlayRig;

// The town square, its people sent away, the sky held still: nothing that shows moves by itself.
struct QuietTown : PlayRig {
    bool Start() {
        if (!StartInTown()) return false;
        Calm();
        // Out in the open south of the inn, the sky in view.
        PlaceAt(17, 22, testing_support::kSouth);
        View()->movingSky = false;
        SettleView();
        for (int i = 0; i < 5; ++i) Tick(30);
        return true;
    }
    u16* Frame() const { return Game()->video->Pixels(); }
    size_t FramePixels() const {
        return static_cast<size_t>(Game()->video->Width()) * Game()->video->Height();
    }
    std::vector<u16> FrameCopy() const { return std::vector<u16>(Frame(), Frame() + FramePixels()); }
    std::vector<u16> ShownCopy() const { return window->Shown().pixels; }
    // The frame drawn afresh from nothing kept: the whole screen, the 3D view filled anew.
    std::vector<u16> FullRedraw() {
        CGameScreen* view = View();
        std::vector<u16> before = FrameCopy();
        view->renderer.ForgetKeptFrame();
        view->flags |= kFormRedrawAll;
        view->Draw();
        std::vector<u16> full = FrameCopy();
        // What the redraw left is what the frame held: the next tick starts from the same pixels.
        std::copy(before.begin(), before.end(), Frame());
        return full;
    }
};

// Spots in the view, the map, the compass, the gauges and the HUD's panels.
std::vector<size_t> PoisonSpots(const QuietTown& rig) {
    const CGameScreen* view = rig.View();
    const u32 width = rig.Game()->video->Width();
    auto at = [&](i32 x, i32 y) { return static_cast<size_t>(y) * width + static_cast<size_t>(x); };
    std::vector<size_t> spots;
    const auto& v = view->viewState;
    spots.push_back(
        at(static_cast<i32>(v.viewX + v.viewWidth / 2), static_cast<i32>(v.viewY + v.viewHeight / 2)));
    spots.push_back(at(static_cast<i32>(v.viewX + 3), static_cast<i32>(v.viewY + v.viewHeight - 3)));
    for (const CWidget* w :
         {static_cast<const CWidget*>(&view->mapView), static_cast<const CWidget*>(&view->compass),
          static_cast<const CWidget*>(&view->hpBar), static_cast<const CWidget*>(&view->hudBottom),
          static_cast<const CWidget*>(&view->hudSide), static_cast<const CWidget*>(&view->portrait)})
        if (w->IsShown()) spots.push_back(at(w->x + w->w / 2, w->y + w->h / 2));
    return spots;
}

// Pixels the game did not draw, put straight into the frame buffer at the spots: any drawing there
// covers them. Restore puts back what the spots held.
struct PoisonedSpots {
    static constexpr u16 kPoison = 0xF81F;
    PoisonedSpots(QuietTown& r, std::vector<size_t> at) : rig(r), spots(std::move(at)) {
        for (size_t s : spots) {
            kept.push_back(rig.Frame()[s]);
            rig.Frame()[s] = kPoison;
        }
    }
    void ExpectUndrawn(const char* when) const {
        for (size_t k = 0; k < spots.size(); ++k)
            EXPECT_EQ(rig.Frame()[spots[k]], kPoison) << "spot " << k << " was drawn again " << when;
    }
    void Restore() const {
        for (size_t k = 0; k < spots.size(); ++k) rig.Frame()[spots[k]] = kept[k];
    }

    QuietTown& rig;
    std::vector<size_t> spots;
    std::vector<u16> kept;
};

TEST(IdleDraw, StandingStillInTheTownDrawsAndShowsNothing) {
    QuietTown rig;
    ASSERT_TRUE(rig.Start());
    const std::vector<size_t> spots = PoisonSpots(rig);
    ASSERT_GE(spots.size(), 6u);
    const PoisonedSpots poisoned(rig, spots);
    const u32 presents = rig.window->PresentCount();
    for (int i = 0; i < 60; ++i) rig.Tick(30);
    poisoned.ExpectUndrawn("while nothing changed");
    EXPECT_EQ(rig.window->PresentCount(), presents) << "a frame was shown while nothing changed";
    poisoned.Restore();
}

// A message left open over the view: the box was drawn when it came, and then nothing is drawn or
// shown again until something changes. When the sky turns behind it, the box stays over the view.
TEST(IdleDraw, AMessageLeftOpenDrawsAndShowsNothingMore) {
    QuietTown rig;
    ASSERT_TRUE(rig.Start());
    CGameScreen* view = rig.View();
    view->PostMessageEvent("Something happens.", 1, nullptr);
    for (int i = 0; i < 5; ++i) rig.Tick(30);
    ASSERT_EQ(view->screenMode, CGameScreen::kModeMessage);
    const PoisonedSpots poisoned(rig, PoisonSpots(rig));
    const u32 presents = rig.window->PresentCount();
    const u32 drawn = view->renderer.framesDrawn;
    for (int i = 0; i < 60; ++i) rig.Tick(30);
    poisoned.ExpectUndrawn("while nothing changed");
    EXPECT_EQ(view->renderer.framesDrawn, drawn) << "the view was drawn again under the open message";
    EXPECT_EQ(rig.window->PresentCount(), presents) << "a frame was shown while nothing changed";
    poisoned.Restore();

    view->movingSky = true;
    for (int i = 0; i < 40; ++i) rig.Tick(30);
    ASSERT_EQ(view->screenMode, CGameScreen::kModeMessage);
    EXPECT_GT(rig.window->PresentCount(), presents) << "the sky's turn did not show";
    EXPECT_TRUE(rig.ShownCopy() == rig.FrameCopy());
    EXPECT_TRUE(rig.FullRedraw() == rig.FrameCopy()) << "the sky turned under the message is not a full redraw's";
}

// Under a roof no pixel of the sky shows: the sky turning on is nothing to draw. (The surface's one roofed
// room, the inn, became a map of its own; the test lays the room it was back into the inn's walls on
// the square: a paved floor under the inn's ceiling, closed all round.)
TEST(IdleDraw, ASkyThatNoPixelShowsTurnsWithoutDrawing) {
    QuietTown rig;
    ASSERT_TRUE(rig.Start());
    CGameScreen* view = rig.View();
    u16 ceiling = kNoCellIndex;
    const CMapObjectTable& objects = *rig.Game()->GetMapObjects();
    for (u32 i = 0; objects.At(i); ++i)
        if (std::string(objects.At(i)->GetName()) == "base_innceiling") ceiling = static_cast<u16>(i);
    ASSERT_NE(ceiling, kNoCellIndex);
    constexpr i32 kOffset = 7;  // the town piece's cells in the surface window
    const CMapCell paving = *view->window.Cell(14 + kOffset, 12 + kOffset);
    for (i32 y = 8; y <= 12; ++y)
        for (i32 x = 8; x <= 12; ++x) {
            *view->window.Cell(x + kOffset, y + kOffset) = paving;
            CStoredCell roofed;
            roofed.centre = ceiling;
            *view->window.StoredCell(x + kOffset, y + kOffset) = roofed;
        }
    view->RebuildViewCaches();
    rig.PlaceAt(10, 12, testing_support::kNorth);
    view->movingSky = true;
    for (int i = 0; i < 10; ++i) rig.Tick(30);
    const u32 drawn = view->renderer.framesDrawn;
    const u32 presents = rig.window->PresentCount();
    const i32 sky = view->viewState.skyAngle;
    for (int i = 0; i < 60; ++i) rig.Tick(30);
    EXPECT_NE(view->viewState.skyAngle, sky) << "the sky did not turn";
    EXPECT_LE(view->renderer.framesDrawn, drawn + 1) << "the hidden sky's turn drew the view again and again";
    EXPECT_EQ(rig.window->PresentCount(), presents);
    EXPECT_TRUE(rig.FullRedraw() == rig.FrameCopy());
}

// Out in the street the sky turns in view: each turn draws the sky's pixels and shows them, and
// neither the ground, the hands nor the HUD is drawn again.
TEST(IdleDraw, TheSkyTurningInViewDrawsTheSkyAlone) {
    QuietTown rig;
    ASSERT_TRUE(rig.Start());
    CGameScreen* view = rig.View();
    view->movingSky = true;
    for (int i = 0; i < 10; ++i) rig.Tick(30);
    const auto& v = view->viewState;
    const u32 width = rig.Game()->video->Width();
    // The ground ahead, and the spots of the map, compass, gauges and panels.
    std::vector<size_t> spots = PoisonSpots(rig);
    spots[0] = static_cast<size_t>(v.viewY + v.viewHeight * 2 / 3) * width +
               static_cast<size_t>(v.viewX + v.viewWidth / 2);
    const PoisonedSpots poisoned(rig, spots);
    const std::vector<u16> before = rig.FrameCopy();
    const u32 presents = rig.window->PresentCount();
    const i32 sky = v.skyAngle;
    for (int i = 0; i < 40; ++i) rig.Tick(30);
    EXPECT_NE(v.skyAngle, sky) << "the sky did not turn";
    poisoned.ExpectUndrawn("for the sky's turn");
    EXPECT_TRUE(rig.FrameCopy() != before) << "the sky's turn did not show";
    EXPECT_GT(rig.window->PresentCount(), presents);
    poisoned.Restore();
    EXPECT_TRUE(rig.FullRedraw() == rig.FrameCopy()) << "the sky drawn alone is not the full frame's";
}

// Turning changes the view, the compass and the map's arrow. The rest of the HUD, the panel under the
// compass included, is drawn again only where the compass lies: the gauges, the portrait, the
// buttons and the panels elsewhere keep their pixels, and every frame is the one a full redraw gives.
TEST(IdleDraw, TurningDrawsTheHudOnlyWhereItChanged) {
    QuietTown rig;
    ASSERT_TRUE(rig.Start());
    CGameScreen* view = rig.View();
    const u32 width = rig.Game()->video->Width();
    auto at = [&](i32 x, i32 y) { return static_cast<size_t>(y) * width + static_cast<size_t>(x); };
    std::vector<size_t> spots;
    for (const CWidget* w :
         {static_cast<const CWidget*>(&view->hpBar), static_cast<const CWidget*>(&view->manaBar),
          static_cast<const CWidget*>(&view->portrait), static_cast<const CWidget*>(&view->hudBottom)})
        if (w->IsShown()) spots.push_back(at(w->x + w->w / 2, w->y + w->h / 2));
    // The side panel's lowest corner, below the compass and the map.
    const CWidget& side = view->hudSide;
    if (side.IsShown()) spots.push_back(at(side.x + 2, side.y + side.h - 3));
    ASSERT_GE(spots.size(), 4u);
    const PoisonedSpots poisoned(rig, spots);
    const i32 facing = view->facing;
    rig.Key(37);
    for (int t = 0; t < 12; ++t) rig.Tick(30);
    ASSERT_NE(view->facing, facing) << "the player did not turn";
    poisoned.ExpectUndrawn("for the turn");
    poisoned.Restore();
    EXPECT_TRUE(rig.FullRedraw() == rig.FrameCopy()) << "the turned frame is not a full redraw's";
}

// After each tick the window shows what the frame buffer holds, and where the change should show,
// it did.
struct Change {
    const char* name;
    std::function<void(QuietTown&)> make;
    // Ticks within which it must show (a message waits for the dispatcher's tick).
    int ticks;
    // Rain and snow fall on every frame anew and at random: their frame is not a full redraw's.
    bool randomPixels = false;
};

TEST(IdleDraw, EveryChangeIsDrawnAndShownInItsTick) {
    const Change changes[] = {
        {"message", [](QuietTown& r) { r.View()->PostMessageEvent("Something happens.", 1, nullptr); }, 3},
        {"step", [](QuietTown& r) { r.Key(38); }, 3},
        {"turn", [](QuietTown& r) { r.Key(37); }, 3},
        {"hit points", [](QuietTown& r) { r.View()->SetHpGauge(40); }, 2},
        {"sky drift", [](QuietTown& r) { r.View()->movingSky = true; }, 6},
        {"rain",
         [](QuietTown& r) {
             CGameScreen* v = r.View();
             v->weather.SetIntensity(700, v->section, v->gameClock.minutes);
             v->UpdateSkyPicture();
             v->UpdateShelter();
         },
         3, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        QuietTown rig;
        ASSERT_TRUE(rig.Start());
        const std::vector<u16> start = rig.FrameCopy();
        const u32 presents = rig.window->PresentCount();
        change.make(rig);
        bool shown = false;
        for (int t = 0; t < change.ticks; ++t) {
            rig.Tick(30);
            const std::vector<u16> frame = rig.FrameCopy();
            shown = shown || frame != start;
            EXPECT_TRUE(rig.ShownCopy() == frame) << "tick " << t << ": the window shows another frame";
            if (!change.randomPixels) {
                EXPECT_TRUE(rig.FullRedraw() == frame)
                    << "tick " << t << ": not the frame a full redraw gives";
            }
        }
        EXPECT_TRUE(shown) << "the change did not show";
        EXPECT_GT(rig.window->PresentCount(), presents) << "the change was not shown";
        // Then standing still again: what shows stays the full redraw's.
        for (int i = 0; i < 40; ++i) rig.Tick(30);
        rig.View()->movingSky = false;
        if (rig.View()->screenMode == CGameScreen::kModeMessage) rig.CloseMessage();
        for (int i = 0; i < 5; ++i) rig.Tick(30);
        EXPECT_TRUE(rig.ShownCopy() == rig.FrameCopy());
        if (!change.randomPixels) {
            EXPECT_TRUE(rig.FullRedraw() == rig.FrameCopy());
        }
    }
}

// A creature fighting in view: every tick shows the frame a full redraw gives.
TEST(IdleDraw, ACreatureFightingInViewIsDrawnAsItMoves) {
    // In the cellar where the game begins.
    struct Cellar : QuietTown {
        bool Start() { return PlayRig::Start(); }
    } rig;
    ASSERT_TRUE(rig.Start());
    CGameScreen* view = rig.View();
    // Right ahead: a skeleton that strikes at the player, who is hurt and shown so.
    const u32 ahead = CGameScreen::DirectionOfFacing(view->facing);
    i32 sx = 0, sy = 0;
    CMapSection* at = nullptr;
    ASSERT_TRUE(view->window.WindowToSectionCell(view->playerX + CGameScreen::kDx[ahead],
                                                 view->playerY + CGameScreen::kDy[ahead], at, sx, sy));
    ASSERT_NE(rig.OnlyHostileAt("base_skeleton_warrior", sx, sy), nullptr);
    const i32 hp = view->GetPlayer()->hp;
    int changed = 0;
    std::vector<u16> before = rig.FrameCopy();
    for (int t = 0; t < 80 && view->GetPlayer()->hp > 5; ++t) {
        rig.Tick(30);
        const std::vector<u16> frame = rig.FrameCopy();
        changed += frame != before;
        ASSERT_TRUE(rig.ShownCopy() == frame) << "tick " << t;
        ASSERT_TRUE(rig.FullRedraw() == frame) << "tick " << t;
        before = frame;
    }
    EXPECT_GT(changed, 3) << "the creature did not move in view";
    EXPECT_LT(rig.View()->GetPlayer()->hp, hp) << "the creature did not strike";
}

}  // namespace
