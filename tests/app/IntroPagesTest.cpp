// The new game's intro as a user sees it: a page's script speaks into the page's own text, and its
// pictures show what the text speaks of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "screens/frontend/PagesScreen.h"
#include "tests/support/FrameRig.h"
#include "ui/ScreenIds.h"

namespace {

// From the splash to the intro as a player goes: past the splash, the menu's first entry outside a
// game ("Start new game"); null when the pages do not come.
CPagesScreen* WalkToTheIntro(testing_support::FrameRig& rig) {
    rig.Key(27);
    if (rig.Current() != rig.Game()->GetScreen(kScreenMainMenu)) return nullptr;
    rig.Tick(30);
    rig.Key(40);
    rig.Key(32);
    if (!rig.TickUntilScreen(kScreenPages, 300)) return nullptr;
    return dynamic_cast<CPagesScreen*>(rig.Current());
}

// The roll's lines as one text, a space between lines.
std::string RollText(const CTimedText& roll) {
    std::string all;
    for (u32 i = 0; i < roll.lines.GetCount(); ++i) all += std::string(roll.lines.GetText(i)) + " ";
    return all;
}

bool RollHolds(const CTimedText& roll, const std::string& words) {
    return RollText(roll).find(words) != std::string::npos;
}

TEST(IntroPages, ThePageScriptsMessageJoinsThePagesText) {
    testing_support::FrameRig rig;
    ASSERT_TRUE(rig.StartOnBuiltDatabase());
    CPagesScreen* pages = WalkToTheIntro(rig);
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->sequence.pages.size(), 3u);
    const std::string message = "The roofs of Vantrel Town show over the hedges. Tell us who you are.";
    EXPECT_FALSE(RollHolds(pages->text, message));

    rig.Tick(30);
    rig.Key(32);
    rig.Tick(30);
    rig.Key(32);
    ASSERT_EQ(pages->pageIndex, 2u);
    // The page's words, then the script's, which end on the question the creation that follows
    // answers.
    const std::string all = RollText(pages->text);
    const size_t page = all.find("a stranger with little more than a name.");
    const size_t spoken = all.find(message);
    ASSERT_NE(page, std::string::npos) << all;
    ASSERT_NE(spoken, std::string::npos) << all;
    EXPECT_LT(page, spoken);
    EXPECT_EQ(all.find("Tell us who you are."), all.rfind("Tell us who you are.")) << all;
}

// Where a frame differs from another outside a rectangle: how many pixels, and the first of them.
struct Changed {
    int pixels = 0;
    int x = -1, y = -1, ms = -1;
    void Add(int px, int py, int at) {
        if (pixels++ == 0) x = px, y = py, ms = at;
    }
};

bool Inside(const CWidget& w, int x, int y) { return x >= w.x && x < w.x + w.w && y >= w.y && y < w.y + w.h; }

// A line that comes up at the bottom of the text fades in there: its glyphs start in the page
// colour and reach the text colour one line pitch later. Those below the text's bottom edge were
// drawn all the same, faint strokes across the speed buttons' top border. The sizes and fonts the
// pages screen has: the large layouts, the halved ones (one with a font of its own) and the small.
TEST(IntroPages, TheRisingTextNeverLeavesItsRectangle) {
    for (u32 mode : {15u, 2u, 5u, 1u}) {
        SCOPED_TRACE("layout mode " + std::to_string(mode));
        testing_support::FrameRig rig;
        ASSERT_TRUE(rig.StartOnBuiltDatabase());
        ASSERT_TRUE(rig.UseLayoutMode(mode));
        CPagesScreen* pages = WalkToTheIntro(rig);
        ASSERT_NE(pages, nullptr);
        // The screen with no text at all: the roll draws itself from its steps alone.
        pages->flags |= kFormRedrawAll;
        pages->Draw();
        const testing_support::Rgb565Image bare = rig.Capture();
        const CTimedText& roll = pages->text;
        const CWidget* buttons[] = {&pages->slower, &pages->faster, &pages->pause};
        ASSERT_GT(roll.h, 0);
        Changed onButtons, elsewhere;
        int inkFrames = 0;
        i32 drawnAt = roll.position;
        // Every frame a step draws, until the page's last line has come up through the bottom band.
        for (int ms = 30; ms <= 15000 && roll.atEnd == 0; ms += 30) {
            rig.Tick(30);
            if (roll.position == drawnAt) continue;
            drawnAt = roll.position;
            const testing_support::Rgb565Image frame = rig.Capture();
            bool ink = false;
            for (int y = 0; y < frame.height; ++y) {
                const auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width;
                if (std::equal(row, row + frame.width,
                               bare.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width))
                    continue;
                for (int x = 0; x < frame.width; ++x) {
                    if (frame.At(x, y) == bare.At(x, y)) continue;
                    if (Inside(roll, x, y)) {
                        ink = true;
                        continue;
                    }
                    bool onButton = false;
                    for (const CWidget* b : buttons) onButton = onButton || Inside(*b, x, y);
                    (onButton ? onButtons : elsewhere).Add(x, y, ms);
                }
            }
            inkFrames += ink;
        }
        EXPECT_GT(inkFrames, 2 * roll.linePitch);
        EXPECT_EQ(pages->pageIndex, 0u);
        EXPECT_EQ(roll.position, roll.endPosition);
        EXPECT_GE(roll.lines.GetCount(), 2u);
        EXPECT_EQ(onButtons.pixels, 0) << "first at (" << onButtons.x << ", " << onButtons.y << ") after "
                                       << onButtons.ms << " ms; the text ends at y " << roll.y + roll.h;
        EXPECT_EQ(elsewhere.pixels, 0) << "first at (" << elsewhere.x << ", " << elsewhere.y << ") after "
                                       << elsewhere.ms << " ms; the text ends at y " << roll.y + roll.h;
    }
}

