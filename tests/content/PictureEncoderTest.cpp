// The builder's picture encoder, read back texel by texel with the display's picture reader. The
// builder is a tool of its own; its encoder and canvas come from the builder library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "display/Picture.h"
#include "tools/content/Canvas.h"
#include "tools/content/PictureEncoder.h"

namespace {

struct Decoded {
    int encoding = -1;
    int width = 0, height = 0;
    std::vector<uint16_t> texels;
    std::vector<bool> clear;
};

Decoded Decode(const std::vector<uint8_t>& record) {
    Decoded d;
    CPictureData p;
    if (!ReadPicture(record.data(), record.size(), p)) return d;
    d.encoding = p.encoding;
    d.width = p.width;
    d.height = p.height;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            d.texels.push_back(PictureTexel(p, x, y));
            d.clear.push_back(PictureTexelIsClear(p, x, y));
        }
    return d;
}

// A picture of `colours` distinct opaque colours with a transparent hole in its top-left 2 x 2 block;
// a negative count makes -colours kinds of 2 x 2 block instead, each of four colours of its own.
std::vector<uint16_t> TestPixels(int w, int h, int colours) {
    std::vector<uint16_t> px;
    for (int i = 0; i < w * h; ++i) {
        int x = i % w, y = i / w;
        int kind = colours < 0 ? ((y / 2) * (w / 2) + x / 2) % -colours : 0;
        int index = colours < 0 ? 4 * kind + 2 * (y % 2) + x % 2 : i % colours;
        px.push_back(static_cast<uint16_t>(37 * index + 1));
    }
    px[0] = px[1] = px[w] = px[w + 1] = kTransparent565;
    return px;
}

TEST(PictureEncoder, EveryEncodingReadsBackTexelForTexel) {
    struct Case {
        Encoding encoding;
        int width, height, colours;
        int expected;  // the encoding the record carries
    } cases[] = {
        {Encoding::Palette, 6, 4, 10, 0},  {Encoding::Palette, 7, 5, 10, 0},  // odd data length: padded table
        {Encoding::Blocks8, 8, 6, 12, 1},  {Encoding::Blocks16, 8, 6, 12, 2},
        {Encoding::Auto, 16, 16, 3, 1},    {Encoding::Auto, 9, 7, 40, 0},  // odd sizes: palette only
        {Encoding::Auto, 64, 64, -300, 2},  // 300 kinds of block with 1200 colours: only encoding 2 fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " encoding " << static_cast<int>(c.encoding));
        std::vector<uint16_t> px = TestPixels(c.width, c.height, c.colours);
        Decoded d = Decode(EncodePicture565(px, c.width, c.height, c.encoding));
        ASSERT_EQ(d.encoding, c.expected);
        ASSERT_EQ(d.width, c.width);
        ASSERT_EQ(d.height, c.height);
        EXPECT_EQ(d.texels, px);
        // The transparent blits leave out exactly the see-through texels.
        for (size_t i = 0; i < px.size(); ++i) EXPECT_EQ(d.clear[i], px[i] == kTransparent565) << i;
    }
}

TEST(PictureEncoder, OpaqueWhiteStaysVisibleAndHalfTransparentTexelsRoundToTheirSide) {
    Canvas c(4, 2);
    c.Set(0, 0, Rgb(0xFFFFFF));
    c.Set(1, 0, Rgba{0, 0, 0, 127});    // under half covered: see-through
    c.Set(2, 0, Rgba{255, 0, 0, 128});  // half covered: drawn
    std::vector<uint16_t> px = ToPixels565(c);
    EXPECT_NE(px[0], kTransparent565);
    EXPECT_EQ(px[1], kTransparent565);
    EXPECT_EQ(px[2], 0xF800);
    EXPECT_EQ(px[4], kTransparent565);  // never painted
}

TEST(PictureEncoder, ManyColoursInAnOddPictureAreReducedToAPalette) {
    std::vector<uint16_t> px;
    for (int i = 0; i < 33 * 21; ++i) px.push_back(static_cast<uint16_t>(i * 37));
    Decoded d = Decode(EncodePicture565(px, 33, 21));
    ASSERT_EQ(d.encoding, 0);
    std::vector<uint16_t> distinct(d.texels);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_LE(distinct.size(), 256u);
    // The reduction keeps colours near their originals: every channel within a quarter of its range.
    for (size_t i = 0; i < px.size(); ++i) {
        EXPECT_LE(std::abs((px[i] >> 11) - (d.texels[i] >> 11)), 8) << i;
        EXPECT_LE(std::abs(((px[i] >> 5) & 63) - ((d.texels[i] >> 5) & 63)), 16) << i;
    }
}

