// Long views, up to the largest visible distance a map can ask for (15 cells): every pixel of the view
// is written in every facing, and when a view holds more than the draw list takes, what is given up is
// the farthest, so the near part of the view stays whole.
#include "SceneFixture.h"
#include "bench/scenes/DressedScenes.h"

#include <gtest/gtest.h>

namespace {

// The view's pixels that a frame leaves unwritten: the frame is drawn over the view filled with one
// colour and then over the view filled with another; a pixel the frame writes is the same in both.
std::vector<bool> Unwritten(scene::Scene& s) {
    auto frameOver = [&](u16 colour) {
        for (i32 y = 0; y < s.height; ++y)
            for (i32 x = 0; x < s.width; ++x)
                s.memory[static_cast<size_t>(y + s.guard) * static_cast<size_t>(s.bufferWidth) +
                         static_cast<size_t>(x + s.guard)] = colour;
        s.Render();
        return s.ViewPixels();
    };
    const std::vector<u16> a = frameOver(0x0000), b = frameOver(0xFFFF);
    std::vector<bool> unwritten(a.size());
    for (size_t k = 0; k < a.size(); ++k) unwritten[k] = a[k] != b[k];
    return unwritten;
}

size_t Count(const std::vector<bool>& v, size_t from = 0) {
    size_t n = 0;
    for (size_t k = from; k < v.size(); ++k) n += v[k];
    return n;
}

// The benchmark's scenes (a corridor, an open hall, a hall of pillars and the dressed pillar hall) and
// the pillar hall dressed with every ground and wall kind, each from its own place.
struct LongViewScene {
    const char* name;
    int pose;
    void (*dress)(scene::Scene&);
};
const LongViewScene kScenes[] = {
    {"corridor", 0, nullptr},
    {"open hall", 1, nullptr},
    {"pillar hall", 2, nullptr},
    {"dressed hall", 3, &scene::DressHall},
    {"hall of kinds", 3, &scene::DressKinds},
};

TEST(LongViewTest, EveryPixelOfALongViewIsWrittenInEveryFacing) {
    for (const LongViewScene& c : kScenes) {
        const scene::ScenePose pose = scene::PoseOf(c.pose);
        // The scene's own heading, or a free one near north where the scene's is an axis.
        const i32 free = pose.angle % (90 << 16) ? pose.angle : (20 << 16) + 0x4000;
        for (i32 cells = 11; cells <= 15; ++cells) {
            for (i32 angle : {0, 90 << 16, 180 << 16, 270 << 16, free}) {
                scene::Scene s(pose.map, 380, 320);
                if (c.dress) c.dress(s);
                s.view->visibleDistance = cells * kFogStep;
                s.view->fogStart = 2 * kFogStep;
                s.Pose(pose.cx, pose.cy, 512, 512, angle);
                const size_t unwritten = Count(Unwritten(s));
                EXPECT_EQ(unwritten, 0u)
                    << c.name << ", " << cells << " cells, angle " << (angle >> 16) << "." << (angle & 0xFFFF)
                    << ": " << (100.0 * unwritten / (380 * 320)) << " % of the view unwritten, "
                    << s.renderer->stats.polygonsDropped << " polygons dropped";
                EXPECT_TRUE(s.GuardIntact()) << c.name;
            }
        }
    }
}

// A hall far busier than any map: every floor cell holds a pile of ten pictures and two sprites, so a
// long view from the middle of the hall asks for several times what the draw list holds. The near part
// of the view, the lower third, is whole in every facing; only the far part can lack what was given up.
TEST(LongViewTest, ABusyLongViewGivesUpItsFarthestPolygons) {
    const scene::ScenePose pose = scene::PoseOf(2);
    for (i32 angle : {0, 90 << 16, 180 << 16, 270 << 16, pose.angle}) {
        scene::Scene s(pose.map, 380, 320);
        scene::art::AddPictures(s);
        for (u16 k = 0; k < 10; ++k)
            s.view->pictureGroups[1].pictures[k] = k % 2 ? scene::art::kSprite : scene::art::kDecal;
        s.view->cellObjects[1] =
            CCellObject{scene::art::kSprite, 0, scene::Units(300), scene::Units(300), 0, 0, 0};
        s.view->cellObjects[2] =
            CCellObject{scene::art::kSprite, 0, scene::Units(700), scene::Units(600), 0, 0, 0};
        for (i32 y = 1; y < 34; ++y)
            for (i32 x = 1; x < 34; ++x)
                if (!s.IsWall(x, y)) {
                    CCellView& cell = s.CellAt(x, y);
                    cell.pictureGroup = 1;
                    cell.cellObject[0] = 1;
                    cell.cellObject[1] = 2;
                }
        s.view->visibleDistance = 15 * kFogStep;
        s.view->fogStart = 2 * kFogStep;
        s.Pose(17, 17, 512, 512, angle);
        const std::vector<bool> unwritten = Unwritten(s);
        EXPECT_GT(s.renderer->stats.polygonsDropped, 0u) << "angle " << (angle >> 16);
        EXPECT_EQ(Count(unwritten, static_cast<size_t>(380 * (320 * 2 / 3))), 0u)
            << "angle " << (angle >> 16);
    }
}

}  // namespace
