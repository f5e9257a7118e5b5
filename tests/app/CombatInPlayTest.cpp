// A fight in the running game with the manual clock, the player giving no input at all: a hostile
// creature two cells away comes up on its own turns and strikes again and again (the view takes the
// player's keys between its turns), until the player dies; the death screen follows, and its OK leads
// back to the main menu, which offers no game to continue.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "screens/frontend/DeathScreen.h"
#include "screens/frontend/MainMenuScreen.h"
#include "screens/npc/PotionDialog.h"
#include "tests/app/MenuPlayRig.h"
#include "tests/app/NewGameRig.h"
#include "tests/app/PanelPlayRig.h"
#include "ui/ButtonBar.h"
#include "world/Fight.h"
#include "world/GameCreatures.h"

namespace {

// A new game with the player two cells south of the cellar's skeleton warrior, facing it, and no
// other hostile creature about.
bool StartFacingTheSkeleton(testing_support::NewGameRig& rig) {
    if (!rig.StartNewGame()) return false;
    CGameScreen* view = rig.View();
    view->facing = view->targetFacing = 0;
    view->SetPosition(22, 22);
    if (rig.OnlyHostileAt("base_skeleton_warrior", 22, 20) == nullptr) return false;
    rig.SettleView();
    return true;
}

// A new game with the player beside a creature of that kind where the cellar's skeleton warrior
// stands, facing it (north), the only hostile creature about, and hit points enough for a long
// fight; the creature, or null.
CMonster* StartBesideTheSkeleton(testing_support::NewGameRig& rig,
                                 const char* kind = "base_skeleton_warrior") {
    if (!rig.StartNewGame()) return nullptr;
    CGameScreen* view = rig.View();
    view->facing = view->targetFacing = 0;
    view->SetPosition(22, 21);
    CMonster* creature = rig.OnlyHostileAt(kind, 22, 20);
    rig.SettleView();
    rig.Game()->player.hp = 1000;
    return creature;
}

// The fight goes on with only the clock moving, a message it shows read and closed, until `done`
// holds (at most 3000 ticks); whether it came to hold.
template <typename Done>
bool FightUntil(testing_support::NewGameRig& rig, Done done) {
    CGameScreen* view = rig.View();
    for (int ticks = 0; ticks < 3000 && !done(); ++ticks) {
        rig.Tick(30);
        if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
    }
    return done();
}

TEST(CombatInPlay, ACreatureStrikesAPlayerWhoStandsStillUntilDeathAndTheMenuFollows) {
    testing_support::NewGameRig rig;
    ASSERT_TRUE(StartFacingTheSkeleton(rig));
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Game()->player;
    player.hp = 12;

    // Only the clock moves; a message the fight shows is read and closed, as any player would.
    std::vector<int> restBefore;  // for each blow after the first: the idle ticks since the one before
    int blows = 0, idle = 0, ticks = 0;
    int hp = player.hp;
    for (; ticks < 6000 && rig.Current() == view; ++ticks) {
        rig.Tick(30);
        if (rig.Current() != view) break;
        if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
        if (player.hp < hp) {
            if (blows++ > 0) restBefore.push_back(idle);
            idle = 0;
        }
        hp = player.hp;
        if (view->IsBusy() == 0) ++idle;
    }
    RecordProperty("ticks", ticks);
    ASSERT_GE(blows, 3) << "after " << ticks << " ticks";
    // Between two blows the view rested a second (33 ticks of 30 ms), taking the player's keys.
    for (size_t i = 0; i < restBefore.size(); ++i) EXPECT_GE(restBefore[i], 33) << "before blow " << i + 2;
    EXPECT_EQ(player.hp, 0);
    ASSERT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenDeath));
    EXPECT_EQ(view->inGame, 0u);

    // The death screen's OK goes to the main menu; Enter presses it (in the wide layouts Enter is the
    // attack key) once the screen has been up a second.
    for (int i = 0; i < 34; ++i) rig.Tick(30);
    rig.Key(13);
    ASSERT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenMainMenu));
    auto* menu = static_cast<CMainMenuScreen*>(rig.Current());
    EXPECT_FALSE(menu->GameInProgress());
    for (int i = 0; i < menu->list.GetCount(); ++i)
        EXPECT_NE(menu->list.GetItem(i)->value, kMenuContinue) << i;
    for (int i = 0; i < 10; ++i) rig.Tick(30);
    EXPECT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenMainMenu));
}

