// The background leaves out the pixels that walls drawn after it write: the cover must name no pixel
// that the walls do not write. (The scene tests draw frames with and without it.)
#include "RandomTexture.h"

#include "view3d/BackgroundCover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The covered pixels of rows 0 .. height - 1, row by row, as the uncovered runs leave them.
std::vector<bool> Covered(const CBackgroundCover& cover, i32 width, i32 height) {
    std::vector<bool> covered(static_cast<size_t>(width * height), true);
    for (i32 y = 0; y < height; ++y)
        cover.ForEachUncoveredRun(y, 0, width, [&](i32 k, i32 n) {
            for (i32 x = k; x < k + n; ++x) covered[static_cast<size_t>(y * width + x)] = false;
        });
    return covered;
}

// A wall polygon of any shape the clipper gives (convex, clockwise on the screen), drawn by each wall
// filler into a target of every turn: the pixels the cover names are exactly those the filler writes.
TEST(BackgroundCover, WallColumnsAreThePixelsTheWallFillersWrite) {
    constexpr i32 W = 90, H = 60;
    const CTexturedFiller fillers[] = {FillColumnPolygon7, FillColumnPolygon8, FillColumnPolygon9};
    std::mt19937 random(77);
    for (int round = 0; round < 240; ++round) {
        RandomTexture textures[2] = {{random, 0, 64, 64, 40}, {random, 0, 64, 64, 40}};
        const int orientation = round % 3;
        std::vector<CScreenVertex> vertices;
        if (round % 2) {
            // An upright quad, as walls mostly are: its left and right sides on the screen's columns.
            const i32 left = static_cast<i32>(random() % 1200),
                      right = left + 1 + static_cast<i32>(random() % 240);
            const i32 upperLeft = static_cast<i32>(random() % 500),
                      upperRight = static_cast<i32>(random() % 500);
            vertices = {{left, upperLeft, 600},
                        {std::min(right, W * 16), upperRight, 900},
                        {std::min(right, W * 16), upperRight + 1 + static_cast<i32>(random() % 450), 900},
                        {left, upperLeft + 1 + static_cast<i32>(random() % 450), 600}};
        } else {
            const int n = 3 + static_cast<int>(random() % 5);
            const double cx = 16.0 * (10 + random() % 70), cy = 16.0 * (10 + random() % 40);
            const double radius = 16.0 * (1 + random() % 40);
            std::vector<double> angles;
            for (int k = 0; k < n; ++k) angles.push_back((random() % 10000) * 6.2831853 / 10000.0);
            std::sort(angles.begin(), angles.end());
            for (const double a : angles)
                vertices.push_back({static_cast<i32>(std::clamp(cx + radius * std::cos(a), 0.0, W * 16.0)),
                                    static_cast<i32>(std::clamp(cy + radius * std::sin(a), 0.0, H * 16.0)),
                                    512 + static_cast<i32>(random() % 4000)});
        }
        const i32 n = static_cast<i32>(vertices.size());
        std::vector<CUVPair> uv(static_cast<size_t>(n), CUVPair{300, 200});
        std::vector<i16> fog(static_cast<size_t>(n), 600);
        CBackgroundCover cover;
        cover.Begin(W, H);
        CoverWallColumns(vertices.data(), n, cover);
        const bool any = cover.Finish();
        const std::vector<bool> covered = any ? Covered(cover, W, H) : std::vector<bool>(W * H, false);
        for (const CTexturedFiller fill : fillers) {
            // The target twice, in two colours: the pixels the filler wrote differ from both.
            std::vector<u16> frames[2];
            for (int k = 0; k < 2; ++k) {
                std::vector<u16> memory(static_cast<size_t>(W * H), k ? 0xFFFF : 0x0000);
                CFrameTarget target;
                target.orientation = orientation;
                target.pitch = orientation == 0 ? W : H;
                target.pixels = orientation == 0   ? memory.data()
                                : orientation == 1 ? memory.data() + static_cast<size_t>(W - 1) * H
                                                   : memory.data() + (H - 1);
                target.width = W, target.height = H;
                SetFrameTargetSteps(target);
                CFillArgs args;
                args.target = &target;
                args.count = n;
                args.vertices = vertices.data();
                args.texCoords = uv.data();
                args.fog = fog.data();
                args.textures[0] = &textures[0].desc;
                args.textures[1] = &textures[1].desc;
                fill(args);
                for (i32 y = 0; y < H; ++y)
                    for (i32 x = 0; x < W; ++x)
                        frames[k].push_back(memory[static_cast<size_t>(FrameOffset(target, x, y) +
                                                                       (target.pixels - memory.data()))]);
            }
            for (i32 i = 0; i < W * H; ++i) {
                const bool written = frames[0][static_cast<size_t>(i)] != 0x0000 ||
                                     frames[1][static_cast<size_t>(i)] != 0xFFFF;
                ASSERT_EQ(covered[static_cast<size_t>(i)], written)
                    << "round " << round << ", orientation " << orientation << ", pixel " << i % W << ","
                    << i / W;
            }
        }
    }
}

