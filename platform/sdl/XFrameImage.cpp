// Xlib's names (Window, Display, Picture) clash with the platform layer's own, so Xlib is used in the
// platform's X files alone.
#include "platform/sdl/XFrameImage.h"

#include "platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if VANTREL_HAVE_X11 && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

#include <algorithm>
#include <cstring>

namespace plat {

#if VANTREL_HAVE_X11 && defined(SDL_VIDEO_DRIVER_X11)

struct XFrameImage::Shared {
    XShmSegmentInfo info{};
};

namespace {

// Requests the server may refuse (a shared segment it cannot attach, a size it has no memory for)
// are tried under this handler, which notes the refusal instead of ending the process as Xlib's own
// would.
bool g_refused = false;
// Always answers 0 after setting g_refused, so Xlib carries on and the caller learns of the
// refusal only through that flag.
int NoteRefusal(Display*, XErrorEvent*) {
    g_refused = true;
    return 0;
}

// Runs `requests` and waits until the server has answered them; false when it refused one.
template <typename Requests>
bool Refused(Display* display, const Requests& requests) {
    // The first sync drains errors from earlier requests, so they land under the old handler
    // rather than being blamed on these ones.
    XSync(display, False);
    g_refused = false;
    auto previous = XSetErrorHandler(NoteRefusal);
    requests();
    // Waiting for the server here makes every error caused by `requests` reach NoteRefusal before
    // the old handler returns.
    XSync(display, False);
    XSetErrorHandler(previous);
    return g_refused;
}

// Reads the lowest-addressed byte of the value 1; it is 1 only when the machine stores its low
// byte first.
bool LittleEndian() {
    const uint16_t one = 1;
    uint8_t first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// The server shares memory with clients on its own machine only.
bool LocalConnection(Display* display) {
    const char* name = DisplayString(display);
    // Matches names like ":0" or "unix:0"; a host name in front, as in "host:0", means a network
    // connection.
    return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// The pixmap made in MakeImage is 16 bits deep, and the image packs two bytes per pixel, so the
// server must offer exactly that pairing.
bool Has16BitPixmaps(Display* display) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == 16 && formats[i].bits_per_pixel == 16) found = true;
    if (formats) XFree(formats);
    return found;
}

// Asks for 16-bit pixels with red in bits 11–15, green in bits 5–10 and blue in bits 0–4, with no
// alpha; for example 0xF800 is full red and 0x07E0 full green.
const XRenderPictFormat* Rgb565Format(Display* display) {
    XRenderPictFormat wanted{};
    wanted.type = PictTypeDirect;
    wanted.depth = 16;
    wanted.direct.red = 11;
    wanted.direct.redMask = 31;
    wanted.direct.green = 5;
    wanted.direct.greenMask = 63;
    wanted.direct.blue = 0;
    wanted.direct.blueMask = 31;
    wanted.direct.alphaMask = 0;
    const unsigned long mask = PictFormatType | PictFormatDepth | PictFormatRed | PictFormatRedMask |
                               PictFormatGreen | PictFormatGreenMask | PictFormatBlue | PictFormatBlueMask |
                               PictFormatAlphaMask;
    // The final 0 takes the first matching format; null when the server has none.
    return XRenderFindFormat(display, mask, &wanted, 0);
}

}  // namespace

// Returns nullptr on any failure, and the partly built image's destructor then releases what was
// made; `shareMemory` only allows the shared-memory path, and MakeImage still falls back to plain
// memory.
std::unique_ptr<XFrameImage> XFrameImage::Of(SDL_Window* window, int width, int height, bool shareMemory) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || width <= 0 || height <= 0 || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return nullptr;
    Display* display = info.info.x11.display;
    int eventBase = 0, errorBase = 0;
    // The frame's 16-bit pixels are handed over as they lie in memory.
    if (!XRenderQueryExtension(display, &eventBase, &errorBase) ||
        ImageByteOrder(display) != (LittleEndian() ? LSBFirst : MSBFirst) || !Has16BitPixmaps(display))
        return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return nullptr;
    // Compositing converts the 16-bit pixmap into this format, so the window's visual may have any
    // depth.
    const XRenderPictFormat* windowFormat = XRenderFindVisualFormat(display, attributes.visual);
    const XRenderPictFormat* frameFormat = Rgb565Format(display);
    if (!windowFormat || !frameFormat) return nullptr;
    std::unique_ptr<XFrameImage> image(new XFrameImage);
    image->display_ = display;
    image->window_ = info.info.x11.window;
    image->windowFormat_ = windowFormat;
    image->frameFormat_ = frameFormat;
    image->shareMemory_ = shareMemory;
    // The short-circuit matters: MakeImage runs only once the window picture exists, because Take
    // composites into it.
    if (Refused(display, [&] {
            image->windowPicture_ = XRenderCreatePicture(display, image->window_, windowFormat, 0, nullptr);
        }) ||
        !image->MakeImage(width, height))
        return nullptr;
    return image;
}

