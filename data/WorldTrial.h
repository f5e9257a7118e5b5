// The worlds that a load or a new game is about to run on, opened from their files into lists and
// pictures of their own while the running game keeps its worlds. The running game is closed only once
// these have opened and passed their checks, so a file that was removed or damaged since the game
// started refuses the load (or the new game) with the running game still whole; a load also checks
// its saved sections against these very worlds.
#pragma once

#include <string>

#include "data/TextureSet.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"

class CWorldTrial {
public:
    // Opens nothing yet: the same program folder and the same installed worlds as `live`.
    explicit CWorldTrial(CWorldList& live);
    CWorldTrial(const CWorldTrial&) = delete;
    CWorldTrial& operator=(const CWorldTrial&) = delete;

    // The game databases, then the enabled installed worlds, as the running game opens them. 1 when the
    // game can run on them; otherwise Problem() names the file (and the record) and what is wrong.
    // Nothing is said on the terminal: the opening that follows notes what it skips.
    int Open();
    const std::string& Problem() const { return worlds_.OpenProblem(); }
    CWorldList& Worlds() { return worlds_; }

private:
    CTextureSet textures_;
    CWorldLists lists_;
    CWorldList worlds_;
};
