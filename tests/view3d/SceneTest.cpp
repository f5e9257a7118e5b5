// Whole frames of a small corridor world: golden frames at the four axis headings and a free one,
// nothing written outside the view rectangle at random poses, the same frame in every orientation of
// the frame buffer, and occlusion that never changes what is seen (there and in the dressed halls).
#include "SceneFixture.h"
#include "bench/scenes/DressedScenes.h"
#include "tests/support/Png.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using testing_support::MatchesGolden;

const std::vector<std::string> kMap = {
    "###########", "#.........#", "#.###.###.#", "#.#.....#.#", "#.#.###.#.#", "#...#.#...#",
    "#.#.#.#.#.#", "#.#.....#.#", "#.###.###.#", "#.........#", "###########",
};

TEST(SceneTest, CorridorGoldenFrames) {
    struct Case {
        const char* name;
        i32 angle;
    } cases[] = {
        {"view3d_corridor_0", 0},
        {"view3d_corridor_90", 90 << 16},
        {"view3d_corridor_180", 180 << 16},
        {"view3d_corridor_270", 270 << 16},
        {"view3d_corridor_33_5", (33 << 16) + 0x8000},
    };
    for (const Case& c : cases) {
        scene::Scene s(kMap, 380, 320);
        s.Pose(5, 9, 512, 512, c.angle);
        s.Render();
        EXPECT_TRUE(s.GuardIntact()) << c.name;
        EXPECT_GT(s.renderer->stats.polygonsDrawn, 5u) << c.name;
        EXPECT_TRUE(MatchesGolden(c.name, scene::ViewImage(s))) << c.name;
    }
}

TEST(SceneTest, NothingOutsideTheViewAtRandomPoses) {
    std::mt19937 random(17);
    for (i32 size = 0; size < 2; ++size) {
        scene::Scene s(kMap, size ? 190 : 380, size ? 160 : 320, 4);
        for (int i = 0; i < 150; ++i) {
            i32 cx, cy;
            do {
                cx = static_cast<i32>(random() % 11);
                cy = static_cast<i32>(random() % 11);
            } while (s.IsWall(cx, cy));
            s.Pose(cx, cy, static_cast<i32>(random() % 1024), static_cast<i32>(random() % 1024),
                   static_cast<i32>(random() % (360u << 16)));
            s.view->visibleDistance = static_cast<i32>(1 + random() % 20) * kFogStep;
            s.Render();
            ASSERT_TRUE(s.GuardIntact()) << "pose " << i;
            ASSERT_EQ(s.renderer->stats.cornerCacheMisses, 0u) << "pose " << i;
        }
    }
}

TEST(SceneTest, EveryOrientationDrawsTheSameFrame) {
    std::mt19937 random(3);
    for (int i = 0; i < 12; ++i) {
        i32 angle = i < 4 ? (i * 90) << 16 : static_cast<i32>(random() % (360u << 16));
        scene::Scene s0(kMap, 190, 160, 3, 0);
        s0.Pose(1, 5, 300, 700, angle);
        s0.Render();
        for (i32 o = 1; o <= 2; ++o) {
            scene::Scene s(kMap, 190, 160, 3, o);
            s.Pose(1, 5, 300, 700, angle);
            s.Render();
            EXPECT_TRUE(s.GuardIntact());
            EXPECT_EQ(s.ViewPixels(), s0.ViewPixels()) << "orientation " << o << " angle " << angle;
        }
    }
}

