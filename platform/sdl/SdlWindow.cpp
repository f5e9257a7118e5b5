// The SDL2 backend of the game window: one fixed-size window whose surface each present fills 1:1 from
// the game's RGB565 frame. Only the part that changed is converted and handed to the window system: a
// renderer would draw and show the whole client area for every present, which on a display without a
// GPU (Xvfb, a remote X server) costs far more than the game's own drawing. The surface itself keeps
// the picture for repaints; only when a new size replaces it is the picture copied out.
#include "platform/Window.h"
#include "platform/EndSignals.h"
#include "platform/sdl/DisplayConnection.h"
#include "platform/sdl/PixelRows.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/XFrameImage.h"
#include "platform/sdl/XLink.h"
#include "platform/headless/HeadlessWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace plat {
namespace {

uint32_t VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + static_cast<uint32_t>(key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vk::Numpad0 + 1 + static_cast<uint32_t>(key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2: return vk::Return;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::Menu;
    case SDLK_PAUSE: return vk::Pause;
    case SDLK_CAPSLOCK: return vk::Capital;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_KP_0: return vk::Numpad0;
    case SDLK_KP_MULTIPLY: return vk::Multiply;
    case SDLK_KP_PLUS: return vk::Add;
    case SDLK_KP_MINUS: return vk::Subtract;
    case SDLK_KP_PERIOD: return vk::Decimal;
    case SDLK_KP_DIVIDE: return vk::Divide;
    case SDLK_SEMICOLON: return vk::Oem1;
    case SDLK_EQUALS: return vk::OemPlus;
    case SDLK_COMMA: return vk::OemComma;
    case SDLK_MINUS: return vk::OemMinus;
    case SDLK_PERIOD: return vk::OemPeriod;
    case SDLK_SLASH: return vk::Oem2;
    case SDLK_BACKQUOTE: return vk::Oem3;
    case SDLK_LEFTBRACKET: return vk::Oem4;
    case SDLK_BACKSLASH: return vk::Oem5;
    case SDLK_RIGHTBRACKET: return vk::Oem6;
    case SDLK_QUOTE: return vk::Oem7;
    default: return 0;
    }
}

}  // namespace

uint32_t VirtualKeyOfSdlKey(int32_t sdlKeycode) { return VirtualKeyOf(static_cast<SDL_Keycode>(sdlKeycode)); }

namespace {

// SDL's box is as wide as its longest line: at about 8 px a character, 60 make a box that a
// 640 px screen shows whole.
constexpr size_t kBoxColumns = 60;

class SdlWindow final : public Window {
public:
    explicit SdlWindow(WindowBackend way) : way_(way) {}
    ~SdlWindow() override {
        Close();
        // The video subsystem stays up until the process ends: SDL cannot be brought up again cleanly
        // after it unloaded the system libraries it opened.
    }

    bool Create(const std::string& title, int clientX, int clientY, int clientWidth,
                int clientHeight) override {
        if (window_ || clientWidth <= 0 || clientHeight <= 0) return false;
        if (!videoUp_) {
            if (!StartVideo()) return false;
            videoUp_ = true;
        }
        window_ =
            SDL_CreateWindow(title.c_str(), clientX, clientY, clientWidth, clientHeight, SDL_WINDOW_HIDDEN);
        if (!window_) return false;
        WatchDisplayConnection(window_);
        xLink_ = XLink::Of(window_);
        if (way_ != WindowBackend::SdlSurface)
            xFrame_ = XFrameImage::Of(window_, clientWidth, clientHeight, way_ != WindowBackend::SdlUnshared);
        if (!xFrame_ && !SDL_GetWindowSurface(window_)) {
            createError_ = std::string("The game window has no surface to draw on (") + SDL_GetError() + ")";
            Close();
            return false;
        }
        x_ = clientX;
        y_ = clientY;
        width_ = clientWidth;
        height_ = clientHeight;
        title_ = title;
        return true;
    }

    std::string CreateError() const override { return createError_; }

