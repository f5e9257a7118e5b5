/*
 * Implements the display layer: RGB565 surfaces and their rectangle copies, window hooks kept in
 * one fixed process-wide table, the display implementation and driver detection. Display::Create
 * wraps a WindowedDisplay, which hooks its window and then lets DisplayImpl::Initialize take a
 * driver from the VideoDetect singleton, wrapped in a RotationDriver when the orientation differs.
 * A frame runs Lock, drawing into GetBackBuffer, then Present, which copies the dirty rectangle
 * out of the display's own back buffer when it has one and hands over to the driver. Activation,
 * deactivation and exposure of the window reach the implementation through its hook and are passed
 * on to the driver.
 */
#include "display/Display.h"

#include "display/GDIDriver.h"
#include "display/RotationDriver.h"
#include "platform/Window.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

void DisplayTrace(const char* format, ...) {
    // Read once on the first call: setting or clearing the variable later in the run changes
    // nothing.
    static const bool enabled = std::getenv("VANTREL_DISPLAY_TRACE") != nullptr;
    if (!enabled) return;
    va_list args;
    va_start(args, format);
    std::fputs("display: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}

// --- surfaces ---

Surface::~Surface() = default;

std::unique_ptr<Surface> Surface::Create(u32 width, u32 height) {
    if (width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF) return nullptr;
    auto surface = std::make_unique<Surface>();
    surface->width = width;
    surface->height = height;
    surface->pitch = PitchFor(width);
    // Example: width 3 gives a pitch of (6 + 3) & ~3 = 8 bytes, so 4 pixels a row and 4 x height
    // pixels in all, padding included.
    size_t count = static_cast<size_t>(surface->pitch / 2) * height;
    // nothrow turns a failed allocation into null rather than an exception, and the () zeroes
    // every pixel, so a new surface starts black.
    surface->storage.reset(new (std::nothrow) u16[count]());
    if (!surface->storage) return nullptr;
    surface->pixels = surface->storage.get();
    return surface;
}

namespace {

// The rectangle cut to both surfaces; false when nothing is left.
bool CutToSurfaces(const Surface& a, const Surface& b, const DisplayRect& r, DisplayRect& out) {
    // Left and top are raised to 0, right and bottom lowered to the narrower and shorter of the
    // two surfaces; a surface without pixels leaves nothing to copy.
    out.left = std::max(r.left, 0);
    out.top = std::max(r.top, 0);
    out.right = std::min<i64>(r.right, std::min(a.width, b.width));
    out.bottom = std::min<i64>(r.bottom, std::min(a.height, b.height));
    return out.right > out.left && out.bottom > out.top && a.pixels && b.pixels;
}

}  // namespace

void CopyRect(Surface& dst, const Surface& src, const DisplayRect& rect) {
    DisplayRect r;
    if (!CutToSurfaces(dst, src, rect, r)) return;
    for (i32 y = r.top; y < r.bottom; ++y) {
        // Offsets are in bytes: row y starts y x pitch in, and each pixel takes 2 bytes, so column
        // left is left x 2 further; each surface uses its own pitch.
        std::memcpy(reinterpret_cast<u8*>(dst.pixels) + static_cast<size_t>(y) * dst.pitch + r.left * 2,
                    reinterpret_cast<const u8*>(src.pixels) + static_cast<size_t>(y) * src.pitch + r.left * 2,
                    static_cast<size_t>(r.right - r.left) * 2);
    }
}

void CopyRows(Surface& dst, const Surface& src, const DisplayRect& rect) {
    DisplayRect r;
    if (!CutToSurfaces(dst, src, rect, r)) return;
    // One block needs both surfaces to lay out their rows alike; with different pitches the
    // row-by-row copy does the work.
    if (dst.pitch != src.pitch) {
        CopyRect(dst, src, r);
        return;
    }
    // Copies whole rows from top to bottom, columns outside the rectangle and the pitch padding
    // included; Present picks this only when the dirty rectangle spans the driver's pitch.
    std::memcpy(reinterpret_cast<u8*>(dst.pixels) + static_cast<size_t>(r.top) * dst.pitch,
                reinterpret_cast<const u8*>(src.pixels) + static_cast<size_t>(r.top) * src.pitch,
                static_cast<size_t>(r.bottom - r.top) * src.pitch);
}

// --- window hooks ---

namespace {

// Passes one hooked window's events on to its listener; the hook table owns it.
class Hook final : public plat::WindowListener {
public:
    Hook(plat::Window* window, ::WindowListener* listener) : window_(window), listener_(listener) {}
    plat::Window* Window() const { return window_; }

    void OnWindowEvent(plat::Window&, const plat::Event& event) override {
        switch (event.type) {
        case plat::EventType::Activate: listener_->Resume(); break;
        case plat::EventType::Deactivate: listener_->Suspend(); break;
        case plat::EventType::Expose: listener_->Repaint(); break;
        case plat::EventType::Destroy:
            // Unhooking deletes this object: nothing of it may be touched afterwards.
            Unsubclass(window_);
            return;
        default: break;
        }
    }

private:
    plat::Window* window_;
    ::WindowListener* listener_;
};

// Entries [0, count) hold the hooks; a removal fills its gap with the last one, so their order is
// not kept.
struct HookTable {
    std::array<std::unique_ptr<Hook>, kMaxSubclassed> entries;
    u32 count = 0;
};

// Built on first use and shared by every display of the process.
HookTable& Hooks() {
    static HookTable table;
    return table;
}

}  // namespace

bool Subclass(plat::Window* window, WindowListener* listener) {
    HookTable& table = Hooks();
    // A window hooked twice gets two entries, and each Unsubclass call removes one of them.
    if (!window || !listener || table.count >= kMaxSubclassed) return false;
    auto hook = std::make_unique<Hook>(window, listener);
    // The hook is registered with the window before the table takes ownership; the table keeps it
    // alive while the window holds its pointer.
    window->AddListener(hook.get());
    table.entries[table.count++] = std::move(hook);
    return true;
}

void Unsubclass(plat::Window* window) {
    HookTable& table = Hooks();
    for (u32 i = 0; i < table.count; ++i) {
        if (table.entries[i]->Window() != window) continue;
        // Moved out first so the hook outlives RemoveListener; it is deleted when this function
        // returns, which is why the Destroy case of Hook touches nothing after calling here.
        std::unique_ptr<Hook> hook = std::move(table.entries[i]);
        window->RemoveListener(hook.get());
        // The last entry fills the hole, so entries [0, count) stay filled.
        table.entries[i] = std::move(table.entries[table.count - 1]);
        --table.count;
        return;
    }
}

u32 SubclassCount() { return Hooks().count; }

// --- display implementation ---

DisplayImpl::DisplayImpl(plat::Window* window) : window_(window) { params_.swapEffect = kSwapDiscard; }

DisplayImpl::~DisplayImpl() = default;

// A surface locked before the suspension is dropped, so the next Lock asks the driver again.
void DisplayImpl::Resume() {
    active_ = 1;
    locked_ = nullptr;
    if (driver_) driver_->Resume();
}

// The driver suspends first, while the display still counts as active.
void DisplayImpl::Suspend() {
    if (driver_) driver_->Suspend();
    active_ = 0;
    locked_ = nullptr;
}

void DisplayImpl::Repaint() {
    if (driver_) driver_->Repaint();
}

bool DisplayImpl::Initialize(const DisplayParams* params) {
    // A display initialises once: with a driver in place a second call fails.
    if (driver_) return false;
    std::unique_ptr<VideoDriver> driver = CreateDriver(params);
    if (!driver) return false;
    // A fixed orientation (below 4) that the chosen driver does not show is served by a
    // RotationDriver around it: wanting 1 from a driver at 0 wraps it, while wanting 4 never does.
    if (params->orientation < kAnyOrientation && params->orientation != driver->desc.orientation) {
        // Copied before the move, which leaves `driver` null.
        DriverDesc inner = driver->desc;
        auto rotation = std::make_unique<RotationDriver>(std::move(driver));
        if (!rotation->Initialize(window_, params, &inner)) return false;
        driver = std::move(rotation);
    }
    driver_ = std::move(driver);
    // The caller gets back the final driver's size and orientation, rotated or not.
    params_.width = driver_->desc.width;
    params_.height = driver_->desc.height;
    params_.orientation = driver_->desc.orientation;
    // The driver's swap effect is kept when it has one, unless the caller asked for copy and the
    // driver does not copy; otherwise the display keeps its own back buffer and copies into the
    // driver. Caller 2 with driver 1 gives an own buffer and 2; caller 1 with driver 1 keeps 1; a
    // driver with 0 always gives an own buffer.
    if (driver_->desc.swapEffect != 0 &&
        (params->swapEffect != kSwapCopy || driver_->desc.swapEffect == kSwapCopy)) {
        params_.swapEffect = driver_->desc.swapEffect;
    } else {
        backBuffer_ = Surface::Create(params_.width, params_.height);
        if (!backBuffer_) return false;
        params_.swapEffect = kSwapCopy;
    }
    locked_ = nullptr;
    // The first present shows the whole picture.
    SetDirtyRect(nullptr);
    return true;
}

bool DisplayImpl::Lock() {
    if (!active_ || !driver_) return false;
    // Repeated calls before Present reuse the same locked surface.
    if (!locked_) locked_ = driver_->Lock();
    return locked_ != nullptr;
}

Surface* DisplayImpl::GetBackBuffer() {
    if (!locked_) return nullptr;
    // With an own back buffer the game draws there and Present copies into the locked driver
    // surface; otherwise it draws straight into the driver's surface.
    return backBuffer_ ? backBuffer_.get() : locked_;
}

void DisplayImpl::SetDirtyRect(const DisplayRect* rect) {
    DisplayRect r;
    if (!rect) {
        r = {0, 0, static_cast<i32>(params_.width), static_cast<i32>(params_.height)};
    } else {
        r.left = std::max(rect->left, 0);
        r.top = std::max(rect->top, 0);
        r.right = std::min<i64>(rect->right, params_.width);
        r.bottom = std::min<i64>(rect->bottom, params_.height);
        // A rectangle that is empty or lies wholly off the picture becomes all zeros and shows
        // nothing.
        if (r.right <= r.left || r.bottom <= r.top) r = DisplayRect{};
    }
    // The driver hears the exact cut rectangle; only the copy below works on the widened one.
    if (driver_) driver_->SetDirtyRect(&r);
    // Rounded outward to even coordinates: {3, 5, 10, 11} becomes {2, 4, 10, 12}. On an odd width
    // the right edge can pass the picture by one; the copy cuts it to the surfaces.
    r.left &= ~1;
    r.top &= ~1;
    r.right = (r.right + 1) & ~1;
    r.bottom = (r.bottom + 1) & ~1;
    dirty_ = r;
    // Whole rows when the widened width in bytes equals the driver's pitch, as a 240-pixel-wide
    // rectangle on a pitch of 480 bytes; Present then copies one block.
    fullRows_ = driver_ && static_cast<u32>(r.right - r.left) * 2 == driver_->desc.pitch ? 1 : 0;
}

void DisplayImpl::SetDirtyRects(const DisplayRect* rects, size_t count) {
    // Bounds of the non-empty rectangles; no rectangles, or only empty ones, leave empty bounds
    // that show nothing.
    DisplayRect bounds{};
    for (size_t i = 0; i < count; ++i) {
        const DisplayRect& r = rects[i];
        if (r.right <= r.left || r.bottom <= r.top) continue;
        if (bounds.right <= bounds.left) {
            bounds = r;
            continue;
        }
        bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                  std::max(bounds.bottom, r.bottom)};
    }
    SetDirtyRect(&bounds);
    // The separate areas go to the driver only when there are two or more, unchanged and empty
    // ones included.
    if (driver_ && count > 1) driver_->SetDirtyAreas(rects, count);
}

bool DisplayImpl::Present(u32 flags) {
    // Needs a Lock since the last present and an active window; the lock is dropped afterwards, so
    // each frame locks anew.
    if (!locked_ || !active_) return false;
    if (backBuffer_) {
        // Flag bit 1 lets the driver prepare before the back buffer is copied into its surface.
        if (flags & 1) driver_->BeforeCopy();
        if (fullRows_)
            CopyRows(*locked_, *backBuffer_, dirty_);
        else
            CopyRect(*locked_, *backBuffer_, dirty_);
    }
    driver_->Present(flags);
    locked_ = nullptr;
    return true;
}

WindowedDisplay::~WindowedDisplay() {
    // A destroyed window was already unhooked by its Destroy event.
    if (window_ && window_->IsAlive()) Unsubclass(window_);
}

bool WindowedDisplay::Initialize(const DisplayParams* params) {
    if (!window_ || !window_->IsAlive()) return false;
    // The hook comes first so window events reach the display from the start; if initialisation
    // then fails, the hook stays until the destructor.
    if (!Subclass(window_, this)) return false;
    return DisplayImpl::Initialize(params);
}

std::unique_ptr<VideoDriver> WindowedDisplay::CreateDriver(const DisplayParams* params) {
    return VideoDetect::Instance().ChooseDriver(window_, params);
}

// --- the handle ---

std::unique_ptr<Display> Display::Create(plat::Window* window, DisplayParams* params) {
    return CreateWith(std::make_unique<WindowedDisplay>(window), params);
}

std::unique_ptr<Display> Display::CreateWith(std::unique_ptr<DisplayImpl> impl, DisplayParams* params) {
    if (!params || !impl) return nullptr;
    DisplayTrace("Vantrel display layer 1.0");
    DisplayTrace("Display::Create( W:%u, H:%u, O:%u, S:%u )", params->width, params->height,
                 params->orientation, params->swapEffect);
    // The caller's params change here even when creation then fails.
    if (params->swapEffect == 0) {
        DisplayTrace("Swap effect forced to SWAP_DISCARD");
        params->swapEffect = kSwapDiscard;
    }
    std::unique_ptr<Display> display(new Display(std::move(impl)));
    DisplayTrace("Initializing display...");
    // On failure the unique pointer deletes the display with its implementation; a WindowedDisplay
    // unhooks its window then.
    if (!display->impl_->Initialize(params)) {
        DisplayTrace("Failed, destroying internal structures");
        return nullptr;
    }
    *params = *display->GetParams();
    DisplayTrace("Success, returning display params to caller (W:%u, H:%u, O:%u, S:%u)", params->width,
                 params->height, params->orientation, params->swapEffect);
    return display;
}

Display::~Display() = default;

// --- driver detection ---

VideoDetect& VideoDetect::Instance() {
    // Built on the first call: the constructor detects drivers and lists modes once for the
    // process.
    static VideoDetect detect;
    return detect;
}

VideoDetect::VideoDetect() {
    DetectDrivers();
    ListModes();
}

void VideoDetect::DetectDrivers() {
    DisplayTrace("VideoDetect::DetectDrivers()");
    // Only the GDI driver is registered; its Detect fills in the description of the screen.
    if (GDIDriver::Detect(&detected_)) driverIds_[driverCount_++] = kDriverGdi;
    // Runs even when no driver was detected; an "any" orientation counts as 0 for the mode list.
    if (detected_.orientation == kAnyOrientation) detected_.orientation = 0;
}

void VideoDetect::ListModes() {
    modes_[0] = {detected_.width, detected_.height, detected_.orientation};
    modeCount_ = 1;
    // Sides that are both multiples of 16 give four modes, each the one before turned a quarter:
    // 240x320 at 0 adds 320x240 at 1, 240x320 at 2 and 320x240 at 3.
    if (detected_.width % 16 == 0 && detected_.height % 16 == 0) {
        for (; modeCount_ < 4; ++modeCount_) {
            const DisplayMode& m = modes_[modeCount_ - 1];
            modes_[modeCount_] = {m.height, m.width, (m.orientation + 1) % 4};
        }
    } else if (detected_.orientation != 0) {
        if (detected_.orientation == 2)
            modes_[modeCount_++] = {detected_.width, detected_.height, 0};
        else
            modes_[modeCount_++] = {detected_.height, detected_.width, 0};
    }
}

bool VideoDetect::SupportsOrientation(const DisplayParams* params) const {
    if (params->orientation == kAnyOrientation) return true;
    // Only orientations are compared; the wanted size is not checked here.
    for (u32 i = 0; i < modeCount_; ++i)
        if (modes_[i].orientation == params->orientation) return true;
    return false;
}

std::unique_ptr<VideoDriver> VideoDetect::ChooseDriver(plat::Window* window, const DisplayParams* params) {
    if (driverCount_ == 0 || !SupportsOrientation(params)) return nullptr;
    // Eight ids, as many as driverIds_ holds.
    u32 ids[8];
    u32 n = 0;
    // A specific driver is tried alone; otherwise the registered drivers are tried newest first.
    if (specificDriver_) {
        DisplayTrace("!!! Specific driver selected...");
        ids[n++] = specificDriver_;
    } else {
        for (u32 i = driverCount_; i > 0; --i) ids[n++] = driverIds_[i - 1];
    }
    for (u32 i = 0; i < n; ++i) {
        try {
            std::unique_ptr<VideoDriver> driver = CreateDriver(ids[i]);
            if (!driver) continue;
            DisplayTrace("Initializing video driver...");
            // Each driver gets the detected description; the first that initialises is returned,
            // and one that fails or throws leaves the next one to try.
            if (driver->Initialize(window, params, &detected_)) {
                DisplayTrace("Driver initialized!");
                return driver;
            }
            DisplayTrace(" Failed to initialize driver");
        } catch (...) {
            // An allocation that fails inside a driver costs that driver, not the program.
            DisplayTrace("*** CAUGHT EXCEPTION ***");
        }
    }
    return nullptr;
}

std::unique_ptr<VideoDriver> CreateDriver(u32 id) {
    DisplayTrace("CreateDriver( %08X )", id);
    // Any other id gives null, which ChooseDriver skips.
    if (id == kDriverGdi) return std::make_unique<GDIDriver>();
    return nullptr;
}