TEST(SceneTest, OcclusionChangesNothingSeen) {
    // The walls are side faces that occlude; what they hide must not show in the frame without the
    // pass either.
    std::mt19937 random(5);
    u32 hidden = 0;
    for (int i = 0; i < 60; ++i) {
        scene::Scene a(kMap, 190, 160), b(kMap, 190, 160);
        i32 cx, cy;
        do {
            cx = static_cast<i32>(random() % 11);
            cy = static_cast<i32>(random() % 11);
        } while (a.IsWall(cx, cy));
        i32 angle = static_cast<i32>(random() % (360u << 16));
        a.Pose(cx, cy, 512, 512, angle);
        b.Pose(cx, cy, 512, 512, angle);
        b.renderer->occlusionEnabled = false;
        a.Render();
        b.Render();
        hidden += a.renderer->stats.polygonsEmitted - a.renderer->stats.polygonsVisible;
        std::vector<u16> pa = a.ViewPixels(), pb = b.ViewPixels();
        size_t differ = 0;
        for (size_t k = 0; k < pa.size(); ++k) differ += pa[k] != pb[k];
        EXPECT_EQ(differ, 0u) << "pose " << i;
    }
    EXPECT_GT(hidden, 100u);  // the pass did hide polygons
}

// Frames of the benchmark's pillar hall dressed with roofed pillars (their upper faces of other widths
// than the lower ones) or with every ground and wall kind, under the sky when asked, drawn by two
// renderers side by side, the second changed by `unlike`, at 40 random places and headings (one in
// three a right angle) seen 2 to 15 cells far: `compare` gets both scenes and the pose after each.
template <typename Unlike, typename Compare>
void DressedHallPairs(std::mt19937& random, bool kinds, bool sky, Unlike&& unlike, Compare&& compare) {
    scene::Scene a(scene::Hall(true), 190, 160), b(scene::Hall(true), 190, 160);
    for (scene::Scene* s : {&a, &b}) {
        kinds ? scene::DressKinds(*s) : scene::DressHall(*s);
        if (sky) s->view->flags |= kViewFlagSky;
    }
    unlike(*b.renderer);
    for (int i = 0; i < 40; ++i) {
        i32 cx, cy;
        do {
            cx = 1 + static_cast<i32>(random() % 33);
            cy = 1 + static_cast<i32>(random() % 33);
        } while (a.IsWall(cx, cy));
        const i32 angle = static_cast<i32>(random() % (360u << 16));
        const i32 cells = 2 + static_cast<i32>(random() % 14);
        for (scene::Scene* s : {&a, &b}) {
            s->view->visibleDistance = cells * kFogStep;
            s->view->fogStart = 2 * kFogStep;
            s->Pose(cx, cy, 512, 512, i % 3 ? angle : (angle >> 16) / 90 * (90 << 16));
            s->Render();
        }
        compare(a, b, i);
    }
}

// The same in the dressed halls, as far as a view can reach, and under the sky.
TEST(SceneTest, OcclusionChangesNothingSeenInTheDressedHalls) {
    std::mt19937 random(11);
    for (int setting = 0; setting < 3; ++setting) {
        u32 hidden = 0;
        DressedHallPairs(
            random, setting != 0, setting == 2, [](CRenderer3D& r) { r.occlusionEnabled = false; },
            [&](const scene::Scene& a, const scene::Scene& b, int pose) {
                hidden += a.renderer->stats.polygonsEmitted - a.renderer->stats.polygonsVisible;
                EXPECT_EQ(a.ViewPixels(), b.ViewPixels()) << "setting " << setting << ", pose " << pose;
            });
        EXPECT_GT(hidden, 100u) << "setting " << setting;
    }
}

// The sky leaves out what the walls and pillars standing against it draw over: the frames are those
// drawn with all of the sky.
TEST(SceneTest, TheSkysCoverChangesNothingSeen) {
    std::mt19937 random(31);
    for (const bool kinds : {false, true})
        DressedHallPairs(
            random, kinds, true, [](CRenderer3D& r) { r.coverBackground = false; },
            [&](const scene::Scene& a, const scene::Scene& b, int pose) {
                EXPECT_EQ(a.ViewPixels(), b.ViewPixels())
                    << (kinds ? "every kind" : "roofed pillars") << ", pose " << pose;
            });
}

