// Xlib's names (Window, Display, Expose as a macro) clash with the platform layer's own, so Xlib is
// used in this file alone.
#include "platform/sdl/XLink.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if VANTREL_HAVE_X11 && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <poll.h>
#endif

namespace plat {

#if VANTREL_HAVE_X11 && defined(SDL_VIDEO_DRIVER_X11)
std::unique_ptr<XLink> XLink::Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return nullptr;
    std::unique_ptr<XLink> link(new XLink);
    link->display_ = info.info.x11.display;
    link->fd_ = ConnectionNumber(info.info.x11.display);
    return link;
}

XLink::~XLink() = default;

bool XLink::Wait(uint32_t maxMs) {
    auto* display = static_cast<::Display*>(display_);
    // Events Xlib has read already never wake a poll of the connection.
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    XFlush(display);
    pollfd connection{fd_, POLLIN, 0};
    // A signal (the game asked to end) counts as something to look at.
    return poll(&connection, 1, static_cast<int>(maxMs)) != 0;
}

void XLink::Sync() { XSync(static_cast<::Display*>(display_), False); }
#else
std::unique_ptr<XLink> XLink::Of(SDL_Window*) { return nullptr; }
XLink::~XLink() = default;
bool XLink::Wait(uint32_t) { return true; }
void XLink::Sync() {}
#endif

}  // namespace plat