XFrameImage::~XFrameImage() {
    FreeImage();
    if (!abandoned_ && display_ && windowPicture_) XRenderFreePicture(static_cast<Display*>(display_), windowPicture_);
}

// Expects the pixmap, picture and GC to be unset, as after FreeImage; on failure FreeImage has
// already run, so nothing is left half made.
bool XFrameImage::MakeImage(int width, int height) {
    auto* display = static_cast<Display*>(display_);
    auto* format = static_cast<const XRenderPictFormat*>(frameFormat_);
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    // All three requests go under one sync, so a refusal of any of them fails the whole image.
    if (Refused(display, [&] {
            pixmap_ = XCreatePixmap(display, window_, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 16);
            pixmapPicture_ = XRenderCreatePicture(display, pixmap_, format, 0, nullptr);
            gc_ = XCreateGC(display, pixmap_, 0, nullptr);
        })) {
        FreeImage();
        return false;
    }
    XImage* image = nullptr;
    // Shared memory is tried only when wanted, offered by the server and reachable locally; any
    // failure on this path falls through to the plain image below.
    if (shareMemory_ && XShmQueryExtension(display) && LocalConnection(display)) {
        auto shared = std::make_unique<Shared>();
        image = XShmCreateImage(display, visual, 16, ZPixmap, nullptr, &shared->info,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (image) {
            // The segment is sized from Xlib's row stride, not width*2; for example 320x240 at a
            // stride of 640 bytes needs 153600 bytes.
            shared->info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height,
                                        IPC_CREAT | 0600);
            void* memory = shared->info.shmid >= 0 ? shmat(shared->info.shmid, nullptr, 0) : nullptr;
            bool attached = false;
            // shmat reports failure as (void*)-1, not null, so both are checked.
            if (memory != nullptr && memory != reinterpret_cast<void*>(-1)) {
                shared->info.shmaddr = image->data = static_cast<char*>(memory);
                shared->info.readOnly = False;
                attached = !Refused(display, [&] { XShmAttach(display, &shared->info); });
                // Detaching here on a refused attach keeps this process from holding a segment
                // nobody will use.
                if (!attached) shmdt(memory);
            }
            // The segment goes with the last process that detaches it, however this one ends.
            if (shared->info.shmid >= 0) shmctl(shared->info.shmid, IPC_RMID, nullptr);
            if (attached) {
                shared_ = std::move(shared);
            } else {
                // Clearing data first stops XDestroyImage from freeing memory that was never
                // Xlib's.
                image->data = nullptr;
                XDestroyImage(image);
                image = nullptr;
            }
        }
    }
    if (!image) {
        // With bytes_per_line 0, Xlib works out the stride padded to 32 bits; for example 321
        // pixels take 642 bytes, rounded to 644.
        image = XCreateImage(display, visual, 16, ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 32, 0);
        if (!image) {
            FreeImage();
            return false;
        }
        // Padding to 32 bits keeps the stride even, so halving it counts whole uint16_t slots per
        // row.
        plain_.assign(static_cast<size_t>(image->bytes_per_line / 2) * height, 0);
        image->data = reinterpret_cast<char*>(plain_.data());
    }
    image_ = image;
    // A new image starts all zero, which Resize relies on for the area beyond the kept picture.
    std::memset(image->data, 0, static_cast<size_t>(image->bytes_per_line) * height);
    width_ = width;
    height_ = height;
    return true;
}

// Safe to call on a partly built image, since every handle is checked before it is freed; with
// abandoned_ set, no requests go to the server, and only local memory is released.
void XFrameImage::FreeImage() {
    auto* display = static_cast<Display*>(display_);
    if (auto* image = static_cast<XImage*>(image_)) {
        // The server detaches before this process does, so it never holds a mapping the client has
        // dropped.
        if (shared_ && !abandoned_) XShmDetach(display, &shared_->info);
        if (shared_) shmdt(shared_->info.shmaddr);
        // The pixels are the segment's or the vector's, not Xlib's to free.
        image->data = nullptr;
        XDestroyImage(image);
    }
    image_ = nullptr;
    shared_.reset();
    plain_.clear();
    if (!abandoned_ && display) {
        if (gc_) XFreeGC(display, static_cast<GC>(gc_));
        if (pixmapPicture_) XRenderFreePicture(display, pixmapPicture_);
        if (pixmap_) XFreePixmap(display, pixmap_);
    }
    gc_ = nullptr;
    pixmapPicture_ = pixmap_ = 0;
    // Zero sizes make a later Resize to any positive size rebuild rather than return early.
    width_ = height_ = 0;
}

