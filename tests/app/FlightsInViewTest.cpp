// What flies is seen flying: the same game played twice, once with the flying thing's picture and once
// without it, shows the same frames but while the shot crosses the view. An arrow flies as its quiver's
// flight picture, a thrown knife as itself, the picture it shows lying on the ground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CharacterTables.h"
#include "data/ItemType.h"
#include "data/RuleContext.h"
#include "data/WorldLists.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "tests/app/PlayRig.h"
#include "ui/ScreenIds.h"
#include "world/CombatActions.h"
#include "world/Fight.h"
#include "world/GameScreen.h"

namespace {

using testing_support::PlayRig;

constexpr u32 kStrikeKey = 13;  // Enter: "Strike"

// One frame of the shot: the 3D view; whether a shot was in flight when it was drawn, and whether it
// had left the player's cell (in it, the shot is at the eye, where the bow or the hand lets go of it).
struct CShotFrame {
    std::vector<u16> view;
    bool inFlight = false;
    bool ahead = false;
};

std::vector<u16> TheView(PlayRig& rig, const testing_support::Rgb565Image& image) {
    const auto& v = rig.View()->viewState;
    return testing_support::Crop(image, static_cast<int>(v.viewX), static_cast<int>(v.viewY),
                                 static_cast<int>(v.viewWidth), static_cast<int>(v.viewHeight))
        .pixels;
}

enum class Shot { kArrow, kKnife };

// A bowman alone in the cellar shoots north down the passage (or throws a knife, wielded for it);
// the frames from the key on until the shot has been gone a while. Without `pictured` the shot shows
// no picture: the arrow's flight record has none, or the knife none of its own.
std::vector<CShotFrame> ShootDownThePassage(Shot shot, bool pictured) {
    std::vector<CShotFrame> frames;
    PlayRig rig;
    if (!rig.StartOnBuiltDatabase()) return frames;
    rig.Key(27);
    auto* creation = dynamic_cast<CCreatePlayerScreen*>(rig.Game()->GetScreen(kScreenCreatePlayer));
    if (!creation) return frames;
    const u32 bowman[6] = {kSkillAccuracy, 19, 10, kSkillHealMagic, kSkillLightArmor, 16};
    for (int i = 0; i < 6; ++i) creation->skills[i] = bowman[i];
    if (!rig.EnterNewGame()) return frames;
    if (shot == Shot::kKnife) {
        CPlayer& player = rig.Game()->player;
        auto* knives = const_cast<CItemType*>(
            rig.Game()->GetWorldLists()->items.FindItemType("base_weap_throwingknives"));
        if (!knives) return frames;
        if (!pictured) knives->texts[1] = "";
        CItemInstance* knife = player.AddItemCopies(3, *knives);
        if (!knife) return frames;
        player.EquipItem(knife, false);
        rig.View()->SetHandSprites();
    } else if (!pictured) {
        const CItemCatalogue* items = rig.Game()->GetRules().items;
        if (const CFpsAnimation* arrow = items ? items->FindFpsAnimation("bres_fpsarrow") : nullptr)
            const_cast<CFpsAnimation*>(arrow)->frameIndices.clear();
    }
    rig.Calm();
    rig.PlaceAt(17, 17, testing_support::kNorth);
    frames.push_back({TheView(rig, rig.FreshFrame()), false});
    rig.Key(kStrikeKey);
    CGameScreen* view = rig.View();
    int after = 0;
    for (int i = 0; i < 80 && after < 10; ++i) {
        rig.Tick(30);
        const bool flying = view->Fight()->actions.HasKind(kActionMissile);
        bool ahead = false;
        view->Fight()->actions.ForEachFlight([&](i32 x, i32 y, i32, i32, u16, const char*, const CItemType*) {
            ahead = ahead || x != view->playerX || y != view->playerY;
        });
        frames.push_back({TheView(rig, rig.Capture()), flying, ahead});
        if (!flying && !view->Fight()->actions.HasKind(kActionBlow)) ++after;
    }
    return frames;
}

TEST(FlightsInView, AnArrowOrAThrownKnifeIsSeenWhileItFliesAndGoneAfter) {
    for (Shot shot : {Shot::kArrow, Shot::kKnife}) {
        SCOPED_TRACE(shot == Shot::kArrow ? "an arrow" : "a thrown knife");
        const std::vector<CShotFrame> with = ShootDownThePassage(shot, true);
        const std::vector<CShotFrame> without = ShootDownThePassage(shot, false);
        ASSERT_FALSE(with.empty());
        ASSERT_EQ(with.size(), without.size());
        int ahead = 0, seen = 0;
        for (size_t i = 0; i < with.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            ASSERT_EQ(with[i].inFlight, without[i].inFlight);
            const bool same = with[i].view == without[i].view;
            if (!with[i].inFlight) {
                EXPECT_TRUE(same) << "nothing in flight: the frame is the one without the shot";
                continue;
            }
            if (!with[i].ahead) continue;
            ++ahead;
            seen += !same;
        }
        EXPECT_GE(ahead, 4) << "the shot flies a few cells down the passage";
        EXPECT_EQ(seen, ahead) << "the shot ahead is in sight on every frame it flies";
    }
}

}  // namespace