    void Destroy() override {
        if (!window_) return;
        Event event;
        event.type = EventType::Destroy;
        Notify(event);
        Close();
    }

    bool IsAlive() const override { return window_ != nullptr; }

    void SetTitle(const std::string& title) override {
        title_ = title;
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
    }
    std::string Title() const override { return title_; }

    void MoveResize(int clientX, int clientY, int clientWidth, int clientHeight) override {
        if (!window_) return;
        x_ = clientX;
        y_ = clientY;
        SDL_SetWindowPosition(window_, clientX, clientY);
        SetClientSize(clientWidth, clientHeight);
        SDL_ShowWindow(window_);
        Invalidate();
    }

    void SetClientSize(int clientWidth, int clientHeight) override {
        if (!window_ || clientWidth <= 0 || clientHeight <= 0) return;
        // SDL replaces the surface of a window of another size: what the old one shows is kept.
        if (!xFrame_ && (clientWidth != width_ || clientHeight != height_)) KeepSurface();
        width_ = clientWidth;
        height_ = clientHeight;
        SDL_SetWindowSize(window_, clientWidth, clientHeight);
        if (xFrame_ && !xFrame_->Resize(clientWidth, clientHeight)) {
            // The server has no room for the new size: SDL's surface takes over with the next frame.
            xFrame_.reset();
            frameWidth_ = frameHeight_ = 0;
        }
    }

    int ClientWidth() const override { return width_; }
    int ClientHeight() const override { return height_; }
    int ClientX() const override { return x_; }
    int ClientY() const override { return y_; }

    void Show() override {
        if (window_) SDL_ShowWindow(window_);
    }

    void SetTopmost(bool topmost) override {
        topmost_ = topmost;
        if (window_) SDL_SetWindowAlwaysOnTop(window_, topmost ? SDL_TRUE : SDL_FALSE);
    }
    bool IsTopmost() const override { return topmost_; }

