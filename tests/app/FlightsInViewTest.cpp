// What flies is seen flying: the same game played twice, once with the arrow's picture and once
// without it, shows the same frames but while the arrow crosses the view.
#include <gtest/gtest.h>

#include <vector>

#include "data/CharacterTables.h"
#include "data/ItemType.h"
#include "data/RuleContext.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "tests/app/PlayRig.h"
#include "ui/ScreenIds.h"
#include "world/CombatActions.h"
#include "world/Fight.h"
#include "world/GameScreen.h"

namespace {

using testing_support::PlayRig;

constexpr u32 kStrikeKey = 13;  // Enter: "Strike"

// One frame of the shot: the middle third of the view's width, where the passage ahead shows;
// whether an arrow was in flight when it was drawn, and whether it had left the player's cell (in
// it, the arrow is at the eye, where the bow lets go of it).
struct CShotFrame {
    std::vector<u16> middle;
    bool inFlight = false;
    bool ahead = false;
};

std::vector<u16> MiddleOfTheView(PlayRig& rig, const testing_support::Rgb565Image& image) {
    const auto& v = rig.View()->viewState;
    const int w = static_cast<int>(v.viewWidth / 3);
    return testing_support::Crop(image, static_cast<int>(v.viewX) + w, static_cast<int>(v.viewY), w,
                                 static_cast<int>(v.viewHeight))
        .pixels;
}

// A bowman alone in the cellar shoots north down the passage; the frames from the key on until the
// arrow has been gone a while. Without `arrowPicture` the arrow's record shows no picture.
std::vector<CShotFrame> ShootDownThePassage(bool arrowPicture) {
    std::vector<CShotFrame> frames;
    PlayRig rig;
    if (!rig.StartOnBuiltDatabase()) return frames;
    rig.Key(27);
    auto* creation = dynamic_cast<CCreatePlayerScreen*>(rig.Game()->GetScreen(kScreenCreatePlayer));
    if (!creation) return frames;
    const u32 bowman[6] = {kSkillAccuracy, 19, 10, kSkillHealMagic, kSkillLightArmor, 16};
    for (int i = 0; i < 6; ++i) creation->skills[i] = bowman[i];
    if (!rig.EnterNewGame()) return frames;
    if (!arrowPicture) {
        const CItemCatalogue* items = rig.Game()->GetRules().items;
        if (const CFpsAnimation* arrow = items ? items->FindFpsAnimation("bres_fpsarrow") : nullptr)
            const_cast<CFpsAnimation*>(arrow)->frameIndices.clear();
    }
    rig.Calm();
    rig.PlaceAt(17, 17, testing_support::kNorth);
    frames.push_back({MiddleOfTheView(rig, rig.FreshFrame()), false});
    rig.Key(kStrikeKey);
    CGameScreen* view = rig.View();
    int after = 0;
    for (int i = 0; i < 80 && after < 10; ++i) {
        rig.Tick(30);
        const bool flying = view->Fight()->actions.HasKind(kActionMissile);
        bool ahead = false;
        view->Fight()->actions.ForEachFlight([&](i32 x, i32 y, i32, i32, u16, const char*) {
            ahead = ahead || x != view->playerX || y != view->playerY;
        });
        frames.push_back({MiddleOfTheView(rig, rig.Capture()), flying, ahead});
        if (!flying && !view->Fight()->actions.HasKind(kActionBlow)) ++after;
    }
    return frames;
}

TEST(FlightsInView, AnArrowShotDownThePassageIsSeenWhileItFliesAndGoneAfter) {
    const std::vector<CShotFrame> with = ShootDownThePassage(true);
    const std::vector<CShotFrame> without = ShootDownThePassage(false);
    ASSERT_FALSE(with.empty());
    ASSERT_EQ(with.size(), without.size());
    int ahead = 0, seen = 0;
    for (size_t i = 0; i < with.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_EQ(with[i].inFlight, without[i].inFlight);
        const bool same = with[i].middle == without[i].middle;
        if (!with[i].inFlight) {
            EXPECT_TRUE(same) << "nothing in flight: the frame is the one without the arrow";
            continue;
        }
        if (!with[i].ahead) continue;
        ++ahead;
        seen += !same;
    }
    EXPECT_GE(ahead, 4) << "the arrow flies a few cells down the passage";
    EXPECT_EQ(seen, ahead) << "the arrow ahead is in sight on every frame it flies";
}

}  // namespace