// A player who strikes again and again as the fight turns against him goes on pressing the strike key
// for a moment after he dies: the key that struck must not skip the death screen, nor answer the
// menu's question after it, before he can have seen them. Each stays a second however fast he strikes.
TEST(CombatInPlay, TheStrikeKeyHeldToInTheLastBlowsShowsTheDeathScreenAndTheQuestionAfterIt) {
    for (const u32 every : {150u, 300u, 600u}) {
        SCOPED_TRACE(testing::Message() << "Enter every " << every << " ms");
        testing_support::NewGameRig rig;
        ASSERT_TRUE(StartFacingTheSkeleton(rig));
        rig.Game()->saveGames.folder = rig.env.dir.Path();
        ASSERT_EQ(rig.Game()->saveGames.Save(0), 1) << "an automatic save, older than the fight";
        CGameScreen* view = rig.View();
        rig.Game()->player.hp = 12;
        CScreen* death = rig.Game()->GetScreen(kScreenDeath);
        auto* menu = static_cast<CMainMenuScreen*>(rig.Game()->GetScreen(kScreenMainMenu));
        // The time each screen came, in ms from the first press; -1: not yet.
        int diedAt = -1, menuAt = -1, loadedAt = -1;
        int t = 0;
        for (; t < 120000 && loadedAt < 0; t += 30) {
            if (t % every == 0) rig.Key(13);
            rig.Tick(30);
            if (diedAt < 0 && rig.Current() == death) diedAt = t;
            if (menuAt < 0 && rig.Current() == menu) menuAt = t;
            if (menuAt >= 0 && rig.Current() == view) loadedAt = t;
            if (diedAt >= 0 && t > diedAt + 10000) break;
        }
        ASSERT_GE(diedAt, 0) << "the player died";
        ASSERT_GE(menuAt, 0) << "the death screen led to the menu";
        EXPECT_GE(menuAt - diedAt, 1000) << "the death screen was skipped";
        if (loadedAt >= 0) {
            EXPECT_GE(loadedAt - menuAt, 1000) << "the question was answered unseen";
        }
    }
}

// The strike key held down through the fight's last blows, the keyboard repeating it: the death
// screen stays until a fresh press, however long the key is held after.
TEST(CombatInPlay, TheStrikeKeyHeldThroughTheLastBlowsLeavesTheDeathScreenUp) {
    for (const char* kind : {"base_skeleton_warrior", "base_rat_small"}) {
        SCOPED_TRACE(kind);
        testing_support::NewGameRig rig;
        ASSERT_NE(StartBesideTheSkeleton(rig, kind), nullptr);
        rig.Game()->player.hp = 6;
        CScreen* death = rig.Game()->GetScreen(kScreenDeath);
        rig.Key(13);
        rig.window->SetKeyDown(13, true);
        int diedAt = -1, t = 0;
        for (; t < 120000; t += 30) {
            rig.Tick(30);
            if (t >= 500 && t % 60 == 0) rig.frame->OnKeyDown(13, true);
            if (diedAt < 0 && rig.Current() == death) diedAt = t;
            if (diedAt >= 0 && (rig.Current() != death || t > diedAt + 4000)) break;
        }
        rig.window->SetKeyDown(13, false);
        ASSERT_GE(diedAt, 0) << "the player died";
        EXPECT_EQ(rig.Current(), death) << "left after " << t - diedAt << " ms with the key held";
    }
}

// A blow that lands shows the hurt display over the player's portrait (the hit picture's frames),
// so that a player struck from the side or from behind sees it; then the portrait shows alone.
TEST(CombatInPlay, ABlowShowsTheHitPictureOverThePortraitThenThePortraitAlone) {
    testing_support::NewGameRig rig;
    ASSERT_TRUE(StartFacingTheSkeleton(rig));
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Game()->player;
    const int hp = player.hp;
    ASSERT_EQ(view->portrait.secondPicture, nullptr);
    const CRecordHolder* face = view->portrait.picture;
    ASSERT_TRUE(FightUntil(rig, [&] { return player.hp < hp; })) << "no blow landed";
    std::vector<CRecordHolder*> frames;
    for (int i = 0; i < 20; ++i) {
        if (view->portrait.secondPicture && (frames.empty() || frames.back() != view->portrait.secondPicture))
            frames.push_back(view->portrait.secondPicture);
        rig.Tick(30);
    }
    EXPECT_GE(frames.size(), 3u) << "the hit picture plays frame by frame";
    EXPECT_EQ(view->portrait.secondPicture, nullptr) << "the portrait alone again";
    EXPECT_EQ(view->portrait.picture, face);
}

// A key tapped while a creature's blow keeps the view busy is not lost: the turn starts as soon as
// the view is free again. (A key pressed during the player's own step is still dropped.)
TEST(CombatInPlay, ATurnKeyTappedDuringACreaturesBlowTurnsOnceTheViewIsFree) {
    testing_support::NewGameRig rig;
    ASSERT_TRUE(StartFacingTheSkeleton(rig));
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Game()->player;
    player.hp = 1000;
    const auto creaturesBusy = [view] { return view->AreCreaturesBusy(); };
    ASSERT_TRUE(FightUntil(rig, creaturesBusy));
    ASSERT_EQ(view->IsBusy(), 1u);
    rig.Key('E');  // turn right
    EXPECT_EQ(view->targetFacing, 0);
    for (int i = 0; i < 60 && view->targetFacing == 0; ++i) rig.Tick(30);
    EXPECT_EQ(view->targetFacing, 270);
}

