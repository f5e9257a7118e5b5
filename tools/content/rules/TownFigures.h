// The town's people as the 3D view shows them: each person a figure of their own that wears what
// their portrait shows (hair, clothes, build and age), so that the face in the talk screen is the one
// the player walked up to.
#pragma once

#include <string>
#include <vector>

#include "tools/content/Canvas.h"

// A figure is 84 x 180 texels, a grown person at the size the 3D view gives a level (240 texels to a
// wall's height); the soles stand on the picture's bottom rows.
inline constexpr int kFigureWidth = 84, kFigureHeight = 180;
// People turn and walk, so their ten frames are three steps seen from behind (0..2), from the side
// (3..5) and from the front (6..8), and a tenth from the front; the side frames face west and the
// game mirrors them for the east.
inline constexpr int kFigureFrames = 10;

// The people who have a figure, by the NPC id that the talk screens know them by.
std::vector<std::string> TownFigurePeople();
// The creature kind of a person's figure: "base_person_" and the NPC id in lower case. Its frames are
// named as every kind's are, "bres_cr_person_<name>0" .. "9" and the held look "...still".
std::string TownFigureKind(const std::string& npc);
// The person and the frame that a frame's name shows (-1 for the held look); false for any other name.
bool ParseTownFigureFrame(const std::string& picture, std::string& npc, int& frame);
// A frame of that person's figure, or the held (paralysed) look when `held`; an empty canvas for
// anyone else.
Canvas PaintTownFigure(const std::string& npc, int frame, bool held);
