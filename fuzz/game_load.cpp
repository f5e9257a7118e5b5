// Arbitrary bytes as the saved game of slot 1 in the saved games' folder: the whole game, started
// once, lists the slot and loads it from the main menu, as the load screen does. The load opens the
// game's worlds, reads and checks every record against them (the item types, monster types and spells
// its string table names are looked up in the worlds' catalogues), opens the worlds afresh and applies
// the map states to the live worlds; a load that succeeds goes on in the game view at the saved place,
// which fills its cell window (the saved creatures and bags among the cells), and the 3D view draws
// as the player turns and steps. Nothing may crash, leak or read outside a buffer, and a load that
// fails says why.
#include "data/SaveGameManager.h"
#include "fuzz/GameSession.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CHeadlessSession& session = fuzz_support::GameSession();
    CGame& game = *session.Game();
    CSaveGameManager& saves = game.saveGames;
    fuzz_support::Folder().Put("VantrelSave1.pdb", data, size);
    const auto info = saves.List(1);
    if (info && !info->damaged) {
        if (saves.Load(1, nullptr)) {
            if (CGameScreen* view = game.GetGameScreen()) view->StopMusic();
            game.PopAllScreens();
            fuzz_support::PlayInView(session, 0);
        } else if (saves.LastError().empty()) {
            __builtin_trap();
        }
    }
    fuzz_support::BackToMenu(session);
    return 0;
}
