// RGB565 rows widened to the window system's 32-bit pixels: every colour as SDL 2's own conversion
// widened it (the tables below are what SDL_ConvertPixels gives for RGB565 into RGB888), so that the
// window shows the colours it showed before it converted the frame itself.
#include "platform/sdl/PixelRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint8_t kFive[32] = {0x00, 0x08, 0x10, 0x18, 0x20, 0x29, 0x31, 0x39, 0x41, 0x4a, 0x52,
                               0x5a, 0x62, 0x6a, 0x73, 0x7b, 0x83, 0x8b, 0x94, 0x9c, 0xa4, 0xac,
                               0xb4, 0xbd, 0xc5, 0xcd, 0xd5, 0xde, 0xe6, 0xee, 0xf6, 0xff};
constexpr uint8_t kSix[64] = {0x00, 0x04, 0x08, 0x0c, 0x10, 0x14, 0x18, 0x1c, 0x20, 0x24, 0x28, 0x2c, 0x30,
                              0x34, 0x38, 0x3c, 0x40, 0x44, 0x48, 0x4c, 0x50, 0x54, 0x58, 0x5c, 0x61, 0x65,
                              0x69, 0x6d, 0x71, 0x75, 0x79, 0x7d, 0x81, 0x85, 0x89, 0x8d, 0x91, 0x95, 0x99,
                              0x9d, 0xa1, 0xa5, 0xa9, 0xad, 0xb1, 0xb5, 0xb9, 0xbd, 0xc2, 0xc6, 0xca, 0xce,
                              0xd2, 0xd6, 0xda, 0xde, 0xe2, 0xe6, 0xea, 0xee, 0xf2, 0xf6, 0xfa, 0xfe};

uint32_t AsSdlWidensIt(uint16_t p) {
    return 0xFF000000u | uint32_t{kFive[p >> 11]} << 16 | uint32_t{kSix[(p >> 5) & 63]} << 8 | kFive[p & 31];
}

TEST(PixelRows, EveryColourWidensAsSdlWidensIt) {
    std::vector<uint16_t> colours(65536);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint16_t>(i);
    // Rows of every length from 1 to 37 at every offset into the colours: the eight-pixel steps, the
    // pixels left over after them, and starts that are not aligned.
    for (int length = 1; length <= 37; ++length) {
        std::vector<uint32_t> row(static_cast<size_t>(length) + 1, 0x12345678u);
        for (size_t at = 0; at + length <= colours.size(); at += length) {
            plat::WidenRgb565Row(&colours[at], row.data(), length);
            for (int k = 0; k < length; ++k)
                ASSERT_EQ(row[k], AsSdlWidensIt(colours[at + k]))
                    << "colour " << at + k << ", row of " << length;
            ASSERT_EQ(row[length], 0x12345678u) << "written past the row of " << length;
        }
    }
}

}  // namespace