// The sword and potion buttons wait likewise: a potion wanted in the middle of a fight is offered as
// soon as the view is free, and the sword strikes then.
TEST(CombatInPlay, ThePotionAndSwordButtonsTappedDuringACreaturesBlowActOnceTheViewIsFree) {
    testing_support::NewGameRig rig;
    ASSERT_TRUE(StartFacingTheSkeleton(rig));
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Game()->player;
    player.hp = 1000;
    const auto creaturesBusy = [view] { return view->AreCreaturesBusy(); };
    ASSERT_TRUE(FightUntil(rig, creaturesBusy));
    view->OnCommand(CGameScreen::kCommandPotions);
    EXPECT_NE(view->screenMode, CGameScreen::kModePotions) << "not while the blow lasts";
    for (int i = 0; i < 60 && view->screenMode != CGameScreen::kModePotions; ++i) rig.Tick(30);
    ASSERT_EQ(view->screenMode, CGameScreen::kModePotions) << "the potions once the view is free";
    view->CloseModal();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeNormal);

    ASSERT_TRUE(FightUntil(rig, creaturesBusy));
    const u32 clock = view->gameClock.Minutes();
    view->OnCommand(542);  // the sword button
    EXPECT_EQ(view->gameClock.Minutes(), clock);
    for (int i = 0; i < 60 && view->gameClock.Minutes() == clock; ++i) rig.Tick(30);
    EXPECT_GT(view->gameClock.Minutes(), clock) << "the blow is struck once the view is free";
}

