// The pictures of the five races that the race dialog of character creation shows: each people drawn
// whole, in the build, the features and the dress that the game's words give them.
#pragma once

#include "tools/content/Canvas.h"

inline constexpr int kRacePictureWidth = 100, kRacePictureHeight = 120;

// Race 1 Rasvim, 2 Etherim, 3 Seiry, 4 Derth, 5 Nogur; an empty canvas for any other number.
Canvas PaintRacePicture(int race);