    void SetIcon(const uint32_t* argb, int width, int height) override {
        if (!window_ || !argb || width <= 0 || height <= 0) return;
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32,
                                                               width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!icon) return;
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    void ShowMessageBox(const std::string& caption, const std::string& text) override {
        // The caller has written the text to stderr: when the game is ending, or its display is gone,
        // nobody is there to read a box.
        if (EndSignal() != 0 || DisplayConnectionLost()) return;
        // SDL's box needs no window of its own, so it also reports a failure to make the game window.
        // Where SDL has no message system it declines at once. On X11 and Wayland the box is a child
        // process that SDL waits for. It shows each line as it is given, however wide.
        BoxProcessScope box;
        // A box whose display went away while it waited was shown, and the game says why it ends.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(),
                                     WrapBoxText(text, kBoxColumns).c_str(), window_) != 0 &&
            EndSignal() == 0 && !DisplayConnectionLost())
            // X11 boxes need the server's core fonts; the text above on stderr is then all there is.
            std::fprintf(stderr, "Vantrel: the message box could not be shown (%s)\n", SDL_GetError());
        DropInputGivenMeanwhile();
    }

    // What the player gave the game's window while the box waited was not for the game: a key or a
    // click there would act on the screen beneath once the box is gone (a key does one thing). The
    // window's own events (focus, exposure, close) stay.
    void DropInputGivenMeanwhile() {
        if (!window_ || DisplayConnectionLost()) return;
        if (xLink_) xLink_->Sync();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
        SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    }

    void Invalidate() override { pendingExpose_ = true; }

    bool HasFocus() const override {
        return window_ && SDL_GetKeyboardFocus() == window_ &&
               (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS);
    }

    bool IsKeyDown(uint32_t key) const override {
        if (key == vk::LButton) return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        auto down = [&](SDL_Scancode code) { return code < count && state[code] != 0; };
        switch (key) {
        case vk::Control: return down(SDL_SCANCODE_LCTRL) || down(SDL_SCANCODE_RCTRL);
        case vk::Shift: return down(SDL_SCANCODE_LSHIFT) || down(SDL_SCANCODE_RSHIFT);
        case vk::Menu: return down(SDL_SCANCODE_LALT) || down(SDL_SCANCODE_RALT);
        case vk::Return: return down(SDL_SCANCODE_RETURN) || down(SDL_SCANCODE_KP_ENTER);
        default: break;
        }
        // The scan codes whose key codes translate to this virtual key.
        for (int code = 0; code < count; ++code) {
            if (!state[code]) continue;
            if (VirtualKeyOf(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code))) == key) return true;
        }
        return false;
    }

    void Present(const uint16_t* pixels, int width, int height, int pitchBytes) override {
        if (!window_ || !pixels || width <= 0 || height <= 0 || pitchBytes < width * 2) return;
        frameWidth_ = width;
        frameHeight_ = height;
        if (xFrame_) {
            if (width < xFrame_->Width() || height < xFrame_->Height()) xFrame_->Clear();
            xFrame_->Put(pixels, pitchBytes, 0, 0, width, height);
            return;
        }
        SDL_Surface* surface = Surface();
        if (!surface) return;
        // Black where the frame does not reach.
        if (width < surface->w || height < surface->h)
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        Convert(surface, pixels, pitchBytes, SDL_Rect{0, 0, width, height});
        Upload();
    }

    void PresentPart(const uint16_t* pixels, int width, int height, int pitchBytes, int x, int y,
                     int partWidth, int partHeight) override {
        if (frameWidth_ == 0 || width != frameWidth_ || height != frameHeight_) {
            Present(pixels, width, height, pitchBytes);
            return;
        }
        if (!window_ || !pixels || pitchBytes < width * 2) return;
        const SDL_Rect whole{0, 0, width, height};
        SDL_Rect part{x, y, partWidth, partHeight};
        if (SDL_IntersectRect(&part, &whole, &part) == SDL_FALSE) return;
        if (xFrame_) {
            xFrame_->Put(pixels, pitchBytes, part.x, part.y, part.w, part.h);
            return;
        }
        SDL_Surface* surface = Surface();
        if (!surface) return;
        if (surfaceFresh_) {
            // A surface made anew (the window was resized) holds nothing of the frame yet.
            Restore(surface);
            Convert(surface, pixels, pitchBytes, part);
            Upload();
            return;
        }
        Convert(surface, pixels, pitchBytes, part);
        SDL_UpdateWindowSurfaceRects(window_, &part, 1);
    }

    void PresentRuns(const uint16_t* pixels, int width, int height, int pitchBytes, const PixelRun* runs,
                     size_t count) override {
        if (count == 0) return;
        if (xFrame_ && frameWidth_ != 0 && width == frameWidth_ && height == frameHeight_ && pixels &&
            pitchBytes >= width * 2) {
            xFrame_->PutRuns(pixels, pitchBytes, runs, count);
            return;
        }
        SDL_Surface* surface = window_ && !xFrame_ ? Surface() : nullptr;
        // A first frame, one of another size or a new surface is shown whole.
        if (!surface || surfaceFresh_ || frameWidth_ == 0 || width != frameWidth_ || height != frameHeight_ ||
            !pixels || pitchBytes < width * 2) {
            Window::PresentRuns(pixels, width, height, pitchBytes, runs, count);
            return;
        }
        const int w = std::min(width, surface->w), h = std::min(height, surface->h);
        SDL_Rect changed{w, h, 0, 0};  // the bounding rectangle, as left, top, right, bottom first
        for (size_t i = 0; i < count; ++i) {
            const PixelRun& run = runs[i];
            const int x0 = std::max(run.x0, 0), x1 = std::min(run.x1, w);
            if (run.y < 0 || run.y >= h || x1 <= x0) continue;
            WidenRun(surface, pixels, pitchBytes, run.y, x0, x1);
            changed.x = std::min(changed.x, x0), changed.w = std::max(changed.w, x1);
            changed.y = std::min(changed.y, run.y), changed.h = std::max(changed.h, run.y + 1);
        }
        if (changed.w <= changed.x) return;
        changed.w -= changed.x, changed.h -= changed.y;
        SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    }

    uint16_t* KeptPixels(int width, int height, int& pitchBytes) override {
        // Only the frame last presented whole, or in parts since, at this size is in the image.
        if (!xFrame_ || frameWidth_ != width || frameHeight_ != height || xFrame_->Width() < width ||
            xFrame_->Height() < height)
            return nullptr;
        pitchBytes = xFrame_->Pitch();
        return xFrame_->Pixels();
    }

    void ShowKeptRuns(const PixelRun* runs, size_t count) override {
        if (xFrame_ && count > 0) xFrame_->ShowRuns(runs, count);
    }

    void RepaintLastFrame() override {
        if (xFrame_) {
            xFrame_->ShowAll();
            return;
        }
        SDL_Surface* surface = window_ ? Surface() : nullptr;
        if (!surface) return;
        if (surfaceFresh_) Restore(surface);
        Upload();
    }

    bool ReadClientImage(ClientImage& out) override {
        if (xFrame_) {
            out.width = xFrame_->Width();
            out.height = xFrame_->Height();
            return xFrame_->Read(out.pixels);
        }
        SDL_Surface* surface = window_ ? Surface() : nullptr;
        if (!surface) return false;
        if (surfaceFresh_) RepaintLastFrame();
        // The surface is what the window system was given to show.
        out.width = surface->w;
        out.height = surface->h;
        out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
        return SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                 surface->pitch, SDL_PIXELFORMAT_RGB565, out.pixels.data(),
                                 out.width * 2) == 0;
    }