// Every command a player gives while a creature's blow keeps the view busy is carried out once the
// view is free again, whether it came from a key or a HUD button: nothing the player asked for in a
// fight is lost, and nothing waits longer than the key queue allows.
TEST(CombatInPlay, EveryCommandGivenDuringACreaturesBlowIsCarriedOutOnceTheViewIsFree) {
    using testing_support::NewGameRig;
    struct Case {
        const char* what;
        std::function<void(NewGameRig&)> give;
        std::function<bool(NewGameRig&)> done;
    };
    // A tap on a widget of the view (the view's widgets are looked up when the case is given).
    const auto tapOn = [](std::function<const CWidget&(CGameScreen&)> widget) {
        return [widget](NewGameRig& rig) {
            const CWidget& w = widget(*rig.View());
            rig.Tap(w.x + w.w / 2, w.y + w.h / 2);
        };
    };
    const auto mode = [](u32 m) { return [m](NewGameRig& rig) { return rig.View()->screenMode == m; }; };
    const auto screen = [](u32 id) {
        return [id](NewGameRig& rig) { return rig.Current() == rig.Game()->GetScreen(id); };
    };
    u32 clock = 0;
    const Case cases[] = {
        {"the spell book key", [](NewGameRig& rig) { rig.Key('C'); }, mode(CGameScreen::kModeSpellBook)},
        {"the spell book button", tapOn([](CGameScreen& v) -> const CWidget& { return v.spellButton; }),
         mode(CGameScreen::kModeSpellBook)},
        {"the potion button", tapOn([](CGameScreen& v) -> const CWidget& { return v.potionButton; }),
         mode(CGameScreen::kModePotions)},
        {"the rest button", tapOn([](CGameScreen& v) -> const CWidget& { return v.restButton; }),
         [](NewGameRig& rig) {
             return std::string(rig.View()->messageText.GetText()).find("monsters around") !=
                    std::string::npos;
         }},
        {"Escape", [](NewGameRig& rig) { rig.Key(27); }, screen(kScreenMainMenu)},
        {"the inventory key", [](NewGameRig& rig) { rig.Key('I'); }, screen(kScreenPanels)},
        {"the turn button", tapOn([](CGameScreen& v) -> const CWidget& { return v.buttons[3]; }),
         [](NewGameRig& rig) { return rig.View()->targetFacing != 0; }},
        // A blow struck advances the clock by a minute.
        {"the sword button",
         [&clock, tapOn](NewGameRig& rig) {
             clock = rig.View()->gameClock.Minutes();
             tapOn([](CGameScreen& v) -> const CWidget& { return v.buttons[0]; })(rig);
         },
         [&clock](NewGameRig& rig) { return rig.View()->gameClock.Minutes() > clock; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewGameRig rig;
        ASSERT_TRUE(StartFacingTheSkeleton(rig));
        CGameScreen* view = rig.View();
        rig.Game()->player.hp = 1000;
        ASSERT_EQ(KeyDownCommand('C', false, rig.Game()->layoutMode, rig.Game()->settings.Key),
                  kCommandSpellBook);
        ASSERT_TRUE(FightUntil(rig, [view] { return view->AreCreaturesBusy() && view->IsBusy(); }));
        c.give(rig);
        EXPECT_FALSE(c.done(rig)) << "not while the blow lasts";
        bool done = false;
        // Carried out within the time the key queue allows (three seconds), and shown by the
        // tick after, without a message to close.
        for (int i = 0; i < 52 && !done; ++i) {
            rig.Tick(30);
            done = c.done(rig);
        }
        EXPECT_TRUE(done);
    }
}

// A command kept while the view is busy runs if the view comes free within three seconds (the time
// the key queue allows); after that it has lost its moment and is dropped.
TEST(CombatInPlay, AKeptCommandRunsWithinThreeSecondsAndIsDroppedAfter) {
    testing_support::NewGameRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    CMapSection* map = view->section;
    ASSERT_NE(map, nullptr);
    for (const CMonster& m : map->monsters) view->window.RemoveCreatureFromCell(map, m);
    map->monsters.clear();
    view->EnterCreatures();
    rig.SettleView();
    for (const int waited : {2970, 3090}) {
        SCOPED_TRACE(waited);
        view->busy = 1;
        rig.Key('C');
        for (int t = 0; t < waited; t += 30) rig.Tick(std::min(30, waited - t));
        view->busy = 0;
        rig.Tick(30);
        EXPECT_EQ(view->screenMode == CGameScreen::kModeSpellBook, waited < 3000);
        rig.Tick(30);  // the book takes keys from the tick after it opened
        if (view->modalChild) rig.Game()->SendCommand(kCommandAttack);  // the book's own closing key
        rig.Tick(30);
        ASSERT_EQ(view->screenMode, CGameScreen::kModeNormal);
    }
}

// A command given while the player's own blow runs waits for the view as any other: the creature's
// turn that the blow brings on does not take the moment the view comes free, again and again, until
// the command has lost its time. Nor does a blow kept before it: the command waits its turn in line,
// and the line's first does not use up the time of those behind it.
TEST(CombatInPlay, ACommandGivenDuringThePlayersOwnBlowIsCarriedOut) {
    using testing_support::NewGameRig;
    const struct {
        const char* what;
        u32 key;
        std::function<bool(NewGameRig&)> done;
    } cases[] = {
        {"the spell book key", 'C',
         [](NewGameRig& rig) { return rig.View()->screenMode == CGameScreen::kModeSpellBook; }},
        {"Escape", 27,
         [](NewGameRig& rig) { return rig.Current() == rig.Game()->GetScreen(kScreenMainMenu); }},
        {"the inventory key", 'I',
         [](NewGameRig& rig) { return rig.Current() == rig.Game()->GetScreen(kScreenPanels); }},
        // (0: a tap on the view's potion button)
        {"the potion button", 0,
         [](NewGameRig& rig) { return dynamic_cast<CPotionDialog*>(rig.View()->modalChild) != nullptr; }},
    };
    for (const auto& c : cases) {
        for (const bool keptBlow : {false, true}) {
            for (const u32 after : {30u, 300u}) {
                SCOPED_TRACE(std::string(c.what) + " " + std::to_string(after) + " ms after the blow" +
                             (keptBlow ? ", a second blow kept before it" : ""));
                NewGameRig rig;
                ASSERT_NE(StartBesideTheSkeleton(rig), nullptr);
                CGameScreen* view = rig.View();
                ASSERT_TRUE(FightUntil(rig, [view] { return !view->IsBusy() && !view->AreCreaturesBusy(); }));
                const u32 clock = view->gameClock.Minutes();
                rig.Game()->SendCommand(kCommandAttack);
                rig.Tick(after);
                ASSERT_GT(view->gameClock.Minutes(), clock) << "the blow was struck";
                ASSERT_TRUE(view->IsBusy());
                if (keptBlow) {
                    rig.Game()->SendCommand(kCommandAttack);
                    rig.Tick(200);
                }
                if (c.key != 0) {
                    rig.Key(c.key);
                } else {
                    ASSERT_TRUE(
                        rig.TapLayoutElement(testing_support::kHudGroup, testing_support::kPotionButton));
                }
                bool done = false;
                for (int i = 0; i < 250 && !done; ++i) {
                    rig.Tick(30);
                    done = c.done(rig);
                }
                EXPECT_TRUE(done) << "lost";
                if (keptBlow) {
                    EXPECT_GE(view->gameClock.Minutes(), clock + 2) << "the kept blow came first";
                }
            }
        }
    }
}

// Two creatures share the cell in front: a tap on the second target panel chooses the second, and the
// player's blows go to it, the first untouched; a tap while a creature's blow keeps the view busy
// chooses too, as it is no command of its own.
TEST(CombatInPlay, TheBlowGoesToTheCreatureChosenOnTheTargetPanel) {
    for (const bool duringABlow : {false, true}) {
        SCOPED_TRACE(duringABlow ? "chosen while a creature strikes" : "chosen with the view free");
        testing_support::NewGameRig rig;
        CMonster* first = StartBesideTheSkeleton(rig);
        ASSERT_NE(first, nullptr);
        CGameScreen* view = rig.View();
        CMapSection* map = view->section;
        CMonster* second = map->CreateMonster(first->Type(), 22, 20);
        ASSERT_NE(second, nullptr);
        second->flags = creature::kTypeAggression;
        view->window.PlaceObjectNear(map, *second, 22, 20);
        view->EnterCreatures();
        first = map->FindMonster(static_cast<u8>(view->window.Cell(22, 20)->creature[0]));
        second = map->FindMonster(static_cast<u8>(view->window.Cell(22, 20)->creature[1]));
        ASSERT_TRUE(first && second && first != second) << "both creatures stand in the cell";
        rig.SettleView();
        ASSERT_TRUE(view->targets[0].visible && view->targets[1].visible) << "two target panels";
        if (duringABlow)
            ASSERT_TRUE(FightUntil(rig, [view] { return view->AreCreaturesBusy() && view->IsBusy(); }));
        else
            ASSERT_TRUE(FightUntil(rig, [view] { return !view->IsBusy(); }));
        rig.Tap(view->targetPanelX + view->targetPanelW / 2,
                view->targetPanelY + view->targetPanelH + view->targetPanelH / 2);
        EXPECT_EQ(view->selectedTarget, 1u) << "the tap chose the second";
        const u16 firstHp = first->hp, secondHp = second->hp;
        for (int blow = 0; blow < 8 && second->hp == secondHp; ++blow) {
            ASSERT_TRUE(FightUntil(rig, [view] { return !view->IsBusy(); }));
            rig.Game()->SendCommand(kCommandAttack);
            ASSERT_TRUE(FightUntil(rig, [view] { return !view->IsBusy(); }));
        }
        EXPECT_LT(second->hp, secondHp) << "the chosen creature was struck";
        EXPECT_EQ(first->hp, firstHp) << "the other was struck";
    }
}

// A second creature of the first's kind made to stand beside it in its cell; the two as the cell
// holds them, first and second.
std::pair<CMonster*, CMonster*> PairAt(testing_support::NewGameRig& rig, const CMonsterType* type, i32 x,
                                       i32 y) {
    CGameScreen* view = rig.View();
    CMapSection* map = view->section;
    if (CMonster* made = map->CreateMonster(type, x, y)) {
        made->flags = creature::kTypeAggression;
        view->window.PlaceObjectNear(map, *made, x, y);
    }
    view->EnterCreatures();
    const CMapCell* cell = view->window.Cell(x, y);
    if (!cell) return {nullptr, nullptr};
    return {map->FindMonster(static_cast<u8>(cell->creature[0])),
            map->FindMonster(static_cast<u8>(cell->creature[1]))};
}

// Which of two creatures the player's blows hurt first: 0 the first, 1 the second, -1 neither in
// eight blows (or both at once). The player's fists are made strong enough that every blow gets past
// the creature's armour without killing it, so the answer rests on whom the blow goes to, not on the
// dice: a fresh character's blow lands only two times in five.
int StruckOf(testing_support::NewGameRig& rig, const CMonster& first, const CMonster& second) {
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Game()->player;
    player.attributes[kStrength] = player.attributes[kDexterity] = 100;
    const u16 firstHp = first.hp, secondHp = second.hp;
    for (int blow = 0; blow < 8 && first.hp == firstHp && second.hp == secondHp; ++blow) {
        if (!FightUntil(rig, [view] { return !view->IsBusy(); })) return -1;
        rig.Tick(30);  // a key counts from the tick after a screen came back
        rig.Game()->SendCommand(kCommandAttack);
        if (!FightUntil(rig, [view] { return !view->IsBusy(); })) return -1;
    }
    const bool a = first.hp != firstHp, b = second.hp != secondHp;
    return a == b ? -1 : (a ? 0 : 1);
}

// The choice made on the target panel belongs to the creature chosen: it holds while that creature
// stands in front, through a look into the inventory, and a pair met after turning to it is struck
// first at its first again. The panel takes a tap wherever it is drawn, a long name widening it.
TEST(CombatInPlay, TheChoiceOnTheTargetPanelFollowsTheCreatureChosen) {
    const struct Case {
        const char* what;
        // What happens between the choice and the blows; the pair the blows should go to and which.
        std::function<std::pair<CMonster*, CMonster*>(testing_support::NewGameRig&,
                                                      std::pair<CMonster*, CMonster*>)>
            between;
        int struck;
    } cases[] = {
        {"nothing", [](testing_support::NewGameRig&, std::pair<CMonster*, CMonster*> pair) { return pair; },
         1},
        {"the inventory opened and closed",
         [](testing_support::NewGameRig& rig, std::pair<CMonster*, CMonster*> pair) {
             CGameScreen* view = rig.View();
             EXPECT_TRUE(FightUntil(rig, [view] { return !view->IsBusy(); }));
             rig.Key('I');
             EXPECT_TRUE(rig.TickUntilScreen(kScreenPanels, 3000)) << "the inventory opened";
             rig.Key(27);
             EXPECT_TRUE(rig.TickUntilScreen(kScreenGame, 3000)) << "the game came back";
             return pair;
         },
         1},
        {"turned about to another pair",
         [](testing_support::NewGameRig& rig, std::pair<CMonster*, CMonster*> pair) {
             CGameScreen* view = rig.View();
             PairAt(rig, pair.first->Type(), 22, 22);  // the first of the pair behind the player
             const auto other = PairAt(rig, pair.first->Type(), 22, 22);
             for (int turn = 0; turn < 2; ++turn) {
                 EXPECT_TRUE(FightUntil(rig, [view] { return !view->IsBusy(); }));
                 rig.Game()->SendCommand(1006);
             }
             EXPECT_TRUE(FightUntil(rig, [view] { return !view->IsBusy() && view->facing == 180; }));
             return other;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::NewGameRig rig;
        CMonster* warrior = StartBesideTheSkeleton(rig);
        ASSERT_NE(warrior, nullptr);
        CGameScreen* view = rig.View();
        const auto pair = PairAt(rig, warrior->Type(), 22, 20);
        ASSERT_TRUE(pair.first && pair.second && pair.first != pair.second)
            << "both creatures stand in the cell";
        rig.SettleView();
        ASSERT_TRUE(view->targets[0].visible && view->targets[1].visible) << "two target panels";
        ASSERT_TRUE(FightUntil(rig, [view] { return !view->IsBusy(); }));
        // A tap near the right end of the second panel as it is drawn, its long name widening it.
        const i32 drawnWidth = view->TargetPanelWidth(view->targets[1]);
        ASSERT_GT(drawnWidth, view->targetPanelW + 8) << "the name widens the panel";
        rig.Tap(view->targetPanelX + drawnWidth - 4,
                view->targetPanelY + view->targetPanelH + view->targetPanelH / 2);
        ASSERT_EQ(view->selectedTarget, 1u) << "the tap chose the second";
        const auto struckPair = c.between(rig, pair);
        ASSERT_TRUE(struckPair.first && struckPair.second && struckPair.first != struckPair.second);
        EXPECT_EQ(StruckOf(rig, *struckPair.first, *struckPair.second), c.struck);
    }
}

// A tap on the first panel chooses its creature too, though the first is highlighted before any choice:
// when that creature steps out and comes back behind the other (now the second of the cell), the
// highlight and the blows go on with it, not with whoever stands first.
TEST(CombatInPlay, AChoiceOfTheFirstPanelFollowsItsCreatureIntoTheSecondPlace) {
    testing_support::NewGameRig rig;
    CMonster* warrior = StartBesideTheSkeleton(rig);
    ASSERT_NE(warrior, nullptr);
    CGameScreen* view = rig.View();
    const auto pair = PairAt(rig, warrior->Type(), 22, 20);
    ASSERT_TRUE(pair.first && pair.second && pair.first != pair.second) << "both creatures stand in the cell";
    rig.SettleView();
    ASSERT_TRUE(view->targets[0].visible && view->targets[1].visible) << "two target panels";
    ASSERT_TRUE(FightUntil(rig, [view] { return !view->IsBusy(); }));
    ASSERT_EQ(view->selectedTarget, 0u);
    rig.Tap(view->targetPanelX + 10, view->targetPanelY + view->targetPanelH / 2);
    // The chosen one leaves the cell and comes back into it behind the other.
    CMapCell* cell = view->window.Cell(22, 20);
    ASSERT_NE(cell, nullptr);
    std::swap(cell->creature[0], cell->creature[1]);
    view->creatures->RefreshAfterChange();
    rig.Tick(30);
    ASSERT_TRUE(FightUntil(rig, [view] { return !view->IsBusy(); }));
    ASSERT_EQ(view->targets[1].id, pair.first->id) << "the chosen one stands second now";
    EXPECT_EQ(view->selectedTarget, 1u) << "the highlight stayed on the first place";
    EXPECT_EQ(StruckOf(rig, *pair.second, *pair.first), 1) << "the blow went to whoever stands first";
}

// A kill made by holding the strike key tells its experience as a kill by spell does: the message
// stays however long the key is held (its key-downs repeat) and goes with a fresh press.
TEST(CombatInPlay, AKillByTheHeldStrikeKeyShowsItsExperienceUntilTheKeyIsPressedAfresh) {
    testing_support::NewGameRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    view->facing = view->targetFacing = 0;
    view->SetPosition(22, 22);
    CMonster* skeleton = rig.OnlyHostileAt("base_skeleton_warrior", 22, 21);
    ASSERT_NE(skeleton, nullptr);
    rig.SettleView();
    rig.Game()->player.hp = 1000;
    skeleton->hp = 1;
    ASSERT_EQ(KeyDownCommand(13, false, rig.Game()->layoutMode, rig.Game()->settings.Key), kCommandAttack);
    const auto holdStrike = [&rig] {
        rig.window->PushEvent(plat::Event{plat::EventType::KeyDown, 0, 0, false, 13, true});
        rig.Drain();
        rig.Tick(30);
    };
    rig.window->SetKeyDown(13, true);
    rig.Key(13);
    const auto xpShown = [view] {
        return view->screenMode == CGameScreen::kModeMessage &&
               std::string(view->messageText.GetText()).find("xp") != std::string::npos;
    };
    for (int i = 0; i < 300 && !xpShown(); ++i) holdStrike();
    ASSERT_TRUE(xpShown()) << "the skeleton falls and its experience is told";
    for (int i = 0; i < 40; ++i) holdStrike();
    EXPECT_TRUE(xpShown()) << "the held key does not answer the message";
    rig.window->SetKeyDown(13, false);
    rig.Tick(30);
    rig.Key(13);
    EXPECT_EQ(view->screenMode, CGameScreen::kModeNormal) << "a fresh press does";
}

// A game that ends in the frame of the killing blow, before the view has turned to the death screen:
// the window closed, the system ending the game, the focus lost then and the window closed later. No
// automatic save of the dead character is written (each Continue of it would end on the death screen
// again): the automatic save keeps the game it held.
TEST(CombatInPlay, AGameEndedInTheFrameOfTheKillingBlowSavesNoDeadCharacter) {
    const struct {
        const char* what;
        std::vector<plat::EventType> events;
    } cases[] = {
        {"the window closed", {plat::EventType::Close}},
        {"the system ends the game", {plat::EventType::Quit}},
        {"the display goes away", {plat::EventType::DisplayLost}},
        {"the focus lost, the window closed later",
         {plat::EventType::Deactivate, plat::EventType::Timer, plat::EventType::Timer,
          plat::EventType::Close}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::NewGameRig rig;
        ASSERT_TRUE(StartFacingTheSkeleton(rig));
        CPlayer& player = rig.Game()->player;
        player.hp = 3;
        ASSERT_TRUE(rig.Game()->saveGames.Save(0));
        const std::string automatic = rig.env.dir.File("VantrelSave0.pdb");
        const std::string before = testing_support::ReadBytes(automatic);
        CGameScreen* view = rig.View();
        for (int ticks = 0; ticks < 3000 && player.hp > 0; ++ticks) {
            rig.Tick(30);
            if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
        }
        ASSERT_EQ(player.hp, 0) << "the skeleton's blow kills";
        ASSERT_EQ(rig.Current(), view) << "the frame of the blow: the death screen is still to come";
        // Straight to the frame, as the window hands them over before the next timer falls due.
        for (plat::EventType type : c.events) {
            if (type == plat::EventType::Deactivate) rig.window->SetFocus(false);
            if (type == plat::EventType::Timer) rig.env.clock.Advance(1000);
            rig.frame->HandleEvent(plat::Event{type});
        }
        EXPECT_TRUE(rig.frame->QuitRequested());
        EXPECT_TRUE(testing_support::ReadBytes(automatic) == before) << "the automatic save was written over";
    }
}

// A player who fights on with quick taps of the strike key as the creature falls still reads what the
// kill brings: its experience, and the level it gives, each stay up through the taps of their first
// second, and go with the first tap after it.
TEST(CombatInPlay, QuickStrikeTapsAsACreatureFallsLeaveWhatTheKillBringsUpForASecond) {
    testing_support::PanelPlayRig rig;
    CMonster* skeleton = StartBesideTheSkeleton(rig);
    ASSERT_NE(skeleton, nullptr);
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Game()->player;
    player.xp = player.xpForNextLevel - 1;
    const u32 level = player.level;
    skeleton->hp = 1;
    // A tap every quarter of a second, the key down for 60 ms; each message met, and for how long.
    struct Shown {
        std::string text;
        u32 ms = 0;
    };
    std::vector<Shown> shown;
    for (u32 t = 0; t < 8000; t += 10) {
        if (t % 250 == 0) {
            rig.window->SetKeyDown(13, true);
            rig.window->PushKeyDown(13);
        } else if (t % 250 == 60) {
            rig.window->SetKeyDown(13, false);
            rig.window->PushEvent(plat::Event{plat::EventType::KeyUp, 0, 0, false, 13, false});
        }
        rig.env.clock.Advance(10);
        rig.Drain();
        if (view->screenMode != CGameScreen::kModeMessage) continue;
        const std::string text = view->messageText.GetText();
        if (shown.empty() || shown.back().text != text || shown.back().ms == 0) shown.push_back({text, 0});
        shown.back().ms += 10;
    }
    const auto stayed = [&](const char* words) {
        u32 ms = 0;
        for (const Shown& s : shown)
            if (s.text.find(words) != std::string::npos) ms = std::max(ms, s.ms);
        return ms;
    };
    EXPECT_GE(stayed("xp."), 1000u) << "the kill's experience";
    EXPECT_GE(stayed("You have reached level"), 1000u) << "the level it gives";
    EXPECT_LE(stayed("You have reached level"), 1250u) << "the first tap after the second closes it";
    EXPECT_EQ(player.level, level + 1);
    EXPECT_EQ(view->screenMode, CGameScreen::kModeNormal) << "the taps go on fighting once both are read";
}

// A key held into what blocks the way bumps the player again and again; the creature beside him still
// takes its turns and strikes, as it does a player who stands still.
TEST(CombatInPlay, AKeyHeldIntoAWallOrTheCreatureKeepsNoCreatureFromStriking) {
    const struct {
        const char* what;
        i32 x, y, facing;  // the player
        i32 creatureX, creatureY;
    } cases[] = {
        {"forward into the creature", 22, 21, 0, 22, 20},
        {"forward into the wall, the creature behind", 16, 13, 0, 16, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::NewGameRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        CGameScreen* view = rig.View();
        view->facing = view->targetFacing = c.facing;
        view->SetPosition(c.x, c.y);
        ASSERT_NE(rig.OnlyHostileAt("base_skeleton_warrior", c.creatureX, c.creatureY), nullptr);
        rig.SettleView();
        CPlayer& player = rig.Game()->player;
        player.hp = 1000;
        const int hp = player.hp;
        constexpr u32 kForward = 'W';
        rig.Key(kForward);
        rig.window->SetKeyDown(kForward, true);
        const bool struck = FightUntil(rig, [&] { return player.hp < hp; });
        rig.window->SetKeyDown(kForward, false);
        EXPECT_TRUE(struck) << "no blow in " << 3000 * 30 / 1000 << " s of the key held";
        EXPECT_EQ(view->playerX, c.x);
        EXPECT_EQ(view->playerY, c.y);
    }
}

// Two keys held at once: a held step that bumps into what blocks the way sets nothing going, and the
// other held key goes on as it does held alone. The strike key held with the forward key into the
// skeleton strikes as often as held alone, whichever of the two went down first (the keyboard
// repeating the one pressed last).
TEST(CombatInPlay, AHeldKeyGoesOnBesideAHeldStepThatBumps) {
    constexpr u32 kForward = 'W', kStrike = 13;
    const struct {
        const char* what;
        std::vector<u32> keys;  // pressed in this order, then held together
    } cases[] = {
        {"strike alone", {kStrike}},
        {"forward into the skeleton, then strike", {kForward, kStrike}},
        {"strike, then forward into the skeleton", {kStrike, kForward}},
    };
    int alone = 0;  // the blows of the strike key held alone
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::NewGameRig rig;
        ASSERT_NE(StartBesideTheSkeleton(rig), nullptr);
        rig.DrawFrames(false);
        CGameScreen* view = rig.View();
        const u32 minutes = view->gameClock.Minutes();
        for (const u32 key : c.keys) {
            rig.Key(key);
            rig.window->SetKeyDown(key, true);
        }
        for (int i = 0; i < 300; ++i) {  // nine seconds
            rig.Tick(30);
            if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
            // The keyboard repeats the key pressed last, after half a second, as long as it is held.
            if (i >= 17) rig.frame->OnKeyDown(c.keys.back(), true);
        }
        for (const u32 key : c.keys) rig.window->SetKeyDown(key, false);
        EXPECT_EQ(view->playerX, 22);
        EXPECT_EQ(view->playerY, 21);
        // A blow struck moves the clock on by a minute; a bump does not.
        const int blows = static_cast<int>(view->gameClock.Minutes() - minutes);
        if (c.keys.size() == 1) {
            alone = blows;
            ASSERT_GE(alone, 3) << "held alone, the strike key strikes on";
        } else {
            EXPECT_GE(blows, alone - 1) << "held alone: " << alone;
        }
    }
}

// The cellar's giant rats carry a fever: a bite that lands gives it one time in twenty. Bitten on
// and on, a new character catches it; it saps endurance, and an hour going by (the boat's voyage, a
// night's rest) costs no hit points, where a wasting disease would kill a character fresh from
// creation on its first voyage.
TEST(CombatInPlay, TheGiantRatsBiteGivesAFeverThatAnHourGoingByDoesNotMakeDeadly) {
    testing_support::NewGameRig rig;
    ASSERT_NE(StartBesideTheSkeleton(rig, "base_rat_small"), nullptr);
    rig.DrawFrames(false);
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Game()->player;
    const int endurance = player.GetAttribute(3);
    int bites = 0, hp = player.hp;
    for (int ticks = 0; ticks < 40000 && bites < 200 && !player.IsDiseased(""); ++ticks) {
        rig.Tick(30);
        if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
        if (player.hp < hp) ++bites;
        if (player.hp < 500) player.hp = 1000;
        hp = player.hp;
    }
    ASSERT_GT(bites, 0) << "the rat never bit";
    ASSERT_TRUE(player.IsDiseased("base_disease_ratfever")) << bites << " bites landed";
    EXPECT_LT(player.GetAttribute(3), endurance);

    player.hp = player.GetMaxHp();
    const int before = player.hp;
    view->AdvanceClockHours(1);  // as the voyage does
    EXPECT_EQ(player.hp, before);
}

// The shut cellar door stands between the player and a skeleton mage in the passage beyond: its
// spells stop at the door, and the player is not hurt. With the door open the mage's spells reach.
TEST(CombatInPlay, ASkeletonMageBehindTheShutCellarDoorCannotHurtThePlayer) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "door open" : "door shut");
        testing_support::NewGameRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        rig.DrawFrames(false);  // nothing here looks at the screen
        CGameScreen* view = rig.View();
        CPlacement* door = const_cast<CPlacement*>(view->section->FindPlacementByName("base_cellardoor"));
        ASSERT_NE(door, nullptr);
        ASSERT_TRUE(door->flags & CPlacement::kClosed);
        if (open) door->flags = CPlacement::kVisible;
        view->facing = view->targetFacing = 0;
        view->SetPosition(17, 14);
        ASSERT_NE(rig.OnlyHostileAt("base_skeleton_mage", 17, 9), nullptr);
        rig.SettleView();
        CPlayer& player = rig.Game()->player;
        player.hp = 1000;
        const int hp = player.hp;
        const bool hurt = FightUntil(rig, [&] { return player.hp < hp || player.IsCursed(); });
        EXPECT_EQ(hurt, open);
    }
}

}  // namespace