bool XFrameImage::Resize(int width, int height) {
    if (width == width_ && height == height_) return true;
    // The equality check runs first, so asking again for the current size succeeds even when
    // abandoned.
    if (width <= 0 || height <= 0 || abandoned_) return false;
    // The picture as it is, to lay into the new image.
    const int keptWidth = std::min(width, width_), keptHeight = std::min(height, height_);
    // Only the top-left overlap survives; for example 320x240 to 400x200 keeps 320x200, and the
    // rest of the new image is zero.
    std::vector<uint16_t> kept(static_cast<size_t>(keptWidth) * keptHeight);
    if (auto* image = static_cast<XImage*>(image_))
        for (int y = 0; y < keptHeight; ++y)
            std::memcpy(&kept[static_cast<size_t>(y) * keptWidth], image->data + y * image->bytes_per_line,
                        static_cast<size_t>(keptWidth) * 2);
    FreeImage();
    // After a failed rebuild the old picture is gone too, and Pixels returns nullptr until a later
    // Resize succeeds.
    if (!MakeImage(width, height)) return false;
    auto* image = static_cast<XImage*>(image_);
    for (int y = 0; y < keptHeight; ++y)
        std::memcpy(image->data + y * image->bytes_per_line, &kept[static_cast<size_t>(y) * keptWidth],
                    static_cast<size_t>(keptWidth) * 2);
    // The whole new image is sent, since the server's pixmap is new and empty.
    Take(0, 0, width, height);
    return true;
}

// `pixels` is addressed in the image's own coordinates: row r, column c sits at r*pitchBytes + c*2
// bytes.
void XFrameImage::Put(const uint16_t* pixels, int pitchBytes, int x, int y, int w, int h) {
    auto* image = static_cast<XImage*>(image_);
    if (!image || !pixels || abandoned_) return;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Clips to the image; for example x=-10, w=30 on a 16-wide image copies and shows columns 0 to
    // 15.
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x1 <= x0 || y1 <= y0) return;
    for (int row = y0; row < y1; ++row)
        std::memcpy(image->data + row * image->bytes_per_line + x0 * 2,
                    reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(row) * pitchBytes + x0 * 2,
                    static_cast<size_t>(x1 - x0) * 2);
    // Only the clipped rectangle is sent to the server and composited.
    Take(x0, y0, x1 - x0, y1 - y0);
}

void XFrameImage::PutRuns(const uint16_t* pixels, int pitchBytes, const PixelRun* runs, size_t count) {
    auto* image = static_cast<XImage*>(image_);
    if (!image || !pixels || abandoned_) return;
    for (size_t i = 0; i < count; ++i) {
        const PixelRun& run = runs[i];
        // A run covers columns x0 up to but not including x1 on row y; runs off the image are
        // skipped, not wrapped.
        const int x0 = std::max(run.x0, 0), x1 = std::min(run.x1, width_);
        if (run.y < 0 || run.y >= height_ || x1 <= x0) continue;
        std::memcpy(image->data + run.y * image->bytes_per_line + x0 * 2,
                    reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(run.y) * pitchBytes + x0 * 2,
                    static_cast<size_t>(x1 - x0) * 2);
    }
    // The pixels between the runs are the image's already, as the server has them.
    ShowRuns(runs, count);
}

// Pixels written through this pointer reach the window only when ShowRuns, Put, PutRuns or Clear
// sends them.
uint16_t* XFrameImage::Pixels() {
    auto* image = static_cast<XImage*>(image_);
    return image && !abandoned_ ? reinterpret_cast<uint16_t*>(image->data) : nullptr;
}

int XFrameImage::Pitch() const {
    auto* image = static_cast<XImage*>(image_);
    return image ? image->bytes_per_line : 0;
}