// A painted picture has hundreds of shades of its large areas; a small thing of a colour of its own
// keeps that colour through the reduction instead of taking the colour of an area around it.
TEST(PictureEncoder, ReducingKeepsSmallPatchesOfAColourOfTheirOwn) {
    struct Case {
        const char* what;
        uint32_t field, patch;
        int width, height, count;
    } cases[] = {
        {"a cart on the grass", 0x6A9A48, 0x7A5030, 60, 26, 1},
        {"lit windows in a dark hillside", 0x3E5A3A, 0xFFD070, 5, 5, 5},
        {"a driver's coat on the grass", 0x6A9A48, 0x40506A, 10, 16, 1},
        {"roofs on a dusk hill", 0x5A5A78, 0x7A3A2A, 12, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(320, 200);
        // Sky, far hills, a field and a road across it, as a page's picture is laid out.
        canvas.VGradient(0, 0, 320, 120, Rgb(0x4A86D8), Rgb(0xD8E8F8));
        canvas.Fill(0, 100, 320, 20, Rgb(0x7A9A6A));
        canvas.Fill(0, 120, 320, 80, Rgb(c.field));
        canvas.Polygon({{140, 120}, {180, 120}, {260, 200}, {60, 200}}, Rgb(0xB0966A));
        for (int i = 0; i < c.count; ++i) canvas.Fill(40 + 50 * i, 150, c.width, c.height, Rgb(c.patch));
        // A coarse grain, so that each large area has many shades: over 256 colours in all.
        canvas.Grain(0, 0, 320, 200, 0.1f, 37);
        const std::vector<uint16_t> px = ToPixels565(canvas);
        std::vector<uint16_t> distinct(px);
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        ASSERT_GT(distinct.size(), 256u);
        const std::vector<uint16_t> reduced = ReduceColours(px, 256);
        int off = 0, total = 0;
        uint16_t example[2] = {};
        for (int i = 0; i < c.count; ++i)
            for (int y = 150; y < 150 + c.height; ++y)
                for (int x = 40 + 50 * i; x < 40 + 50 * i + c.width; ++x) {
                    const uint16_t was = px[static_cast<size_t>(y) * 320 + x];
                    const uint16_t is = reduced[static_cast<size_t>(y) * 320 + x];
                    ++total;
                    // Within two steps of red and blue, four of green.
                    if (std::abs((was >> 11) - (is >> 11)) > 2 ||
                        std::abs(((was >> 5) & 63) - ((is >> 5) & 63)) > 4 ||
                        std::abs((was & 31) - (is & 31)) > 2) {
                        if (off++ == 0) example[0] = was, example[1] = is;
                    }
                }
        EXPECT_EQ(off, 0) << "of " << total << " texels; e.g. " << std::hex << example[0] << " became "
                          << example[1];
    }
}

// A still of many shades and a piece of it drawn over it, each with a change of its own: cut together,
// a colour shows alike in both, they are stored as they come back, and a transparent texel stays so.
TEST(PictureEncoder, PicturesReducedTogetherShowAColourAlikeAndStoreAsTheyAre) {
    Canvas still(120, 80);
    still.VGradient(0, 0, 120, 80, Rgb(0x3A6EC8), Rgb(0xE8C890));
    still.Grain(0, 0, 120, 80, 0.1f, 11);
    Canvas piece = still.Crop(30, 20, 40, 30);
    piece.Disc(20, 15, 8, Rgb(0xF08820));
    piece.Set(0, 0, Rgba{});
    Canvas other = still.Crop(30, 20, 40, 30);
    other.Disc(24, 13, 9, Rgb(0xF8D850));
    const std::vector<uint16_t> px = ToPixels565(still);
    std::vector<uint16_t> distinct(px);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    ASSERT_GT(distinct.size(), 256u);

    const std::vector<Canvas> cut = ReduceColoursTogether({still, piece, other}, 256);
    ASSERT_EQ(cut.size(), 3u);
    std::vector<uint16_t> all;
    for (const Canvas& c : cut) {
        const std::vector<uint16_t> cutPx = ToPixels565(c);
        all.insert(all.end(), cutPx.begin(), cutPx.end());
        const Decoded d = Decode(EncodePicture(c, Encoding::Palette));
        EXPECT_EQ(d.texels.size(), cutPx.size());
        for (size_t i = 0; i < cutPx.size() && i < d.texels.size(); ++i) {
            if (cutPx[i] != kTransparent565) {
                ASSERT_EQ(d.texels[i], cutPx[i]) << "texel " << i;
            }
        }
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    EXPECT_LE(all.size(), 256u);
    EXPECT_LT(cut[1].Get(0, 0).a, 128) << "the piece's transparent texel";
    // Where the pieces keep the still's painting, they show what the still shows.
    int apart = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const Rgba painted = still.Get(30 + x, 20 + y), shown = cut[0].Get(30 + x, 20 + y);
            for (int k = 1; k < 3; ++k) {
                const Rgba p = (k == 1 ? piece : other).Get(x, y), q = cut[k].Get(x, y);
                if (p.a == 255 && p.r == painted.r && p.g == painted.g && p.b == painted.b &&
                    (q.r != shown.r || q.g != shown.g || q.b != shown.b))
                    ++apart;
            }
        }
    EXPECT_EQ(apart, 0);
}

TEST(PictureEncoder, RefusesSizesThePictureHeaderCannotHold) {
    std::vector<uint16_t> none;
    EXPECT_THROW(EncodePicture565(none, 0, 0), std::invalid_argument);
    std::vector<uint16_t> three(3, 0);
    EXPECT_THROW(EncodePicture565(three, 3, 1, Encoding::Blocks8), std::invalid_argument);
    EXPECT_THROW(EncodePicture565(three, 2, 2), std::invalid_argument);  // size and pixel count disagree
}

}  // namespace
