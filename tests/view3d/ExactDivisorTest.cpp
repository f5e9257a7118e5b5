// The quotients of CExactDivisor against the integer division, at the edges of its floating-point path.
#include "view3d/Fillers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr i64 kA = CExactDivisor::kDividendBound;  // 2^49
constexpr i64 kB = CExactDivisor::kDivisorBound;   // 2^53

struct DivisionCase {
    i64 a, b;
};

void ExpectEveryQuotient(const std::vector<DivisionCase>& cases) {
    for (const DivisionCase& c : cases) {
        EXPECT_EQ(CExactDivisor(c.b).Divide(c.a), c.a / c.b) << c.a << " / " << c.b;
        EXPECT_EQ(CExactDivisor(-c.b).Divide(c.a), c.a / -c.b) << c.a << " / " << -c.b;
        EXPECT_EQ(CExactDivisor(c.b).Divide(-c.a), -c.a / c.b) << -c.a << " / " << c.b;
        EXPECT_EQ(CExactDivisor(-c.b).Divide(-c.a), -c.a / -c.b) << -c.a << " / " << -c.b;
    }
}

TEST(ExactDivisorTest, EdgeCasesMatchTheIntegerDivisionInEverySign) {
    ExpectEveryQuotient({
        // zero, divisor one, exact multiples and their neighbours
        {0, 1}, {0, 7}, {0, kB - 1}, {1, 1}, {5, 1}, {kA - 1, 1}, {kA, 1}, {kA + 1, 1},
        {6, 3}, {5, 3}, {7, 3}, {2, 3}, {3, 3}, {4, 3}, {1, 2}, {3, 2},
        {49 * 7, 7}, {49 * 7 - 1, 7}, {49 * 7 + 1, 7},
        {12345 * 12345, 12345}, {12345 * 12345 - 1, 12345}, {12345 * 12345 + 1, 12345},
        {100 * 100 * 9, 100 * 100}, {100 * 100 * 9 - 1, 100 * 100},
        // the span set-up's magnitudes: 30-bit dividends over 15-bit divisors, and squares of lengths
        {(1 << 30) - 1, 32767}, {32767 * 32767, 32767}, {32767 * 32767 - 1, 32767}, {(1 << 29) - 3, 480 * 480},
        // the dividend bound: the largest on the fast path, and past it
        {kA - 1, 3}, {kA - 1, kA - 1}, {kA - 1, kA - 2}, {kA - 2, kA - 1}, {kA - 1, (kA - 1) / 3},
        {kA - 1, kA / 3}, {kA, 3}, {kA, kA}, {kA + 1, kA}, {kA - 1, 2}, {kA - 1, 127}, {kA - 3, 65535},
        // the largest multiples below the bound: a quotient rounded up would be one too many
        {(kA - 1) / 12345 * 12345 - 1, 12345}, {(kA - 1) / 65537 * 65537 - 1, 65537},
        {(kA - 1) / 3 * 3 - 1, 3}, {(kA - 1) / 1000003 * 1000003 - 1, 1000003},
        // the divisor bound
        {kA - 1, kB - 1}, {kA - 1, kB}, {kA - 1, kB + 1}, {kB, kB}, {kB + 1, kB}, {kB - 1, kB - 1},
        // far past both bounds
        {INT64_MAX, 1}, {INT64_MAX, 3}, {INT64_MAX, INT64_MAX}, {INT64_MAX, INT64_MAX - 1},
        {INT64_MAX - 1, INT64_MAX}, {INT64_MAX, kB + 7}, {INT64_MIN + 1, 2},
    });
    EXPECT_EQ(CExactDivisor(-1).Divide(INT64_MAX), -INT64_MAX);
    EXPECT_EQ(CExactDivisor(1).Divide(INT64_MIN), INT64_MIN);
    EXPECT_EQ(CExactDivisor(INT64_MIN).Divide(INT64_MIN), 1);
    EXPECT_EQ(CExactDivisor(INT64_MIN).Divide(INT64_MAX), 0);
    EXPECT_EQ(CExactDivisor(2).Divide(INT64_MIN), INT64_MIN / 2);
}