// The mean colour (as 0xRRGGBB) of the screen's pixels over a rectangle of the shown picture's texels.
uint32_t MeanOver(const testing_support::Rgb565Image& frame, const CPictureView& view, int pictureWidth,
                  int pictureHeight, int x0, int y0, int x1, int y1) {
    uint64_t r = 0, g = 0, b = 0, n = 0;
    for (int y = view.drawnY + y0 * view.drawnHeight / pictureHeight;
         y < view.drawnY + y1 * view.drawnHeight / pictureHeight; ++y)
        for (int x = view.drawnX + x0 * view.drawnWidth / pictureWidth;
             x < view.drawnX + x1 * view.drawnWidth / pictureWidth; ++x) {
            const uint16_t c = frame.At(x, y);
            r += (c >> 11) * 255 / 31, g += ((c >> 5) & 63) * 255 / 63, b += (c & 31) * 255 / 31, ++n;
        }
    if (n == 0) return 0;
    return static_cast<uint32_t>((r / n) << 16 | (g / n) << 8 | b / n);
}

bool Near(uint32_t a, uint32_t b) {
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 20)
            return false;
    return true;
}

std::string Hex(uint32_t c) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", c);
    return text;
}

// The pictures are painted with many shades of grass, road and sky; a small thing of a colour of its
// own (the cart, the lit windows) came out in the colour of the field around it. The last page's
// words see the town's roofs over the hedges: the picture shows them.
TEST(IntroPages, ThePicturesShowTheThingsTheirTextSpeaksOf) {
    testing_support::FrameRig rig;
    ASSERT_TRUE(rig.StartOnBuiltDatabase());
    CPagesScreen* pages = WalkToTheIntro(rig);
    ASSERT_NE(pages, nullptr);
    // Texel rectangles inside the painted shapes, in the 320 x 200 pictures, and the colour painted.
    struct Part {
        u32 page;
        const char* what;
        int x0, y0, x1, y1;
        uint32_t painted;
    } parts[] = {
        {0, "first house's lit window", 67, 155, 70, 158, 0xFFD070},
        {0, "second house's lit window", 101, 149, 104, 152, 0xFFD070},
        {0, "third house's lit window", 135, 155, 138, 158, 0xFFD070},
        {0, "first house's roof", 66, 146, 72, 149, 0x7A3A2A},
        {0, "fourth house's roof", 168, 140, 174, 143, 0x7A3A2A},
        {2, "cart", 136, 134, 184, 150, 0x7A5030},
        {2, "horse", 196, 131, 212, 145, 0x8A6A4A},
        {2, "driver's coat", 151, 117, 159, 128, 0x40506A},
        {2, "roof over the hedges", 83, 104, 88, 106, 0x7A3A2A},
        {2, "hedge", 7, 111, 11, 115, 0x3A5A2A},
    };
    for (u32 page = 0; page < 3; ++page) {
        ASSERT_EQ(pages->pageIndex, page);
        rig.Tick(30);
        const testing_support::Rgb565Image frame = rig.Capture();
        for (const Part& part : parts) {
            if (part.page != page) continue;
            const uint32_t shown =
                MeanOver(frame, pages->picture, 320, 200, part.x0, part.y0, part.x1, part.y1);
            EXPECT_TRUE(Near(shown, part.painted))
                << "the " << part.what << ": painted " << Hex(part.painted) << ", shown " << Hex(shown);
        }
        rig.Key(32);
    }
}

}  // namespace
