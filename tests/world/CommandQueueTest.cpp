// The game view's kept commands on their own: what comes out, in which order, and what goes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "ui/ScreenIds.h"
#include "world/CommandQueue.h"

namespace {

constexpr u32 kMoment = 7;

// Keeps the commands one millisecond apart from `at` on, then takes all there are at `takeAt`.
std::vector<u32> KeepThenTake(std::initializer_list<u32> given, u32 takeAt = 100, u32 at = 0) {
    CCommandQueue queue;
    for (u32 command : given) queue.Keep(command, at++, kMoment);
    std::vector<u32> out;
    while (const u32 command = queue.Take(takeAt, kMoment)) out.push_back(command);
    EXPECT_TRUE(queue.Empty());
    return out;
}

TEST(CommandQueue, StepsAndTurnsComeOutInTheOrderGivenAndOtherKindsKeepTheirLast) {
    const u32 fwd = kCommandForward, right = kCommandTurnRight, left = kCommandTurnLeft,
              back = kCommandBack, hit = kCommandAttack, book = kCommandSpellBook;
    const struct {
        const char* what;
        std::initializer_list<u32> given;
        std::vector<u32> taken;
    } cases[] = {
        {"a turn, then a step", {right, fwd}, {right, fwd}},
        {"a step, then a turn", {fwd, right}, {fwd, right}},
        {"a turn, a step and a turn back", {right, fwd, left}, {right, fwd, left}},
        {"the same step pressed three times", {fwd, fwd, fwd}, {fwd, fwd, fwd}},
        {"a turn about", {right, right}, {right, right}},
        {"the same turn twice with a step between", {right, fwd, right}, {right, fwd, right}},
        {"no more than four steps and turns", {right, fwd, left, back, right}, {right, fwd, left, back}},
        {"a blow between the steps", {right, hit, fwd}, {right, hit, fwd}},
        {"the last blow of two, in its place", {hit, fwd, hit}, {fwd, hit}},
        {"a book and a turn", {book, left}, {book, left}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeepThenTake(c.given), c.taken);
    }
    EXPECT_FALSE(CCommandQueue().Keep(kCommandAttack + 1000, 0, kMoment)) << "a command of no kind";
}

TEST(CommandQueue, ACommandGoesWhenItsTimeIsUpOrItsMomentIsOver) {
    // Kept at 0, 1 and 2: a millisecond past the life the first has waited too long, the others not.
    constexpr u32 kLife = CCommandQueue::kLife;
    EXPECT_EQ(kLife, 3000u) << "the time the README gives";
    EXPECT_EQ(KeepThenTake({kCommandTurnRight, kCommandForward, kCommandAttack}, kLife + 1),
              (std::vector<u32>{kCommandForward, kCommandAttack}));
    EXPECT_EQ(KeepThenTake({kCommandTurnRight, kCommandForward}, kLife + 3), std::vector<u32>{});

    // Those behind the first wait from the moment it runs: a blow kept at 0 runs at 2000, and the book
    // kept behind it at 1 still runs at 4500, though more than the life has passed since its press.
    {
        CCommandQueue line;
        line.Keep(kCommandAttack, 0, kMoment);
        line.Keep(kCommandSpellBook, 1, kMoment);
        EXPECT_EQ(line.Take(2000, kMoment), kCommandAttack);
        EXPECT_EQ(line.Take(4500, kMoment), kCommandSpellBook);
        line.Keep(kCommandAttack, 0, kMoment);
        line.Keep(kCommandSpellBook, 1, kMoment);
        EXPECT_EQ(line.Take(2000, kMoment), kCommandAttack);
        EXPECT_EQ(line.Take(2000 + kLife + 1, kMoment), 0u) << "but no longer than its life after that";
    }

    // A step pressed again later is a step of its own: kept at 0 and two seconds on, at twice that
    // the first has lost its time and the second runs.
    CCommandQueue queue;
    queue.Keep(kCommandForward, 0, kMoment);
    queue.Keep(kCommandForward, 2000, kMoment);
    EXPECT_EQ(queue.Take(4000, kMoment), kCommandForward);
    EXPECT_TRUE(queue.Empty());

    // Another moment (a box opened or closed, another screen came): what was kept before goes,
    // whether the next keep or the next take finds it.
    queue.Keep(kCommandSpellBook, 0, kMoment);
    queue.Keep(kCommandForward, 0, kMoment);
    EXPECT_EQ(queue.Take(10, kMoment + 1), 0u);
    EXPECT_TRUE(queue.Empty());
    queue.Keep(kCommandSpellBook, 0, kMoment);
    queue.Keep(kCommandForward, 5, kMoment + 1);
    EXPECT_EQ(queue.Take(10, kMoment + 1), kCommandForward);
    EXPECT_TRUE(queue.Empty());

    // A step given afresh and run at once: the steps and turns kept before it go, the rest stays.
    queue.Keep(kCommandTurnLeft, 0, kMoment);
    queue.Keep(kCommandAttack, 1, kMoment);
    queue.Forget(kCommandBack);
    EXPECT_EQ(queue.Take(10, kMoment), kCommandAttack);
    EXPECT_TRUE(queue.Empty());
}

}  // namespace
