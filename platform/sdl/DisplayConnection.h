// The game window's connection to its X server. When that connection breaks (the server ended, the
// session closed), Xlib ends the process on the spot with status 1, and the game would lose what it
// has not saved. Watched, the break is only noted: Xlib makes every later request on the connection
// fail quietly, and the window reports the loss so that the game can end in order. The window
// destroyed by another client counts as such a loss.
#pragma once

struct SDL_Window;

namespace plat {

// Watches the connection of the window's display when it is an X server's (nothing otherwise).
void WatchDisplayConnection(SDL_Window* window);
// Whether a watched connection broke.
bool DisplayConnectionLost();

}  // namespace plat