// Runs of rows entered column by column in any order, several to a column: every pixel the cover
// names lies in a run entered for its column. Rows outside the cover's rows, and spans from any
// column of any length, are uncovered where not named.
TEST(BackgroundCover, CoversOnlyWhatWasEntered) {
    std::mt19937 random(5);
    const struct { i32 width, rows; } views[] = {{1, 1}, {63, 10}, {64, 40}, {65, 7}, {130, 90}, {480, 400}};
    for (const auto& view : views)
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE(testing::Message() << view.width << " x " << view.rows << ", round " << round);
            std::vector<std::vector<std::pair<i32, i32>>> entered(static_cast<size_t>(view.width));
            CBackgroundCover cover;
            cover.Begin(view.width, view.rows);
            const int runs = static_cast<int>(random() % static_cast<u32>(3 * view.width + 1));
            for (int k = 0; k < runs; ++k) {
                const i32 x = static_cast<i32>(random() % static_cast<u32>(view.width + 4)) - 2;
                const i32 top = static_cast<i32>(random() % static_cast<u32>(view.rows + 10)) - 5;
                const i32 bottom = top + static_cast<i32>(random() % static_cast<u32>(view.rows / 2 + 2)) - 1;
                cover.AddColumn(x, top, bottom);
                if (x >= 0 && x < view.width) entered[static_cast<size_t>(x)].push_back({top, bottom});
                // A second run that meets the first one's bottom: both are covered.
                if (k % 3 == 0) {
                    const i32 below = bottom + static_cast<i32>(random() % 6);
                    cover.AddColumn(x, bottom, below);
                    if (x >= 0 && x < view.width) entered[static_cast<size_t>(x)].push_back({bottom, below});
                }
            }
            if (!cover.Finish()) {
                for (const auto& column : entered)
                    for (const auto& [top, bottom] : column)
                        EXPECT_TRUE(std::min(bottom, view.rows) <= std::max(top, 0));
                continue;
            }
            // Rows past the cover's are never covered; spans start anywhere and end anywhere.
            for (i32 y = -2; y < view.rows + 2; ++y)
                for (int span = 0; span < 3; ++span) {
                    const i32 first = static_cast<i32>(random() % static_cast<u32>(view.width));
                    const i32 n = 1 + static_cast<i32>(random() % static_cast<u32>(view.width - first));
                    std::vector<bool> uncovered(static_cast<size_t>(n), false);
                    i32 previousEnd = -1;
                    cover.ForEachUncoveredRun(y, first, n, [&](i32 k, i32 count) {
                        EXPECT_GT(count, 0);
                        EXPECT_GT(k, previousEnd) << "runs out of order or touching";
                        previousEnd = k + count;
                        for (i32 j = k; j < k + count; ++j) uncovered[static_cast<size_t>(j)] = true;
                    });
                    for (i32 j = 0; j < n; ++j) {
                        const auto& runsOf = entered[static_cast<size_t>(first + j)];
                        const bool inRun = std::any_of(runsOf.begin(), runsOf.end(), [&](const auto& r) {
                            return y >= r.first && y < r.second;
                        });
                        if (!uncovered[static_cast<size_t>(j)]) {
                            EXPECT_TRUE(inRun)
                                << "row " << y << ", column " << first + j << " covered, never entered";
                            EXPECT_TRUE(y >= 0 && y < view.rows);
                        }
                    }
                }
        }
}

// A column's runs that meet or overlap are covered whole, in either order; of two apart, the longer.
TEST(BackgroundCover, AColumnJoinsTheRunsThatMeetAndKeepsTheLongerOfTwoApart) {
    const struct {
        std::vector<std::pair<i32, i32>> runs;
        i32 top, bottom;  // what the column covers
    } cases[] = {
        {{{10, 20}, {20, 30}}, 10, 30},
        {{{20, 30}, {10, 20}}, 10, 30},
        {{{3, 8}, {6, 12}}, 3, 12},
        {{{40, 50}, {0, 5}}, 40, 50},
        {{{0, 5}, {40, 50}}, 40, 50},
        {{{0, 30}, {5, 10}}, 0, 30},
        {{{0, 5}, {40, 50}, {5, 40}}, 5, 50},  // the kept run joins the third, the dropped one stays out
        {{{-5, 3}, {58, 70}}, 0, 3},           // cut to the rows 0 .. 59: 3 rows against 2
        {{{7, 7}, {9, 8}}, 0, 0},              // empty runs cover nothing
    };
    for (const auto& c : cases) {
        CBackgroundCover cover;
        cover.Begin(70, 60);
        for (const auto& [top, bottom] : c.runs) cover.AddColumn(66, top, bottom);
        std::vector<bool> expected(70 * 60, false);
        for (i32 y = c.top; y < c.bottom; ++y) expected[static_cast<size_t>(y * 70 + 66)] = true;
        const bool any = cover.Finish();
        EXPECT_EQ(any, c.bottom > c.top);
        if (any) {
            EXPECT_EQ(Covered(cover, 70, 60), expected)
                << c.runs.size() << " runs to " << c.top << ".." << c.bottom;
        }
    }
}

}  // namespace
