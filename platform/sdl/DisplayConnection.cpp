#include "platform/sdl/DisplayConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

namespace plat {
namespace {

std::atomic<bool> g_lost{false};

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib calls both when a connection breaks, the first for every connection of the process, the second
// for the watched one; its own of either ends the process. Returning from both leaves the process
// running on a connection that Xlib has marked as broken. Any other connection still ends the process
// through its own second handler.
int OnIOError(Display*) { return 0; }
void OnConnectionBroken(Display*, void*) { g_lost.store(true); }
#endif

}  // namespace

void WatchDisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr)
        return;
    XSetIOErrorHandler(OnIOError);
    XSetIOErrorExitHandler(info.info.x11.display, OnConnectionBroken, nullptr);
#else
    (void)window;
#endif
}

bool DisplayConnectionLost() { return g_lost.load(); }

}  // namespace plat
