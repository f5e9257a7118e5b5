#include "platform/sdl/DisplayConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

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

// The game's window destroyed by another client (a tool that kills windows) leaves the connection
// whole, but the requests still on their way about the window and the resources drawn into it fail,
// in no set order, and Xlib's handler for such errors ends the process on the spot, as a broken
// connection would. A failed request is told on stderr and the game goes on; one about the window
// itself means the window is gone, which is noted as a lost display, so that the game ends in order.
std::atomic<unsigned long> g_window{0};
int OnProtocolError(Display*, XErrorEvent* error) {
    const bool aboutTheWindow = error->resourceid == g_window.load() &&
                                (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (!g_lost.load())
        std::fprintf(stderr, "vantrel: the X server refused a request (error %d, request %d.%d)%s\n",
                     error->error_code, error->request_code, error->minor_code,
                     aboutTheWindow ? ": the game's window is gone" : "");
    if (aboutTheWindow) g_lost.store(true);
    return 0;
}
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
    g_window.store(static_cast<unsigned long>(info.info.x11.window));
    XSetErrorHandler(OnProtocolError);
#else
    (void)window;
#endif
}

bool DisplayConnectionLost() { return g_lost.load(); }

}  // namespace plat
