// Spells are seen: the same game played twice, once with the pictures of the spell's visual effect
// record and once without them, shows the same frames but while the spell flies, bursts where it lands
// or plays over the player's portrait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameViewDialogs.h"
#include "data/Spells.h"
#include "data/WorldLists.h"
#include "screens/panels/SpellBookDialog.h"
#include "tests/app/PlayRig.h"
#include "world/CombatActions.h"
#include "world/Fight.h"
#include "world/GameScreen.h"

namespace {

using testing_support::PlayRig;

// The pictures of the spell's visual effect record, as the built world names it; none when it names
// no record.
std::vector<u16> RecordOf(PlayRig& rig, const CSpell& spell) {
    const CPictureSet* set =
        spell.texts[3] ? rig.Game()->GetWorldLists()->pictureSets.FindById(spell.texts[3]) : nullptr;
    std::vector<u16> pictures;
    if (set)
        for (const u32 p : set->pictureIndices) pictures.push_back(static_cast<u16>(p));
    return pictures;
}

// The spells of the built world by id. Without `pictured` the spell's record keeps as many pictures,
// so that the spell lasts as long, but none of them is a picture: nothing of the spell is drawn.
CSpell* SpellOf(PlayRig& rig, const char* id, bool pictured) {
    CWorldLists& lists = *rig.Game()->GetWorldLists();
    CSpell* spell = lists.spells.FindById(id);
    CPictureSet* set = spell && spell->texts[3] ? lists.pictureSets.FindById(spell->texts[3]) : nullptr;
    if (set && !pictured) std::fill(set->pictureIndices.begin(), set->pictureIndices.end(), 0u);
    return spell;
}

// The spell chosen in the book and cast, as a player does: the spell key opens the book, the school's
// page and the spell are chosen, the spell key casts.
bool CastFromTheBook(PlayRig& rig, const CSpell& spell) {
    CPlayer& player = rig.Game()->player;
    player.LearnSpell(spell);
    player.mana = 1000;
    rig.Key('C');
    CSpellBookDialog& book = rig.Game()->GetViewDialogs().spellBook;
    if (rig.View()->modalChild != &book) return false;
    book.OnCommand(CSpellBookDialog::kFirstTab + static_cast<u32>(spell.school) - 1);
    book.entries.SelectByText(spell.GetName());
    if (book.GetSelectedSpell() != &spell) return false;
    rig.Key('C');
    return rig.View()->Fight()->actions.HasKind(kActionCast);
}

std::vector<u16> TheView(PlayRig& rig, const testing_support::Rgb565Image& image) {
    const auto& v = rig.View()->viewState;
    return testing_support::Crop(image, static_cast<int>(v.viewX), static_cast<int>(v.viewY),
                                 static_cast<int>(v.viewWidth), static_cast<int>(v.viewHeight))
        .pixels;
}

// One frame of a spell cast at a distance or at a cell: the 3D view, whether the spell flew ahead of
// the player (out of his own cell, where it leaves the hands) or burst in a cell, and that cell.
struct CSpellFrame {
    std::vector<u16> view;
    bool flying = false, ahead = false, burst = false;
    i32 burstX = -1, burstY = -1;
    // The picture the burst's cell shows in its centre.
    u16 centre = 0;
};

struct CSpellCase {
    const char* what;
    const char* spell;
    bool rat;  // a rat stands in the cell in front
};

// The player alone in the cellar (but for a rat in front, where the case puts one) casts north down
// the passage from the cellar's middle; the frames from the cast on until the spell has been gone a
// while, and the last cell the flight crossed into.
std::vector<CSpellFrame> CastDownThePassage(const CSpellCase& c, bool pictured, std::vector<u16>& record,
                                            i32* stopX = nullptr, i32* stopY = nullptr) {
    std::vector<CSpellFrame> frames;
    PlayRig rig;
    if (!rig.Start()) return frames;
    CSpell* spell = SpellOf(rig, c.spell, pictured);
    if (!spell) return frames;
    record = RecordOf(rig, *spell);
    rig.PlaceAt(17, 17, testing_support::kNorth);
    CGameScreen* view = rig.View();
    if (c.rat) {
        // It waits, not aggressive, until the spell strikes it.
        const CMonsterType* type = rig.Game()->GetWorldLists()->creatures.FindMonsterType("base_rat_small");
        CMonster* rat = type ? view->section->CreateMonster(type, 17, 16) : nullptr;
        if (!rat) return frames;
        rat->flags = 0;
        view->window.PlaceObjectNear(view->section, *rat, 17, 16);
        view->EnterCreatures();
        rig.SettleView();
    }
    frames.push_back({TheView(rig, rig.FreshFrame())});
    if (!CastFromTheBook(rig, *spell)) return frames;
    const CCombatActions& actions = view->Fight()->actions;
    int after = 0;
    for (int i = 0; i < 200 && after < 10; ++i) {
        rig.Tick(30);
        if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
        CSpellFrame f;
        for (int k = 0; k < actions.Count(); ++k) {
            const CCombatAction& a = *actions.At(k);
            if (a.kind == kActionProjectile) {
                f.flying = true;
                f.ahead = f.ahead || a.cellX != view->playerX || a.cellY != view->playerY;
                if (stopX && stopY) {
                    *stopX = a.cellX;
                    *stopY = a.cellY;
                }
            } else if (a.kind == kActionSpellAtCell) {
                f.burst = true;
                f.burstX = a.cellX;
                f.burstY = a.cellY;
            }
        }
        f.view = TheView(rig, rig.Capture());
        const CCellView* cell = f.burst ? view->viewState.CellView(f.burstX, f.burstY) : nullptr;
        if (cell) f.centre = cell->centrePicture;
        frames.push_back(std::move(f));
        const bool spellGone = !frames.back().flying && !frames.back().burst;
        if (spellGone && !actions.HasKind(kActionCast)) ++after;
    }
    return frames;
}

// A bolt thrown down the passage flies until the shut cellar door stops it and bursts there; a touch
// of flame bursts on the rat in front. The frames differ from the game without the record's pictures
// while the spell is ahead, the burst's cell shows the record's pictures one after the other from
// the first, a step each after the impact's, and then the frames are the same again.
TEST(SpellsInView, ASpellCastAheadIsSeenFlyingAndBurstingAndGoneAfter) {
    const CSpellCase cases[] = {{"a bolt down the passage", "base_spelllightningbolt", false},
                                {"a touch of flame at a rat", "base_spellburninghand", true}};
    for (const CSpellCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u16> record, none;
        i32 stopX = -1, stopY = -1;
        const std::vector<CSpellFrame> with = CastDownThePassage(c, true, record, &stopX, &stopY);
        const std::vector<CSpellFrame> without = CastDownThePassage(c, false, none);
        ASSERT_GT(record.size(), 1u) << "the spell names its visual effect record";
        ASSERT_GT(with.size(), 1u);
        ASSERT_EQ(with.size(), without.size());
        int ahead = 0, seenAhead = 0, bursting = 0, seenBursting = 0;
        std::vector<u16> shown;  // the burst's pictures in the order they went up
        for (size_t i = 0; i < with.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            ASSERT_EQ(with[i].flying, without[i].flying);
            ASSERT_EQ(with[i].burst, without[i].burst);
            const bool same = with[i].view == without[i].view;
            if (!with[i].flying && !with[i].burst) {
                EXPECT_TRUE(same) << "no spell: the frame is the one without the pictures";
                continue;
            }
            if (with[i].burst) {
                ++bursting;
                seenBursting += !same;
                if (!c.rat) {
                    // The cell the bolt flew into from the last one it crossed, and that stopped it.
                    EXPECT_EQ(with[i].burstX, stopX);
                    EXPECT_EQ(with[i].burstY, stopY - 1);
                } else {
                    EXPECT_EQ(with[i].burstX, 17);
                    EXPECT_EQ(with[i].burstY, 16);
                }
                if (shown.empty() || shown.back() != with[i].centre) shown.push_back(with[i].centre);
                EXPECT_EQ(without[i].centre, 0) << "without its pictures the burst shows nothing";
            } else if (with[i].ahead) {
                ++ahead;
                seenAhead += !same;
            }
        }
        if (!c.rat) {
            EXPECT_GE(ahead, 2) << "the bolt flies a few cells down the passage";
            EXPECT_EQ(seenAhead, ahead) << "the bolt ahead is in sight on every frame it flies";
        }
        EXPECT_GT(bursting, 0) << "the spell bursts where it lands";
        EXPECT_EQ(seenBursting, bursting) << "the burst is in sight on every frame it lasts";
        EXPECT_EQ(shown, record) << "the burst shows each picture of the record once, in its order";
        // A step each 100 ms for the impact and each picture: at 30 ms a frame, some 3 frames each.
        const int steps = static_cast<int>(record.size()) + 1;
        EXPECT_GE(bursting, (steps - 1) * 100 / 30);
        EXPECT_LE(bursting, steps * 100 / 30 + 1);
    }
}

// A frame of the skeleton mage's fight: the 3D view, and whether a spell of the mage was in flight
// towards the player (out of his cell) or was anywhere at all, flying or bursting.
struct CComingFrame {
    std::vector<u16> view;
    bool coming = false, any = false;
};

// The caster of the crypt, a skeleton mage, up the cellar passage beyond the open door, the player
// five cells south of it looking at it: the frames until its first spell has come and gone.
std::vector<CComingFrame> FaceTheMage(bool pictured, std::vector<u16>& record) {
    std::vector<CComingFrame> frames;
    PlayRig rig;
    if (!rig.Start()) return frames;
    SpellOf(rig, "base_spellcurse", pictured);
    if (const CSpell* spark = SpellOf(rig, "base_spellgravespark", pictured)) record = RecordOf(rig, *spark);
    CPlacement* door = rig.Placement("base_cellardoor");
    if (!door) return frames;
    door->flags = CPlacement::kVisible;
    rig.PlaceAt(17, 14, testing_support::kNorth);
    if (!rig.OnlyHostileAt("base_skeleton_mage", 17, 9)) return frames;
    rig.SettleView();
    CGameScreen* view = rig.View();
    rig.Game()->player.hp = 1000;
    const CCombatActions& actions = view->Fight()->actions;
    bool came = false;
    int after = 0;
    for (int i = 0; i < 3000 && after < 10; ++i) {
        rig.Tick(30);
        if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
        CComingFrame f;
        for (int k = 0; k < actions.Count(); ++k) {
            const CCombatAction& a = *actions.At(k);
            if (a.byPlayer || (a.kind != kActionProjectile && a.kind != kActionSpellAtCell)) continue;
            f.any = true;
            const bool away = a.cellX != view->playerX || a.cellY != view->playerY;
            f.coming = f.coming || (a.kind == kActionProjectile && away);
        }
        f.view = TheView(rig, rig.Capture());
        came = came || f.coming;
        after += came && !f.any;
        frames.push_back(std::move(f));
    }
    return frames;
}

// The mage's spell is seen coming up the passage on every frame it flies, and the frames before and
// after it are those of the game without its record's pictures.
TEST(SpellsInView, ACreaturesSpellIsSeenComing) {
    std::vector<u16> record, none;
    const std::vector<CComingFrame> with = FaceTheMage(true, record);
    const std::vector<CComingFrame> without = FaceTheMage(false, none);
    ASSERT_FALSE(record.empty()) << "the mage's spell names its visual effect record";
    ASSERT_EQ(with.size(), without.size());
    int coming = 0, seen = 0;
    for (size_t i = 0; i < with.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_EQ(with[i].any, without[i].any);
        const bool same = with[i].view == without[i].view;
        if (!with[i].any) {
            EXPECT_TRUE(same) << "no spell: the frame is the one without the pictures";
        } else if (with[i].coming) {
            ++coming;
            seen += !same;
        }
    }
    EXPECT_GE(coming, 4) << "the spell comes up the passage";
    EXPECT_EQ(seen, coming) << "the spell is in sight on every frame it comes";
}

// Healing oneself plays the spell's record over the portrait, picture by picture, and the portrait
// then shows alone again, as it did before the cast.
TEST(SpellsInView, ASpellOnOneselfPlaysOverThePortraitThenThePortraitShowsAlone) {
    PlayRig rig;
    ASSERT_TRUE(rig.StartThroughCreation(true));
    rig.Calm();
    CSpell* heal = SpellOf(rig, "base_spellcurelightwounds", true);
    ASSERT_NE(heal, nullptr);
    const std::vector<u16> record = RecordOf(rig, *heal);
    ASSERT_FALSE(record.empty()) << "the spell names its visual effect record";
    CGameScreen* view = rig.View();
    const CPanel& portrait = view->portrait;
    const auto panel = [&](const testing_support::Rgb565Image& image) {
        return testing_support::Crop(image, portrait.x, portrait.y, portrait.w, portrait.h).pixels;
    };
    const std::vector<u16> alone = panel(rig.FreshFrame());
    ASSERT_TRUE(CastFromTheBook(rig, *heal));
    std::vector<const CRecordHolder*> shown;  // the pictures over the portrait in the order they went up
    int covered = 0, ticks = 0;
    for (; ticks < 200 && (view->HasActions() || view->panelEffect); ++ticks) {
        rig.Tick(30);
        if (const CRecordHolder* p = portrait.secondPicture; p && (shown.empty() || shown.back() != p))
            shown.push_back(p);
        covered += panel(rig.Capture()) != alone;
    }
    rig.Tick(30);
    EXPECT_EQ(shown.size(), record.size()) << "each picture of the record, once";
    EXPECT_GE(covered, static_cast<int>(record.size()) * 100 / 30 - 1)
        << "every picture stays up for its 100 ms";
    EXPECT_EQ(portrait.secondPicture, nullptr);
    EXPECT_TRUE(panel(rig.Capture()) == alone) << "the portrait alone again after " << ticks << " ticks";
}

}  // namespace
