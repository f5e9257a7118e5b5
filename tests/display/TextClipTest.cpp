// A line that starts left of or above the target is clipped, not lost: what shows is the part of the
// same line drawn inside.
#include "display/DrawRecord.h"
#include "display/FontSet.h"
#include "display/Renderer.h"
#include "tests/display/DrawTestUtil.h"
#include "tests/support/FakeDisplayHost.h"

#include <gtest/gtest.h>

namespace {

struct Fonts {
    explicit Fonts(int orientation = 0) : frame(120, 40, orientation, 0) {
        host.mode = 11;
        loaded = set.LoadFonts(host, &frame.R());
        set.Select(0, 0xFFFFFF, 0x000000);
    }
    testing_support::FakeDisplayHost host;
    drawtest::Frame frame;
    CFontSet set;
    bool loaded = false;
};

}  // namespace

TEST(TextClip, ALineLeftOfOrAboveTheTargetShowsItsInsidePart) {
    struct Case {
        i32 left, top;
    } cases[] = {{-3, 0}, {0, -3}, {-5, -2}, {-1, 10}};
    Fonts inside;
    ASSERT_TRUE(inside.loaded);
    inside.set.DrawTextBox(10, 10, 120, 40, "WAW", CFontSet::kOneLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.top);
        Fonts cut;
        cut.set.DrawTextBox(c.left, c.top, 120, 40, "WAW", CFontSet::kOneLine);
        EXPECT_EQ(cut.set.Run().x, c.left);
        EXPECT_EQ(cut.set.Run().y, c.top);
        int lit = 0, differing = 0;
        for (int y = 0; y + 10 - c.top < 40; ++y)
            for (int x = 0; x + 10 - c.left < 120; ++x) {
                lit += cut.frame.At(x, y) != 0;
                differing += cut.frame.At(x, y) != inside.frame.At(x + 10 - c.left, y + 10 - c.top);
            }
        EXPECT_GT(lit, 0);
        EXPECT_EQ(differing, 0);

        EXPECT_TRUE(cut.frame.GuardsIntact());
    }
}

TEST(TextClip, RightAlignedTextWiderThanItsBoxAtTheLeftEdgeShowsItsEnd) {
    Fonts f;
    ASSERT_TRUE(f.loaded);
    // A word wider than the box counts its first glyph's advance only, so the line starts left of it.
    f.set.DrawTextBox(0, 5, 12, 40, "WWWW", CFontSet::kAlignRight);
    ASSERT_LT(f.set.Run().x, 0);
    int lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 12; ++x) lit += f.frame.At(x, y) != 0;
    EXPECT_GT(lit, 0);
    EXPECT_TRUE(f.frame.GuardsIntact());
}

// A box that cuts its text to itself (a rolling text's line coming up through its bottom edge, a word
// wider than its box) shows of the text the part inside the box, pixel for pixel as the same box
// draws it uncut, and nothing outside: in every turn of the screen, drawn at once or recorded and
// replayed, whole or within a clip of the frame.
TEST(TextClip, ABoxThatCutsItsTextShowsThePartInsideItAlone) {
    struct Case {
        const char* what;
        i32 left, top, right;
        // The box ends half the glyphs' height below its top, else at the target's bottom.
        bool halfTheGlyphs;
    } cases[] = {
        {"the lower rows cut", 10, 10, 120, true},
        {"the right end cut", 10, 10, 31, false},
        {"both cut", 10, 10, 31, true},
        {"a box reaching past the target's top left", -4, -1, 25, true},
    };
    enum How { kAtOnce, kReplayedWhole, kReplayedInClip };
    struct Replay {
        const char* what;
        How how;
        CDirtyRect clip;
    } replays[] = {
        {"drawn at once", kAtOnce, {0, 0, 120, 40}},
        {"replayed whole", kReplayedWhole, {0, 0, 120, 40}},
        {"replayed within a clip", kReplayedInClip, {13, 0, 100, 30}},
    };
    for (int orientation = 0; orientation < 3; ++orientation)
        for (const Case& c : cases) {
            Fonts uncut(orientation);
            ASSERT_TRUE(uncut.loaded);
            const i32 bottom = c.halfTheGlyphs ? c.top + uncut.set.CurrentFont()->Strip().height / 2 : 40;
            // One word wider than the narrow boxes: it stays whole on its line.
            uncut.set.DrawTextBox(c.left, c.top, c.right, bottom, "WAWAW", 0);
            for (const Replay& r : replays) {
                SCOPED_TRACE(testing::Message()
                             << c.what << ", " << r.what << ", orientation " << orientation);
                Fonts cut(orientation);
                CDrawRecord record;
                if (r.how != kAtOnce) cut.frame.R().Record(&record);
                cut.set.DrawTextBox(c.left, c.top, c.right, bottom, "WAWAW", CFontSet::kClip);
                cut.frame.R().Record(nullptr);
                if (r.how == kReplayedWhole) cut.frame.R().Replay(record);
                if (r.how == kReplayedInClip) cut.frame.R().Replay(record, r.clip);
                int shown = 0, cutAway = 0, wrong = 0;
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < 120; ++x) {
                        const bool inBox = x >= c.left && x < c.right && y >= c.top && y < bottom;
                        const bool inClip =
                            x >= r.clip.left && x < r.clip.right && y >= r.clip.top && y < r.clip.bottom;
                        const u16 expected = inBox && inClip ? uncut.frame.At(x, y) : 0;
                        shown += expected != 0;
                        cutAway += !inBox && uncut.frame.At(x, y) != 0;
                        wrong += cut.frame.At(x, y) != expected;
                    }
                EXPECT_GT(shown, 0);
                EXPECT_GT(cutAway, 0);
                EXPECT_EQ(wrong, 0);
                EXPECT_TRUE(cut.frame.GuardsIntact());
            }
        }
}