void XFrameImage::ShowRuns(const PixelRun* runs, size_t count) {
    if (!image_ || abandoned_) return;
    // Starts from an empty box that each kept run widens; for example runs (y 2, 5–10) and (y 7,
    // 3–4) give Take(3, 2, 7, 6).
    int left = width_, top = height_, right = 0, bottom = 0;
    for (size_t i = 0; i < count; ++i) {
        const PixelRun& run = runs[i];
        const int x0 = std::max(run.x0, 0), x1 = std::min(run.x1, width_);
        if (run.y < 0 || run.y >= height_ || x1 <= x0) continue;
        left = std::min(left, x0), right = std::max(right, x1);
        top = std::min(top, run.y), bottom = std::max(bottom, run.y + 1);
    }
    // When every run was skipped, right stays at or below left, and nothing is sent.
    if (right > left) Take(left, top, right - left, bottom - top);
}

// Callers clip the rectangle to the image first; this uploads it into the pixmap and then copies
// the same area onto the window.
void XFrameImage::Take(int x, int y, int w, int h) {
    auto* display = static_cast<Display*>(display_);
    auto* image = static_cast<XImage*>(image_);
    auto gc = static_cast<GC>(gc_);
    // No wait for the server to have read the shared pixels: a present that writes into them before it
    // has can only let it take newer pixels early, and those rows are put again with that present.
    if (shared_)
        XShmPutImage(display, pixmap_, gc, image, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                     False);
    else
        XPutImage(display, pixmap_, gc, image, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    // PictOpSrc replaces the window's pixels rather than blending, and converts from the 16-bit
    // format to the window's.
    XRenderComposite(display, PictOpSrc, pixmapPicture_, None, windowPicture_, x, y, 0, 0, x, y,
                     static_cast<unsigned>(w), static_cast<unsigned>(h));
    // Sent now, so that the window shows the frame even where nobody waits on the connection next.
    XFlush(display);
}

void XFrameImage::Clear() {
    auto* image = static_cast<XImage*>(image_);
    if (!image || abandoned_) return;
    std::memset(image->data, 0, static_cast<size_t>(image->bytes_per_line) * height_);
    Take(0, 0, width_, height_);
}

// Repaints the window from the pixmap the server already holds, without sending any pixels.
void XFrameImage::ShowAll() {
    if (!image_ || abandoned_) return;
    auto* display = static_cast<Display*>(display_);
    XRenderComposite(display, PictOpSrc, pixmapPicture_, None, windowPicture_, 0, 0, 0, 0, 0, 0,
                     static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    XFlush(display);
}

// Reads back the server's pixmap, not the local image, so it shows what was last sent; rows in
// `out` are packed `width_` pixels apart.
bool XFrameImage::Read(std::vector<uint16_t>& out) const {
    if (!image_ || abandoned_) return false;
    auto* display = static_cast<Display*>(display_);
    XImage* read = nullptr;
    // Read under Refused, so a refused XGetImage returns false instead of ending the process.
    if (Refused(display, [&] {
            read = XGetImage(display, pixmap_, 0, 0, static_cast<unsigned>(width_),
                             static_cast<unsigned>(height_), AllPlanes, ZPixmap);
        }) ||
        !read || read->bits_per_pixel != 16) {
        if (read) XDestroyImage(read);
        return false;
    }
    out.assign(static_cast<size_t>(width_) * height_, 0);
    for (int y = 0; y < height_; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * width_], read->data + y * read->bytes_per_line,
                    static_cast<size_t>(width_) * 2);
    XDestroyImage(read);
    return true;
}

#else

// Without X11 support, Of returns nullptr, and every other member does nothing or reports failure.
struct XFrameImage::Shared {};
std::unique_ptr<XFrameImage> XFrameImage::Of(SDL_Window*, int, int, bool) { return nullptr; }
XFrameImage::~XFrameImage() = default;
bool XFrameImage::MakeImage(int, int) { return false; }
void XFrameImage::FreeImage() {}
bool XFrameImage::Resize(int, int) { return false; }
void XFrameImage::Put(const uint16_t*, int, int, int, int, int) {}
void XFrameImage::PutRuns(const uint16_t*, int, const PixelRun*, size_t) {}
uint16_t* XFrameImage::Pixels() { return nullptr; }
int XFrameImage::Pitch() const { return 0; }
void XFrameImage::ShowRuns(const PixelRun*, size_t) {}
void XFrameImage::Take(int, int, int, int) {}
void XFrameImage::Clear() {}
void XFrameImage::ShowAll() {}
bool XFrameImage::Read(std::vector<uint16_t>&) const { return false; }

#endif

}  // namespace plat
