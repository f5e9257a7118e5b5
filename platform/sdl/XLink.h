// What the game window does with its X server itself, past SDL: waiting for the server, and for what
// it sent to have come. SDL's own wait reads the connection several times over before and after it
// sleeps, each read a system call, and a game that wakes 33 times a second paid for them on every
// frame. Only for a window that SDL shows through X11; elsewhere (Wayland) SDL's own ways serve.
#pragma once

#include <cstdint>
#include <memory>

struct SDL_Window;

namespace plat {

class XLink {
public:
    // The link of the connection under an SDL window; null when the window is not on X11.
    static std::unique_ptr<XLink> Of(SDL_Window* window);
    ~XLink();
    XLink(const XLink&) = delete;
    XLink& operator=(const XLink&) = delete;

    // Sends the requests still buffered, then waits until the server has sent something or `maxMs`
    // has passed. False when the wait ran out and nothing came (nor sat unread already): there is no
    // input to look for then.
    bool Wait(uint32_t maxMs);
    // Waits until the server has answered a round trip: every event it sent before is read then.
    void Sync();

private:
    XLink() = default;
    void* display_ = nullptr;
    int fd_ = -1;
};

}  // namespace plat
