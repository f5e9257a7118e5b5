// The commands a player gives while the game view is busy (a creature winds up and strikes, the
// player's own blow runs, an event waits): in a fight that is more than half the time, and a key or
// a button that did nothing then was a lost turn, a lost potion, a spell book that never opened.
// The steps and turns are kept in the order given, as a way walked is a sequence; each other kind of
// command keeps its last one. They come out in the order given, one when the view is next free. A
// command that waited three seconds has lost its moment and goes (long enough for the player's own
// blow and the creature's answer to it, which keep the view busy without a break between; one behind
// another in line waits from the moment the one before it runs). So does every command kept before
// what takes the keys changed (a box or a dialog opened or closed, another screen came): it was given
// to a situation that is gone.
#pragma once

#include <array>
#include <cstddef>

#include "core/Types.h"

class CCommandQueue {
public:
    // How long a kept command waits for the view at most (ms).
    static constexpr u32 kLife = 3000;
    // How many steps and turns wait at most: enough to turn about and step away.
    static constexpr size_t kMoves = 4;
    // The HUD's potion and rest buttons: their commands are the buttons' own ids.
    static constexpr u32 kCommandPotions = 546, kCommandRest = 547;
    // The kinds: the steps and turns (kept in order), the others one each.
    enum Kind : int {
        kMove,
        kAttack,
        kSpellBook,
        kPotions,
        kRest,
        kUse,
        kMenu,
        kInventory,
        kKindCount,
        kNotKept = -1
    };
    // The kind of a game-view command; kNotKept for one that is never kept.
    static int KindOf(u32 command);

    // Keeps a command given at `now` (ms) while the key target's serial read `moment`: a step or a
    // turn after those waiting (each press counts: two turns right turn about; the frame gives no
    // repeats of a held key to a busy view), another kind in place of the older one of its kind.
    // What was kept in another moment goes first. False when it was not kept (no kind, or the steps
    // and turns are full).
    bool Keep(u32 command, u32 now, u32 moment);
    // The oldest command still within its life at `now` and kept in `moment`, taken out (expired
    // ones and those of another moment go too); 0: none. The life of those left starts again.
    u32 Take(u32 now, u32 moment);
    // The game stood still for `ms` (its window had no focus): nobody could play then, so the kept
    // commands wait that much longer.
    void Postpone(u32 ms);
    // A command of that kind given afresh and run at once: what was kept for its kind goes.
    void Forget(u32 command);
    void Clear();
    bool Empty() const;
    // Whether commands kept in `moment` still wait (expired or not: the next take says).
    bool HoldsFor(u32 moment) const { return moment == moment_ && !Empty(); }

private:
    struct Entry {
        u32 command = 0;
        u32 at = 0;
        u32 order = 0;  // when it was kept, counted: the oldest comes out first
    };
    // Starts a new moment when `moment` is not the one kept in.
    void Enter(u32 moment);
    // The first step or turn goes; the others move up.
    void PopMove();

    std::array<Entry, kMoves> moves_{};  // in the order given; the empty ones last
    std::array<Entry, kKindCount> others_{};  // by kind; the kMove slot stays empty
    u32 counter_ = 0;
    u32 moment_ = 0;
};
