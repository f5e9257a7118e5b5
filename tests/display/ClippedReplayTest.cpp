// A record replayed within a clip draws there exactly the pixels the whole replay draws, over every
// kind of operation and picture encoding, and touches nothing outside the clip; what it marks drawn
// lies inside the clip. The game view draws a part under a changed one again only where the change
// lies, which rests on this.
#include "display/DrawRecord.h"
#include "display/Renderer.h"
#include "display/ViewState.h"
#include "tests/display/DrawTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using drawtest::EncodePicture;
using drawtest::Read;

constexpr i32 kWidth = 120, kHeight = 90;

// A picture with see-through texels (0xFFFF) in a checker of 3 x 3 texel squares, even-sized so that
// every encoding takes it.
std::vector<u16> Colours(int w, int h, u16 seed) {
    std::vector<u16> c(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c[static_cast<size_t>(y) * w + x] =
                ((x / 3 + y / 3) % 4 == 0) ? 0xFFFF : static_cast<u16>(seed + x * 2113 + y * 97);
    return c;
}

// The frame with a background of its own, a renderer drawing into it, and a view state taking the
// marks.
struct Frame {
    std::vector<u16> pixels = std::vector<u16>(static_cast<size_t>(kWidth) * kHeight);
    CViewState view;
    CRenderer renderer;
    Frame() {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u16>(i * 40503u);
        view.frameBuffer = {pixels.data(), kWidth, kHeight, kWidth, 0};
        renderer.Init();
        renderer.viewState = &view;
        renderer.SetupView();
    }
};

TEST(ClippedReplay, DrawsInsideTheClipWhatTheWholeReplayDrawsAndNothingElse) {
    std::vector<std::vector<u8>> records;
    std::vector<CPictureData> pictures;
    for (u8 encoding = 0; encoding < 3; ++encoding)
        records.push_back(EncodePicture(encoding, 24, 18, Colours(24, 18, encoding * 5000)));
    records.push_back(EncodePicture(0, 50, 50, Colours(50, 50, 777)));
    for (const auto& r : records) pictures.push_back(Read(r));
    const std::vector<u16> raw = Colours(16, 10, 4242);

    Frame recorder;
    CDrawRecord record;
    CRenderer& r = recorder.renderer;
    r.Record(&record);
    r.FillRect(-5, 30, 60, 17, 0x39E7);
    for (int e = 0; e < 3; ++e) {
        const CPictureData& p = pictures[static_cast<size_t>(e)];
        r.DrawPicture(3 + 37 * e, 2, p, 24, 1, 3, 21, 13);
        r.DrawPictureTransparent(7 + 35 * e, 20, p, 24, 0, 0, 24, 18);
        r.DrawPictureHalfTransparent(11 + 33 * e, 41, p, 24, 2, 22, 14);
        r.DrawPictureTransparentMirrored(-9 + 41 * e, 57, p, 24, 24, 18);
        r.DrawPictureStretched(20 + 30 * e, 66, p, 24, 24, 18, 31, 23);
        r.DrawPictureTiled(95, 5 + 28 * e, p, 24, 18, 29, 23);
        r.DrawPictureTiledTransparent(60 + 9 * e, 45, p, 24, 18, 53, 41);
        r.DrawPictureRotated(60 + 20 * e, 30, p, 24, 18, (35 + 50 * e) * 65536);
        r.DrawGlyph(100 - 20 * e, 70, p, 5, 9, 0x1234, 0x5678, 0x9ABC);
    }
    r.DrawPictureShrunk20(2, 70, pictures[3]);
    r.DrawPictureShrunk30(30, 55, pictures[3]);
    r.DrawPictureShrunk40(85, 60, pictures[3]);
    r.CopyPicture16(70, 12, raw.data(), 16, 2, 1, 13, 9, raw.size());
    r.Record(nullptr);
    ASSERT_FALSE(record.Empty());

    Frame whole;
    whole.renderer.Replay(record);

    const CDirtyRect clips[] = {
        {0, 0, kWidth, kHeight}, {10, 7, 41, 33},   {37, 21, 38, 70},    {1, 1, 119, 2},
        {55, 40, 91, 77},        {-20, -9, 13, 11}, {100, 60, 400, 300}, {63, 44, 63, 80},
    };
    for (const CDirtyRect& clip : clips) {
        SCOPED_TRACE(testing::Message()
                     << "clip " << clip.left << "," << clip.top << " - " << clip.right << "," << clip.bottom);
        Frame part;
        const std::vector<u16> background = part.pixels;
        part.renderer.Replay(record, clip);
        int wrong = 0;
        for (i32 y = 0; y < kHeight; ++y)
            for (i32 x = 0; x < kWidth; ++x) {
                const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                const size_t i = static_cast<size_t>(y) * kWidth + x;
                if (part.pixels[i] != (inside ? whole.pixels[i] : background[i]) && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " inside" : " outside")
                                  << " the clip";
            }
        EXPECT_EQ(wrong, 0);
        const CDirtyRect marked = part.view.unpresented.Bounds();
        if (!marked.Empty()) {
            EXPECT_GE(marked.left, clip.left);
            EXPECT_GE(marked.top, clip.top);
            EXPECT_LE(marked.right, clip.right);
            EXPECT_LE(marked.bottom, clip.bottom);
        }
    }
}

// The damage of a frame as rectangles that do not overlap, covering the very pixels the damage
// covers: overlapping, touching, nested, apart and empty rectangles.
TEST(ClippedReplay, DamageBecomesRectanglesThatDoNotOverlap) {
    u32 seed = 12345;
    auto next = [&](i32 n) { return static_cast<i32>((seed = seed * 1103515245u + 12345u) >> 16) % n; };
    for (int round = 0; round < 300; ++round) {
        std::vector<CDirtyRect> damage;
        const int count = round == 0 ? 0 : 1 + next(7);
        for (int i = 0; i < count; ++i) {
            const i32 x = next(40), y = next(30);
            damage.push_back(CDirtyRect{x, y, x + next(25), y + next(20)});  // some are empty
        }
        if (round % 5 == 1 && !damage.empty()) damage.push_back(damage.front());
        std::vector<CDirtyRect> cover;
        DisjointCover(damage, cover);
        std::vector<int> want(64 * 50, 0), got(64 * 50, 0);
        for (const CDirtyRect& r : damage)
            for (i32 y = r.top; y < r.bottom; ++y)
                for (i32 x = r.left; x < r.right; ++x) want[static_cast<size_t>(y) * 64 + x] = 1;
        for (const CDirtyRect& r : cover) {
            ASSERT_FALSE(r.Empty());
            for (i32 y = r.top; y < r.bottom; ++y)
                for (i32 x = r.left; x < r.right; ++x) ++got[static_cast<size_t>(y) * 64 + x];
        }
        ASSERT_EQ(got, want) << "round " << round << ": a pixel covered twice, or missed, or added";
    }
}

}  // namespace
