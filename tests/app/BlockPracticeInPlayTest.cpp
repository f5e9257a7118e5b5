// A creature's blows on a player who carries a shield, in the running game with the manual clock and
// no input: whichever way the player faces, a blow from the front may be taken on the shield, and that
// is Block practice; a blow from another side never is. A blow from the front that misses while the
// shield's guard is up is practice too, and sounds the shield.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/ItemType.h"
#include "tests/app/NewGameRig.h"
#include "tests/support/SoundLog.h"
#include "ui/ButtonBar.h"
#include "world/Creatures.h"

namespace {

constexpr i32 kX = 22, kY = 22;  // an open cell of the start map with open cells on all four sides

// What one blow did: the Block practice it brought, the hit points it took, the sounds it made.
struct Blow {
    int practice = 0;
    int damage = 0;
    std::vector<std::string> sounds;
};

struct ShieldRig : testing_support::NewGameRig {
    // A new game, drawn only when asked; the player without Block skill (no block roll ever raises
    // the shield, so only blows taken on it count) and with a wooden shield in the second hand.
    bool Start() {
        if (!StartNewGame()) return false;
        DrawFrames(false);
        CPlayer& p = Game()->player;
        p.skills[kSkillBlock] = 0;
        const CItemType* type = Game()->GetWorldLists()->items.FindItemType("base_shield_woodenround");
        if (!type || p.GetSkillValue(kSkillBlock) != 0) return false;
        shield = p.AddItemCopies(1, *type);
        p.EquipItem(shield, true);
        View()->SetHandSprites();
        return p.equipment[6] == shield;
    }
    // The player at the open cell facing `facing` (degrees), one hostile skeleton warrior next to him
    // on the side `side` (0 north, 1 east, 2 south, 3 west), nothing else about.
    bool Face(i32 facing, int side) {
        CGameScreen* view = View();
        view->facing = view->targetFacing = facing;
        view->SetPosition(kX, kY);
        SettleView();
        foe =
            OnlyHostileAt("base_skeleton_warrior", kX + CGameScreen::kDx[side], kY + CGameScreen::kDy[side]);
        if (!foe) return false;
        foeId = foe->id;
        SettleView();
        return view->playerX == kX && view->playerY == kY && foe->x == kX + CGameScreen::kDx[side] &&
               foe->y == kY + CGameScreen::kDy[side];
    }
    // Only the clock moves until `count` blows have landed (at most a few minutes of play); a message
    // is closed as a player would, and the player is kept alive.
    std::vector<Blow> Blows(int count, testing_support::SoundLog* log = nullptr) {
        CGameScreen* view = View();
        CPlayer& player = Game()->player;
        std::vector<Blow> blows;
        u8 anim = 0;
        for (int ticks = 0; ticks < 200 * count && static_cast<int>(blows.size()) < count; ++ticks) {
            player.hp = static_cast<u16>(player.GetMaxHp());
            shield->count = shield->type->maxCondition;
            const int practice = player.skillUse[kSkillBlock];
            const size_t heard = log ? log->lines.size() : 0;
            Tick(30);
            if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
            const CMonster* m = view->section->FindMonster(foeId);
            if (!m) break;
            const u8 now = m->flags & creature::kAnimMask;
            if (now == creature::kStriking && anim == creature::kAttacking) {
                Blow b;
                b.practice = player.skillUse[kSkillBlock] - practice;
                b.damage = player.GetMaxHp() - player.hp;
                if (log) b.sounds.assign(log->lines.begin() + static_cast<long>(heard), log->lines.end());
                blows.push_back(b);
            }
            anim = now;
        }
        return blows;
    }

    CItemInstance* shield = nullptr;
    CMonster* foe = nullptr;
    u8 foeId = 0;
};

const char* const kSides[4] = {"north", "east", "south", "west"};

// The player faces each of the four ways in turn and takes blows from each of the four sides: only the
// blows from the side he faces reach the shield. (East and west were taken the wrong way round: a
// player facing east practised on the blows from his back and never on those from his front.)
TEST(BlockPracticeInPlay, OnlyABlowFromTheSideThePlayerFacesIsTakenOnTheShield) {
    ShieldRig rig;
    ASSERT_TRUE(rig.Start());
    constexpr int kBlows = 20;
    for (int facingSide = 0; facingSide < 4; ++facingSide) {
        const i32 facing = (360 - facingSide * 90) % 360;  // north 0, east 270, south 180, west 90
        for (int side = 0; side < 4; ++side) {
            SCOPED_TRACE(std::string("facing ") + kSides[facingSide] + ", blows from the " + kSides[side]);
            ASSERT_TRUE(rig.Face(facing, side));
            ASSERT_EQ(CGameScreen::DirectionOfFacing(rig.View()->facing), static_cast<u32>(facingSide));
            const std::vector<Blow> blows = rig.Blows(kBlows);
            ASSERT_EQ(blows.size(), static_cast<size_t>(kBlows));
            int practice = 0, landed = 0;
            for (const Blow& b : blows) {
                practice += b.practice;
                landed += b.damage > 0;
            }
            EXPECT_GT(landed, kBlows / 2) << "the blows land";
            if (side == facingSide)
                EXPECT_GT(practice, 0) << "about half the blows from the front go to the shield";
            else
                EXPECT_EQ(practice, 0) << "a blow from another side never goes to the shield";
        }
    }
}

// Armour that no blow of the skeleton gets through: every blow is a graze or a miss. Facing the
// skeleton, the shield's guard goes up against each of its blows (the second hand moves out of the
// view and back); a blow that misses meanwhile was blocked: Block practice, and the shield's knock.
TEST(BlockPracticeInPlay, ABlowThatMissesWhileTheGuardIsUpIsBlockPracticeAndKnocks) {
    ShieldRig rig;
    ASSERT_TRUE(rig.Start());
    CPlayer& player = rig.Game()->player;
    player.effects[kListFortifyAc].push_back({std::nullopt, nullptr, 500, 0, kListFortifyAc, kFromSpell, 0});
    for (int facingSide = 0; facingSide < 4; ++facingSide) {
        SCOPED_TRACE(std::string("facing ") + kSides[facingSide]);
        ASSERT_TRUE(rig.Face((360 - facingSide * 90) % 360, facingSide));
        testing_support::SoundLog log(*rig.Game());
        const std::vector<Blow> blows = rig.Blows(20, &log);
        ASSERT_EQ(blows.size(), 20u);
        int misses = 0;
        for (const Blow& b : blows) {
            const auto knocks = std::count(b.sounds.begin(), b.sounds.end(), "play bsnd_blockshield 10");
            if (b.damage > 0) {
                EXPECT_EQ(knocks, 0) << "a graze got through";
                continue;
            }
            ++misses;
            // Taken on the shield or not (that is practice too), the blocked blow counts.
            EXPECT_GE(b.practice, 1) << "a miss against the raised guard is Block practice";
            EXPECT_EQ(knocks, 1) << "and the shield sounds";
        }
        EXPECT_GT(misses, 5) << "about half the blows miss, the others graze";
    }
}

}  // namespace
