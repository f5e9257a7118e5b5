// The builder's numbering of the 69 map pictures that the automap draws (interface pictures 3400 + i),
// where the worlds' map marks name them: the picture painter and the sections' marks share it.
#pragma once

#include <cstdint>

namespace mappictures {

// A picture hung on side 0..3 of a cell (north, east, south, west): pictures 17..20.
inline constexpr uint16_t kPictureOnSide = 17;
// A door in side 0..3 of a cell: pictures 21..24.
inline constexpr uint16_t kDoorInSide = 21;
// The wall that a door or gate stands in, carried through side 0..3: pictures 25..28.
inline constexpr uint16_t kWallThroughSide = 25;
// Flagstones the size of a cell, laid over a surface cell that the map would draw as grass: the town's
// square and the vale's roads (one of the explored floors, 1..16).
inline constexpr uint16_t kPaving = 8;

}  // namespace mappictures
