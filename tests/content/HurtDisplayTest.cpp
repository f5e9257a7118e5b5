// The hurt display over the player's portrait shows that the player was hurt, not by what: a spell
// from a caster out of sight, a trap or a blow all show it, so nothing in it may look like the mark of
// a creature's claws or a blade's stroke, which run one way across the face.
#include <gtest/gtest.h>

#include "tools/content/rules/BaseRules.h"

namespace {

TEST(HurtDisplay, EachFrameIsAGlowFromTheEdgesThatPointsNowhere) {
    for (int frame = 0; frame < kHitEffectFrames; ++frame) {
        SCOPED_TRACE(frame);
        const Canvas c = PaintHitEffect(frame);
        int edge = 0, asymmetric = 0, middle = 0;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                const Rgba p = c.Get(x, y), mirrored = c.Get(c.Width() - 1 - x, y);
                asymmetric += std::abs(int{p.a} - int{mirrored.a}) > 8 ? 1 : 0;
                if (x < 4 || x >= c.Width() - 4) edge += p.a > 0 ? 1 : 0;
                const bool inMiddle = x >= 24 && x < 40 && y >= 30 && y < 50;
                if (inMiddle) middle = std::max(middle, int{p.a});
            }
        EXPECT_EQ(asymmetric, 0) << "a mark that runs one way across the face";
        EXPECT_GT(edge, 0) << "the glow reaches the edges";
        EXPECT_LT(middle, 80) << "the face shows through";
    }
}

}  // namespace
