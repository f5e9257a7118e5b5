// The whole game on a headless window, for the fuzz targets that play it: started once, on the
// databases that the build writes, in the memory folder that is its program folder and its saved
// games' folder. Only the 3D view is drawn, at the moments the targets choose: the HUD and the
// present are the same for every input and would take most of the time.
//
// Every input begins at the main menu with no world open and the game's draws from their start, but
// the game lives on from one input to the next, as a player's does from one game to the next: a fault
// that needs the game an earlier input left shows when both run in one process, in order
// (fuzz_game_load earlier-input crash-input).
#pragma once

#include "app/Game.h"
#include "app/HeadlessSession.h"
#include "display/Video.h"
#include "platform/Window.h"
#include "ui/Screen.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"
#include "fuzz/FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz_support {

// The played session's seed (tests/session), so that the game's draws are those of a known run.
constexpr u32 kGameSeed = 20261211;

// Switches to the game view as the screen before it does (entry word 1: a new game at its start
// place; 0: a loaded game at its saved place), then draws the view as entered, in the middle of a turn
// (a heading off the axes) and in the middle of a step.
inline void PlayInView(CHeadlessSession& session, u32 entry) {
    CGame& game = *session.Game();
    if (CScreen* current = game.currentScreen) {
        current->entryA = entry;
        current->entryB = current->entryC = current->entryD = 0;
        current->keepOnStack = 0;
    }
    game.SwitchScreen(kScreenGame);
    CGameScreen* view = game.GetGameScreen();
    if (view == nullptr || game.currentScreen != view) return;
    view->MakeViewThumbnail();
    u32 tick = session.RunTick();
    for (u32 key : {plat::vk::Left, plat::vk::Up}) {
        session.Deliver({tick += 30, EInputLogKind::KeyDown, key});
        session.AdvanceTo(tick += 60);
        view->MakeViewThumbnail();
        session.Deliver({tick += 30, EInputLogKind::KeyUp, key});
        session.AdvanceTo(tick += 300);
    }
}

// The main menu with no world open, as the program's start leaves it, and the game's draws from their
// start again: every input begins there.
inline void BackToMenu(CHeadlessSession& session) {
    CGame& game = *session.Game();
    game.PopAllScreens();
    game.ResetWorld();
    game.ResetGameViewState();
    if (CScreen* current = game.currentScreen) current->keepOnStack = 0;
    game.SwitchScreen(kScreenMainMenu);
    game.random->Seed(&game);  // the session's calendar time stands still
    session.Clock().ClearSleepLog();
}

inline CHeadlessSession& GameSession() {
    static std::unique_ptr<CHeadlessSession> session = [] {
        PutBuiltDatabases({"VantrelData.pdb", "VantrelMusic.pdb", "VantrelSound.pdb", "VantrelRes.pdb",
                           "VantrelBase.pdb", "VantrelEmber.pdb"});
        auto s = std::make_unique<CHeadlessSession>(Folder().Path(), kGameSeed);
        if (!s->Start()) {
            std::fprintf(stderr, "fuzz: the game does not start: %s\n", s->Error().c_str());
            std::abort();
        }
        s->Game()->video->SetFramesDrawn(false);
        BackToMenu(*s);
        return s;
    }();
    return *session;
}

}  // namespace fuzz_support