protected:
    bool NextQueuedEvent(Event& event) override {
        SDL_Event e;
        // A wait that ran out with nothing from the server leaves nothing to read.
        const bool quiet = quiet_;
        quiet_ = false;
        if (window_ && keyUpAfterFocusLoss_) {
            event = *keyUpAfterFocusLoss_;
            keyUpAfterFocusLoss_.reset();
            return true;
        }
        while (window_ && !quiet && !DisplayConnectionLost() && SDL_PollEvent(&e)) {
            if (!Translate(e, event)) continue;
            // SDL lets every held key up as the focus leaves, and only says afterwards that it left:
            // the loss is told first, so that no key-up it made is taken for a key the player let go
            // in the window (a row on Ctrl acts on Ctrl's release).
            if (event.type == EventType::KeyUp && !focusLossTold_ && !HasFocus()) {
                keyUpAfterFocusLoss_ = event;
                focusLossTold_ = true;
                event = Event{};
                event.type = EventType::Deactivate;
            }
            return true;
        }
        if (window_ && DisplayConnectionLost()) {
            Abandon();
            event = Event{};
            event.type = EventType::DisplayLost;
            return true;
        }
        if (window_ && pendingExpose_) {
            pendingExpose_ = false;
            event = Event{};
            event.type = EventType::Expose;
            return true;
        }
        return false;
    }

    void WaitForQueuedEvent(uint32_t maxMs) override {
        if (!window_ || pendingExpose_ || keyUpAfterFocusLoss_) return;
        if (xLink_) {
            quiet_ = !xLink_->Wait(maxMs);
            return;
        }
        SDL_WaitEventTimeout(nullptr, static_cast<int>(maxMs));  // leaves the event queued
    }

    bool CanWait() const override { return window_ != nullptr; }