// The game view's reuse of an unchanged frame: whatever lies in the view before a frame (the HUD,
// the hands, another frame), each frame shows what a fresh fill of its pose shows, and a pose held
// for a third frame and on is not filled again. Poses come back after others, in every orientation.
TEST(SceneTest, AKeptFrameComesBackOnlyForThePoseItWasFilledFor) {
    const i32 poses[][3] = {{5, 9, 0}, {5, 9, 90 << 16}, {3, 7, (33 << 16) + 0x8000}};
    const int sequence[] = {0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 2, 2, 1, 1, 1, 1, 0, 0, 2, 0, 0, 0};
    for (i32 orientation = 0; orientation < 3; ++orientation) {
        scene::Scene kept(kMap, 190, 160, 3, orientation), fresh(kMap, 190, 160, 3, orientation);
        kept.renderer->reuseUnchangedFrame = true;
        CFrameTarget view;
        view.pixels = kept.view->frameBuffer.pixels;
        view.pitch = kept.view->frameBuffer.pitch;
        view.orientation = orientation;
        int held = 0;
        for (size_t i = 0; i < std::size(sequence); ++i) {
            const i32* pose = poses[sequence[i]];
            held = i > 0 && sequence[i] == sequence[i - 1] ? held + 1 : 0;
            for (i32 y = 0; y < 160; ++y)
                for (i32 x = 0; x < 190; ++x)
                    view.pixels[FrameOffset(view, x + 3, y + 3)] = static_cast<u16>(x * y);
            kept.Pose(pose[0], pose[1], 512, 512, pose[2]);
            fresh.Pose(pose[0], pose[1], 512, 512, pose[2]);
            kept.Render();
            fresh.Render();
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << ", frame " << i);
            EXPECT_EQ(kept.ViewPixels(), fresh.ViewPixels());
            EXPECT_TRUE(kept.GuardIntact());
            if (held >= 2) {
                EXPECT_TRUE(kept.renderer->frameReused) << "a pose held still was filled again";
            }
            if (held == 0) {
                EXPECT_FALSE(kept.renderer->frameReused);
            }
        }
    }
}

}  // namespace

namespace {

TEST(SceneTest, AQuarterTurnOfASymmetricWorldDrawsTheSameFrame) {
    // A hall symmetric under quarter turns about the centre of cell (5, 5), in one colour per surface:
    // looking along -y and along -x from that centre must give the same picture, which sets the
    // filler paths of the headings against each other.
    std::vector<std::string> map(11, std::string(11, '.'));
    for (int i = 0; i < 11; ++i) map[0][i] = map[10][i] = map[i][0] = map[i][10] = '#';
    for (auto [x, y] : {std::pair{2, 2}, {2, 8}, {8, 2}, {8, 8}, {5, 2}, {2, 5}, {8, 5}, {5, 8}})
        map[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    auto solid = [](u16 colour) {
        return scene::IndexedRecord(256, 256, std::vector<u8>(256 * 256, 0), {colour});
    };
    std::vector<u16> frames[4];
    for (int q = 0; q < 4; ++q) {
        scene::Scene s(map, 190, 160);
        s.pictures.Add(scene::kBrick, solid(0xA145));
        s.pictures.Add(scene::kFloor, solid(0x3333));
        s.pictures.Add(scene::kCeiling, solid(0x7BCF));
        // The eye stands 490 units behind the player, so the player stands that far ahead of it.
        const i32 back[4][2] = {{0, -490}, {-490, 0}, {0, 490}, {490, 0}};
        s.Pose(5, 5, 512 + back[q][0], 512 + back[q][1], (q * 90) << 16);
        s.Render();
        EXPECT_EQ(s.renderer->eyeX, 5 * 1024 + 512);
        EXPECT_EQ(s.renderer->eyeY, 5 * 1024 + 512);
        frames[q] = s.ViewPixels();
    }
    for (int q = 1; q < 4; ++q) EXPECT_EQ(frames[q], frames[0]) << q * 90 << " degrees";
}

}  // namespace
