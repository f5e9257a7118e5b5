// The race pictures of character creation, read from the interface database the build writes: each
// race drawn as its own people, in the build the game's words give it, not one figure in five colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/PdbFile.h"
#include "display/Picture.h"

namespace {

const std::string kDatabase = std::string(VANTREL_BINARY_DIR) + "/VantrelData.pdb";
// Race n (1 Rasvim, 2 Etherim, 3 Seiry, 4 Derth, 5 Nogur) is picture 3069 + n.
constexpr u16 kFirstRacePicture = 3070;
enum Race { kRasvim, kEtherim, kSeiry, kDerth, kNogur, kRaces };
const char* const kNames[kRaces] = {"Rasvim", "Etherim", "Seiry", "Derth", "Nogur"};

// What of the picture is not its ground: the ground is a plain colour along each row, so a texel
// counts when it stands apart from the row's first texel inside the frame.
struct Shape {
    int width = 0, height = 0;
    std::vector<bool> in;
    bool At(int x, int y) const { return in[static_cast<size_t>(y * width + x)]; }
};

float Apart(u16 a, u16 b) {
    auto channel = [](u16 c, int shift, int bits) { return static_cast<float>((c >> shift) & ((1 << bits) - 1)) * 255.0f / static_cast<float>((1 << bits) - 1); };
    const float dr = channel(a, 11, 5) - channel(b, 11, 5), dg = channel(a, 5, 6) - channel(b, 5, 6),
                db = channel(a, 0, 5) - channel(b, 0, 5);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

constexpr int kFrame = 3;  // the frame's width, and a texel to spare

Shape ShapeOf(const CPictureData& p) {
    Shape s;
    s.width = p.width;
    s.height = p.height;
    s.in.assign(static_cast<size_t>(p.width * p.height), false);
    for (int y = kFrame; y < p.height - kFrame; ++y) {
        const u16 ground = PictureTexel(p, kFrame, y);
        for (int x = kFrame; x < p.width - kFrame; ++x)
            s.in[static_cast<size_t>(y * p.width + x)] = Apart(PictureTexel(p, x, y), ground) > 30;
    }
    return s;
}

// How much of two shapes is the same: texels in both over texels in either.
float Overlap(const Shape& a, const Shape& b) {
    int both = 0, either = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            both += a.At(x, y) && b.At(x, y);
            either += a.At(x, y) || b.At(x, y);
        }
    return either ? static_cast<float>(both) / static_cast<float>(either) : 1.0f;
}

// The figure's stature: from its lowest texel up to its highest one in the middle columns, where
// the head is (a staff or a spear stands off to the side).
int Stature(const Shape& s) {
    int top = s.height, bottom = -1;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            if (!s.At(x, y)) continue;
            bottom = std::max(bottom, y);
            if (std::abs(x - s.width / 2) <= 3) top = std::min(top, y);
        }
    return bottom - top;
}

// The widest row of the figure.
int Breadth(const Shape& s) {
    int widest = 0;
    for (int y = 0; y < s.height; ++y) {
        int left = s.width, right = -1;
        for (int x = 0; x < s.width; ++x)
            if (s.At(x, y)) left = std::min(left, x), right = std::max(right, x);
        widest = std::max(widest, right - left + 1);
    }
    return widest;
}

class RacePictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(db_.Open(kDatabase.c_str()), 1) << kDatabase << " (the build writes it)";
        for (int r = 0; r < kRaces; ++r) {
            CRecordData* record = db_.ReadRecord(static_cast<u16>(kFirstRacePicture + r));
            ASSERT_NE(record, nullptr) << kNames[r];
            CPictureData p;
            ASSERT_TRUE(ReadPicture(record->data, record->size, p)) << kNames[r];
            shapes_[r] = ShapeOf(p);
            FreeDataBlock(record);
        }
    }
    CPdbFile db_;
    Shape shapes_[kRaces];
};

TEST_F(RacePictures, EachRaceIsDrawnInAShapeOfItsOwn) {
    for (int a = 0; a < kRaces; ++a)
        for (int b = a + 1; b < kRaces; ++b)
            EXPECT_LT(Overlap(shapes_[a], shapes_[b]), 0.75f) << kNames[a] << " and " << kNames[b] << " share their outline";
}

// "Tall folk with a gift for magic", "Stout miners of the hills", "Strong and proud people of the
// plains": the tallest, the stoutest and the broadest.
TEST_F(RacePictures, EachRaceHasTheBuildTheGameDescribes) {
    for (int r = 0; r < kRaces; ++r) {
        SCOPED_TRACE(kNames[r]);
        if (r != kEtherim) {
            EXPECT_GT(Stature(shapes_[kEtherim]), Stature(shapes_[r])) << "the Etherim are the tallest";
        }
        if (r != kDerth) {
            EXPECT_LT(Stature(shapes_[kDerth]), Stature(shapes_[r])) << "the Derth are the shortest";
            EXPECT_GT(Breadth(shapes_[kDerth]) * Stature(shapes_[r]), Breadth(shapes_[r]) * Stature(shapes_[kDerth]))
                << "and the stoutest, broad for their height";
        }
        if (r != kNogur) {
            EXPECT_GT(Breadth(shapes_[kNogur]), Breadth(shapes_[r])) << "the Nogur are the broadest";
        }
    }
}

}  // namespace
