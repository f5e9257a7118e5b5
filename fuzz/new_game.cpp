// Arbitrary bytes as the base world "VantrelBase.pdb" of the program folder, beside the interface,
// music, sound and picture databases that the build writes: the whole game, started once, begins a
// new game from the main menu as the character creation does. That opens the four game databases by
// name, with the base world's own checks; a new game that opens enters the game view, which fills its
// cell window from the start section (cells, creatures, bags), and the 3D view draws as the player
// turns and steps. Nothing may crash, leak or read outside a buffer.
#include "fuzz/GameSession.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CHeadlessSession& session = fuzz_support::GameSession();
    fuzz_support::InputFile("VantrelBase.pdb", data, size);
    if (session.Game()->NewGame(nullptr)) fuzz_support::PlayInView(session, 1);
    fuzz_support::BackToMenu(session);
    return 0;
}