private:
    // Brings up SDL's video on a driver that shows a window. SDL would otherwise fall back to its
    // offscreen or dummy drivers, and the game would run on unseen, never to be closed.
    bool StartVideo() {
        static constexpr const char* kShown[] = {"x11", "wayland"};
        if (SDL_getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
        // Closing the window is the window's close event alone: the game may keep the window open
        // when its automatic save fails, which a quit event sent along with it would overrule.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // The game catches the signals that end it itself (platform/EndSignals.h).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            createError_ = std::string("No display: the game window needs an X11 or Wayland display (") +
                           SDL_GetError() + ")";
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        // On X11 the window's surface is an image the X server shows as it is (shared memory where it
        // can): a changed part costs its own pixels. SDL would otherwise put a renderer behind the
        // surface that draws the whole client area again for each part. Wayland has only the latter.
        if (driver != nullptr && std::strcmp(driver, "x11") == 0)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        for (const char* shown : kShown)
            if (driver != nullptr && std::strcmp(driver, shown) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        createError_ =
            std::string("No display: the game window needs an X11 or Wayland display, not SDL's \"") +
            (driver != nullptr ? driver : "") + "\" video driver";
        return false;
    }

    bool Translate(const SDL_Event& e, Event& event) {
        event = Event{};
        Uint32 id = window_ ? SDL_GetWindowID(window_) : 0;
        switch (e.type) {
        case SDL_QUIT: event.type = EventType::Quit; return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.windowID != id) return false;
            event.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
            event.key = VirtualKeyOf(e.key.keysym.sym);
            event.repeat = e.key.repeat != 0;
            return event.key != 0;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != id) return false;
            event.type = EventType::MouseMove;
            event.x = e.motion.x;
            event.y = e.motion.y;
            event.leftHeld = (e.motion.state & SDL_BUTTON_LMASK) != 0;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) return false;
            event.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::LButtonDown : EventType::LButtonUp;
            event.x = e.button.x;
            event.y = e.button.y;
            event.secondClick = e.type == SDL_MOUSEBUTTONDOWN && e.button.clicks >= 2;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != id) return false;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focusLossTold_ = false;
                event.type = EventType::Activate;
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (std::exchange(focusLossTold_, false)) return false;
                event.type = EventType::Deactivate;
                return true;
            case SDL_WINDOWEVENT_EXPOSED: event.type = EventType::Expose; return true;
            case SDL_WINDOWEVENT_CLOSE: event.type = EventType::Close; return true;
            case SDL_WINDOWEVENT_MOVED:
                x_ = e.window.data1;
                y_ = e.window.data2;
                return false;
            default: return false;
            }
        default: return false;
        }
    }

    // The window's surface; SDL makes a new one after the window changed its size.
    SDL_Surface* Surface() {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface != surface_) {
            surface_ = surface;
            surfaceFresh_ = true;
        }
        return surface;
    }

    // Converts a part of an RGB565 frame into the surface, both with their origin at the top left.
    void Convert(SDL_Surface* surface, const uint16_t* pixels, int pitchBytes, const SDL_Rect& part) {
        SDL_Rect into = part;
        const SDL_Rect bounds{0, 0, surface->w, surface->h};
        if (SDL_IntersectRect(&into, &bounds, &into) == SDL_FALSE) return;
        if (IsWidened(surface)) {
            for (int y = into.y; y < into.y + into.h; ++y)
                WidenRun(surface, pixels, pitchBytes, y, into.x, into.x + into.w);
            return;
        }
        SDL_ConvertPixels(into.w, into.h, SDL_PIXELFORMAT_RGB565, At(pixels, pitchBytes, into.x, into.y),
                          pitchBytes, surface->format->format, At(surface, into.x, into.y), surface->pitch);
    }

    // The X server's usual visual, which the game's own conversion serves; SDL converts to any other.
    static bool IsWidened(const SDL_Surface* surface) {
        return surface->format->format == SDL_PIXELFORMAT_RGB888 ||
               surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    }

    // Pixels [x0, x1) of row y of an RGB565 frame into the surface, inside both.
    static void WidenRun(SDL_Surface* surface, const uint16_t* pixels, int pitchBytes, int y, int x0,
                         int x1) {
        if (!IsWidened(surface)) {
            SDL_ConvertPixels(x1 - x0, 1, SDL_PIXELFORMAT_RGB565, At(pixels, pitchBytes, x0, y), pitchBytes,
                              surface->format->format, At(surface, x0, y), surface->pitch);
            return;
        }
        WidenRgb565Row(static_cast<const uint16_t*>(At(pixels, pitchBytes, x0, y)),
                       static_cast<uint32_t*>(At(surface, x0, y)), x1 - x0);
    }

    static const void* At(const uint16_t* pixels, int pitchBytes, int x, int y) {
        return reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitchBytes +
               static_cast<size_t>(x) * 2;
    }
    static void* At(SDL_Surface* surface, int x, int y) {
        return static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
               static_cast<size_t>(x) * surface->format->BytesPerPixel;
    }

    // Copies what the surface shows of the frame out, before a new size replaces the surface.
    void KeepSurface() {
        if (!surface_ || surfaceFresh_ || frameWidth_ == 0) return;
        keptWidth_ = std::min(frameWidth_, surface_->w);
        keptHeight_ = std::min(frameHeight_, surface_->h);
        kept_.assign(static_cast<size_t>(keptWidth_) * keptHeight_, 0);
        if (SDL_ConvertPixels(keptWidth_, keptHeight_, surface_->format->format, surface_->pixels,
                              surface_->pitch, SDL_PIXELFORMAT_RGB565, kept_.data(), keptWidth_ * 2) != 0)
            kept_.clear();
    }

    // A surface made anew shows what the old one showed, black where that does not reach.
    void Restore(SDL_Surface* surface) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        if (!kept_.empty())
            Convert(surface, kept_.data(), keptWidth_ * 2, SDL_Rect{0, 0, keptWidth_, keptHeight_});
    }

    // Hands the whole surface to the window system.
    void Upload() {
        SDL_UpdateWindowSurface(window_);
        surfaceFresh_ = false;
        kept_.clear();
    }

    // The window's display is gone: SDL's window is left as it is, since every request about it would
    // go to a dead connection, and the process is about to end.
    void Abandon() {
        if (xFrame_) xFrame_->Abandon();
        window_ = nullptr;
        Close();
    }

    void Close() {
        xFrame_.reset();
        xLink_.reset();
        quiet_ = false;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        surface_ = nullptr;
        surfaceFresh_ = false;
        kept_.clear();
        frameWidth_ = frameHeight_ = 0;
    }

    const WindowBackend way_;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    // The window's X server connection (null on other window systems), and whether the last wait for
    // it ran out with nothing sent.
    std::unique_ptr<XLink> xLink_;
    bool quiet_ = false;
    // The frame as the X server keeps it, which presents go to where the server can keep one; SDL's
    // window surface otherwise.
    std::unique_ptr<XFrameImage> xFrame_;
    // The surface last seen, and whether it still has to be filled with the picture.
    SDL_Surface* surface_ = nullptr;
    bool surfaceFresh_ = false;
    // The size of the frame last presented (0 before the first).
    int frameWidth_ = 0, frameHeight_ = 0;
    // What the surface showed when the window took a new size, RGB565, rows packed, until the new
    // surface shows it again.
    std::vector<uint16_t> kept_;
    int keptWidth_ = 0, keptHeight_ = 0;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    bool topmost_ = false;
    bool pendingExpose_ = false;
    // A focus loss told before the key-ups SDL made for it (its own event is then dropped), and the
    // first of those key-ups, due next.
    bool focusLossTold_ = false;
    std::optional<Event> keyUpAfterFocusLoss_;
    std::string title_;
    std::string createError_;
};

}  // namespace

std::unique_ptr<Window> CreateWindowFor(WindowBackend backend) {
    if (backend == WindowBackend::Headless) return CreateHeadlessWindow();
    return std::make_unique<SdlWindow>(backend);
}

std::unique_ptr<Window> CreateGameWindow() {
    const char* choice = std::getenv("VANTREL_WINDOW");
    if (choice && std::strcmp(choice, "headless") == 0) return CreateWindowFor(WindowBackend::Headless);
    return CreateWindowFor(WindowBackend::Sdl);
}

}  // namespace plat