// Dividends one either side of multiples of the divisor, where a product rounded the wrong way would
// truncate to the neighbouring integer, over every size of divisor and quotient the fast path takes.
TEST(ExactDivisorTest, NearMultiplesMatchTheIntegerDivision) {
    std::mt19937_64 random(46);
    for (int bBits = 1; bBits <= 53; ++bBits)
        for (int i = 0; i < 400; ++i) {
            const i64 b = static_cast<i64>(random() >> (64 - bBits)) | (i64{1} << (bBits - 1));
            const i64 most = kA / b + 1;  // quotients a little past the dividend bound too
            const i64 k = static_cast<i64>(random() % static_cast<u64>(most + 1));
            const CExactDivisor by(b), byNegative(-b);
            for (i64 a : {k * b - 1, k * b, k * b + 1, k * b + b - 1}) {
                ASSERT_EQ(by.Divide(a), a / b) << a << " / " << b;
                ASSERT_EQ(by.Divide(-a), -a / b) << -a << " / " << b;
                ASSERT_EQ(byNegative.Divide(a), a / -b) << a << " / " << -b;
            }
        }
}

CEdgeStepper StepperAt(i32 value) {
    CEdgeStepper s;
    s.value = value;
    return s;
}

// A side's quotients and a span's steps through their shared reciprocals are StepperQuotient,
// FogFactor and SpanCoordinateStep: zero and negative depths and widths, fog weights past every
// factor, coordinates and edges from the texture's range to the ends of 32 bits.
TEST(ExactDivisorTest, SharedReciprocalsGiveTheSpanSetUpsQuotients) {
    std::mt19937 random(4677);
    const i32 kTexture = 1 << 19, kFog = 1024;
    std::vector<i32> edges = {INT32_MAX, INT32_MIN + 1, 1 << 30, -(1 << 30)};
    for (i32 e : {0, 1, 2, 15, 16, 17, kFog - 1, kFog, kFog + 1, 32767, kTexture - 1, kTexture})
        edges.push_back(e), edges.push_back(-e);
    auto pick = [&] {
        switch (random() % 4) {
        case 0: return edges[random() % edges.size()];
        case 1: return static_cast<i32>(random() % 65536) - 32768;
        case 2: return static_cast<i32>(random() % (1u << 24)) - (1 << 23);
        default: return static_cast<i32>(random());
        }
    };
    // Half the spans as the fillers make them: a few hundred pixels wide, coordinates close.
    auto near = [&](i32 from, u32 range) {
        const i64 to = static_cast<i64>(from) + static_cast<i64>(random() % range) - range / 4;
        return static_cast<i32>(std::clamp<i64>(to, INT32_MIN, INT32_MAX));
    };
    for (int i = 0; i < 200000; ++i) {
        const CEdgeStepper w = StepperAt(pick()), q = StepperAt(pick()), f = StepperAt(pick());
        // The one quotient the integer division cannot take.
        if (q.value == INT32_MIN && w.value == -1) continue;
        const CSideQuotients side(w);
        ASSERT_EQ(side.Of(q), StepperQuotient(q, w)) << q.value << " / " << w.value;
        ASSERT_EQ(side.Fog(f), FogFactor(f.value, w.value)) << f.value << " / " << w.value;
        const i32 xL = pick(), xR = random() % 2 ? pick() : near(xL, 8000);
        const i32 cL = pick(), cR = random() % 2 ? pick() : near(cL, 4096);
        ASSERT_EQ(CSpanSteps(xL, xR).Of(cL, cR), SpanCoordinateStep(cL, cR, xL, xR))
            << cL << ".." << cR << " over " << xL << ".." << xR;
    }
}

}  // namespace
