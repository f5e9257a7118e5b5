// RGB565 rows widened to the 32-bit pixels of an X server's usual visual (0xFFRRGGBB, as SDL writes
// its RGB888 and ARGB8888 formats), with the very values of SDL's own conversion, so that the window
// shows the colours it always did: 5 bits v become 8 v + (29 v >> 7), 6 bits v become
// 4 v + ((21 v + 16) >> 9). SDL's conversion of a frame cost the game about as much as drawing the 3D
// view; this one is several times cheaper.
#pragma once

#include <cstdint>

namespace plat {

void WidenRgb565Row(const uint16_t* from, uint32_t* to, int count);

}  // namespace plat
