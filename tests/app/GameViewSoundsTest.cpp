// What the player hears around him in the running game: the looped sounds of the objects near him,
// by their distance, and silence from them and from the rain while the view is left or covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Game.h"
#include "data/MapSection.h"
#include "data/ResourceCatalogue.h"
#include "data/Spells.h"
#include "data/WorldLists.h"
#include "screens/npc/TalkScreen.h"
#include "screens/panels/PanelScreen.h"
#include "sound/Mixer.h"
#include "sound/SoundChannel.h"
#include "sound/SoundManager.h"
#include "tests/app/NewGameRig.h"
#include "tests/app/PanelPlayRig.h"
#include "world/GameScreen.h"
#include "world/GameViewWorld.h"
#include "world/MapScenery.h"

namespace {

using testing_support::kHudGroup;
using testing_support::kPortrait;
using testing_support::TownRig;

// The cellar's stairs made to loop a sound: heard at its distance's volume while the player stands
// within 7 cells, and stopped when he goes out of range or the view forgets the world.
TEST(GameViewSounds, AnObjectNearThePlayerLoopsItsSoundAtItsDistance) {
    testing_support::NewGameRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    CMapObjectTable& objects = view->viewWorld->Objects();
    i32 sx = -1, sy = -1;
    for (i32 y = 0; y < 35 && sx < 0; ++y)
        for (i32 x = 0; x < 35 && sx < 0; ++x)
            if (const CMapCell* c = view->window.Cell(x, y); c && objects.TypeCode(c->centre) == 25) sx = x, sy = y;
    ASSERT_GE(sx, 0) << "the cellar has its stairs";
    auto* stairs = dynamic_cast<CStairsObject*>(objects.At(view->window.Cell(sx, sy)->centre));
    ASSERT_NE(stairs, nullptr);
    ASSERT_TRUE(stairs->Sound(1) && *stairs->Sound(1));
    stairs->frameCount = 1;  // a stair that moves (an escalating flow of water, say) sounds
    ASSERT_TRUE(view->worldAudio.HasSound(stairs->Sound(1)));

    // Free cells at 1, 3 and 9 steps from the stairs along a row or column.
    auto freeCellAt = [&](i32 distance, i32& x, i32& y) {
        for (i32 d = 0; d < 4; ++d) {
            x = sx + CGameScreen::kDx[d] * distance;
            y = sy + CGameScreen::kDy[d] * distance;
            const CMapCell* c = view->window.Cell(x, y);
            if (c && !view->window.IsCellCentreBlocking(*c, view->window.SectorSection(x, y)) && !c->creature[0] &&
                !c->creature[1])
                return true;
        }
        return false;
    };
    const struct {
        i32 distance;
        size_t queued;
        i32 volume;
    } cases[] = {{1, 1, 4}, {3, 1, 2}, {9, 0, 0}};
    for (const auto& c : cases) {
        i32 x = 0, y = 0;
        if (!freeCellAt(c.distance, x, y)) continue;
        view->SetPosition(x, y);
        ASSERT_EQ(view->surroundings.Queued().size(), c.queued) << c.distance;
        if (c.queued) {
            EXPECT_EQ(view->surroundings.Queued().front().name, stairs->Sound(1));
            EXPECT_EQ(view->surroundings.Queued().front().volume, c.volume) << c.distance;
        }
    }
    i32 x = 0, y = 0;
    ASSERT_TRUE(freeCellAt(1, x, y));
    view->SetPosition(x, y);
    ASSERT_EQ(view->surroundings.Queued().size(), 1u);
    // Over the main menu the world is not heard.
    rig.SettleView();
    ASSERT_EQ(view->surroundings.Queued().size(), 1u);
    rig.Key(27);
    rig.Tick(30);
    ASSERT_NE(rig.Current(), view);
    EXPECT_TRUE(view->surroundings.Queued().empty()) << "the loops stop when the view is left";
    view->ForgetWorld();
    EXPECT_TRUE(view->surroundings.Queued().empty());
}

// What the player hears when he casts, from the book or from a wand: the book opening, turning and
// closing, each spell's own sound as the hands rise, and the release; and a floor trap springing.
// The game plays them by name, so the built world's sounds must hold every one of them.
TEST(GameViewSounds, CastingTheBookAndATrapAreHeard) {
    testing_support::NewGameRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    std::vector<std::string> names = {"bsnd_bookopen", "bsnd_bookpage", "bsnd_bookclose", "bsnd_spellcast0",
                                      "bsnd_trap", "bsnd_trapback"};
    const CSpellList& spells = rig.Game()->GetWorldLists()->spells;
    for (int i = 0; i < spells.Count(); ++i) {
        const CSpell* spell = spells.At(i);
        ASSERT_NE(spell->texts[2], nullptr) << spell->GetName();
        names.push_back(spell->texts[2]);
    }
    for (const std::string& name : names) EXPECT_TRUE(view->worldAudio.HasSound(name.c_str())) << name;
}

// The looped sounds the mixer plays: a loop is heard while the channel it started on is active. The
// pieces of music started are kept in order.
class LoopsPlaying : public ISoundWatcher {
public:
    explicit LoopsPlaying(CGame& game) : game_(game) { game_.sound->SetWatcher(this); }
    ~LoopsPlaying() override { game_.sound->SetWatcher(nullptr); }
    LoopsPlaying(const LoopsPlaying&) = delete;
    LoopsPlaying& operator=(const LoopsPlaying&) = delete;

