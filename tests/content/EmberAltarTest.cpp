// The Ember Caves' altar looks like what its text and the errand say it is: a slab of black stone with
// embers glowing in a hollow on top, not the chapel's grey altar with its cloth and candles.
#include <gtest/gtest.h>

#include <string>

#include "core/PictureRecord.h"
#include "display/Picture.h"
#include "tools/content/world/AdditionalWorld.h"

namespace {

struct Rgb8 {
    int r, g, b;
};

Rgb8 FromRgb565(u16 c) {
    return {((c >> 11) & 31) * 255 / 31, ((c >> 5) & 63) * 255 / 63, (c & 31) * 255 / 31};
}

TEST(EmberAltar, IsBlackStoneWithEmbersGlowingOnTop) {
    const world::Content caves = world::AdditionalWorld();
    const world::Picture* altar = nullptr;
    for (const world::Picture& p : caves.pictures)
        if (p.name == "embr_altarstone") altar = &p;
    ASSERT_NE(altar, nullptr);
    CPictureData picture;
    ASSERT_TRUE(ReadPicture(altar->data.data(), altar->data.size(), picture));

    // The stone: the opaque texels of its lower half, dark on the whole.
    long brightness = 0, stone = 0;
    // The embers: bright orange texels (red high, green between, blue low) in its upper half.
    int embers = 0;
    for (i32 y = 0; y < picture.height; ++y)
        for (i32 x = 0; x < picture.width; ++x) {
            if (PictureTexelIsClear(picture, x, y)) continue;
            const Rgb8 c = FromRgb565(PictureTexel(picture, x, y));
            if (y >= picture.height / 2) {
                brightness += (c.r + c.g + c.b) / 3;
                ++stone;
            } else if (c.r > 200 && c.g > 60 && c.g < 180 && c.b < 90) {
                ++embers;
            }
        }
    ASSERT_GT(stone, 0);
    EXPECT_LT(brightness / stone, 70) << "the stone is not black";
    EXPECT_GT(embers, 150) << "no embers glow on top";
}

}  // namespace