    void EffectStarted(const CSoundEntry* entry, i32, bool looped, i32 channel) override {
        const auto* sound = dynamic_cast<const CWorldSound*>(entry);
        if (looped && sound)
            loops_[channel] = sound->name;
        else
            loops_.erase(channel);
    }
    void MusicStarted(const CMusicEntry* entry, i32) override {
        const auto* song = dynamic_cast<const CSong*>(entry);
        pieces.push_back(song ? song->name : "?");
    }
    void MusicReleased() override { pieces.push_back("(released)"); }

    bool Plays(const std::string& name) const {
        Mixer* mixer = game_.sound->GetMixer();
        return std::any_of(loops_.begin(), loops_.end(), [&](const auto& loop) {
            const SoundChannel* channel = mixer->Channel(loop.first);
            return loop.second == name && channel && channel->IsActive();
        });
    }

    std::vector<std::string> pieces;

private:
    CGame& game_;
    std::map<i32, std::string> loops_;
};

// The player put beside a stair of the square made to move, which loops its sound: the sound's name,
// or "" when no stair has a free cell beside it.
std::string StandBesideAMovingStair(TownRig& rig) {
    CGameScreen* view = rig.View();
    CMapObjectTable& objects = view->viewWorld->Objects();
    for (i32 y = 0; y < 35; ++y)
        for (i32 x = 0; x < 35; ++x) {
            const CMapCell* c = view->window.Cell(x, y);
            if (!c || objects.TypeCode(c->centre) != 25) continue;
            auto* stairs = dynamic_cast<CStairsObject*>(objects.At(c->centre));
            if (!stairs || !stairs->Sound(1) || !*stairs->Sound(1)) continue;
            stairs->frameCount = 1;
            for (i32 d = 0; d < 4; ++d) {
                const i32 nx = x + CGameScreen::kDx[d], ny = y + CGameScreen::kDy[d];
                const CMapCell* n = view->window.Cell(nx, ny);
                if (!n || view->window.IsCellCentreBlocking(*n, view->window.SectorSection(nx, ny)) ||
                    n->creature[0] || n->creature[1])
                    continue;
                view->SetPosition(nx, ny);
                return stairs->Sound(1);
            }
        }
    return "";
}

// The rain on the town's square and an object's loop beside the player fall silent while the player
// looks at his items, his character page or talks with someone who only talks, as they do under every
// other screen over the view; the music plays on. Back in the view, he hears them again.
TEST(GameViewSounds, TheWorldsLoopsPauseWhileAScreenCoversTheView) {
    const struct {
        const char* what;
        std::function<std::string(TownRig&)> start;  // the loop's name, "" when it cannot be made
    } sounds[] = {
        {"the rain",
         [](TownRig& rig) {
             CGameScreen* view = rig.View();
             view->weather.SetIntensity(300, view->section, view->gameClock.minutes);
             return std::string("bsnd_rain");
         }},
        {"a moving stair beside the player", StandBesideAMovingStair},
    };
    const struct {
        const char* what;
        std::function<bool(TownRig&)> open;
        std::function<void(TownRig&)> close;
    } screens[] = {
        {"the inventory by its key",
         [](TownRig& rig) {
             rig.Key('I');
             rig.Tick(30);
             return rig.Current() == rig.Game()->GetPanelScreen();
         },
         [](TownRig& rig) {
             rig.Key(27);
             rig.Tick(30);
         }},
        {"the character page from the portrait",
         [](TownRig& rig) {
             CPanelScreen* panel = rig.Game()->GetPanelScreen();
             rig.TapLayoutElement(kHudGroup, kPortrait);
             rig.Settle();
             if (rig.Current() != panel) return false;
             rig.TapWidget(panel->tabs[CPanelScreen::kCharacter]);
             rig.Settle();
             return panel->state.page == CPanelScreen::kCharacter;
         },
         [](TownRig& rig) {
             rig.Key(27);
             rig.Tick(30);
         }},
        {"a talk with the shepherd",
         [](TownRig& rig) { return dynamic_cast<CTalkScreen*>(rig.TalkTo("Tamsin")) != nullptr; },
         [](TownRig& rig) {
             rig.Settle();
             rig.TapWidget(static_cast<CTalkScreen*>(rig.Current())->exitLink);
             rig.Tick(30);
         }},
    };
    for (const auto& sound : sounds)
        for (const auto& screen : screens) {
            SCOPED_TRACE(std::string(sound.what) + " under " + screen.what);
            TownRig rig;
            ASSERT_TRUE(rig.StartInTown());
            CGameScreen* view = rig.View();
            // No sound device here: the mixer is pulled by hand, as an offline render is.
            Mixer* mixer = rig.Game()->sound->GetMixer();
            ASSERT_NE(mixer, nullptr);
            if (!mixer->IsOpen()) {
                ASSERT_EQ(mixer->OpenForRendering(), 0);
            }
            LoopsPlaying heard(*rig.Game());
            const std::string loop = sound.start(rig);
            ASSERT_FALSE(loop.empty()) << "nothing on the square can loop";
            rig.SettleView();
            ASSERT_TRUE(heard.Plays(loop)) << loop;
            const std::string piece = view->surroundings.currentMusic;
            heard.pieces.clear();

            ASSERT_TRUE(screen.open(rig));
            EXPECT_FALSE(heard.Plays(loop)) << loop << " plays on over the screen";
            rig.Tick(30);
            EXPECT_FALSE(heard.Plays(loop)) << loop << " comes back over the screen";
            EXPECT_TRUE(heard.pieces.empty()) << "the music changed: " << heard.pieces.front();

            screen.close(rig);
            ASSERT_EQ(rig.Current(), view);
            EXPECT_TRUE(heard.Plays(loop)) << loop << " stays silent in the view";
            EXPECT_EQ(view->surroundings.currentMusic, piece);
        }
}

}  // namespace
