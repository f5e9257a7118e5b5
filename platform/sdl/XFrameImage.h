// The game's frame as the X server keeps it: a 16-bit pixmap in the frame's own RGB565 layout, which
// the RENDER extension copies into the window, turning it into the window's pixels on the server.
// Handing the server the frame's own 16-bit pixels halves what a present writes and leaves the
// widening to 24 bits, and the wait for it, to the server: SDL's window surface has the client
// convert every changed pixel and then waits for the server to finish with the surface before the
// next one may be written (a round trip per present).
//
// The pixels go through a client-side copy of the pixmap (shared with the server where the
// connection is local): each present writes its changed pixels into it and asks the server to take a
// rectangle from it. Nothing waits for the server to have taken it. A copy that the server reads while
// the next present writes into it can only give it that present's pixels early, in a rectangle the
// next present's rectangle covers wherever they differ, so the picture the window ends with is always
// the last frame's.
//
// Only for a window that SDL shows through X11, on a server with RENDER, 16-bit pixmaps and the
// client's byte order; elsewhere SDL's window surface serves.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace plat {

struct PixelRun;

class XFrameImage {
public:
    // The image of an SDL window of this client size; null when the window or its server cannot
    // take one. Without `shareMemory` the pixels go over the connection even to a local server.
    static std::unique_ptr<XFrameImage> Of(SDL_Window* window, int width, int height, bool shareMemory = true);
    ~XFrameImage();
    XFrameImage(const XFrameImage&) = delete;
    XFrameImage& operator=(const XFrameImage&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // A new client size: what the image holds stays at the top left, black where it does not reach.
    // False when the server refused the new size (the image is then unusable).
    bool Resize(int width, int height);
    // The rectangle (x, y, w, h) of an RGB565 frame (rows `pitchBytes` apart, origin at the top left
    // like the image's) into the image, and shown. Cut to the image.
    void Put(const uint16_t* pixels, int pitchBytes, int x, int y, int w, int h);
    // Runs of changed pixels of an RGB565 frame into the image, and their bounding rectangle shown.
    // Cut to the image.
    void PutRuns(const uint16_t* pixels, int pitchBytes, const PixelRun* runs, size_t count);
    // The image's own pixels, rows Pitch() bytes apart, for a caller that writes into them itself and
    // then shows what it wrote (ShowRuns).
    uint16_t* Pixels();
    int Pitch() const;
    // The bounding rectangle of runs already written into the image, shown.
    void ShowRuns(const PixelRun* runs, size_t count);
    // Black all over, shown.
    void Clear();
    // The whole image into the window again (after it was uncovered).
    void ShowAll();
    // What the server holds of the image, RGB565, rows packed; false when it cannot be read.
    bool Read(std::vector<uint16_t>& out) const;
    // The connection is gone: nothing is asked of the server any more, not even to free.
    void Abandon() { abandoned_ = true; }

private:
    XFrameImage() = default;
    bool MakeImage(int width, int height);
    void FreeImage();
    void Take(int x, int y, int w, int h);

    void* display_ = nullptr;
    unsigned long window_ = 0;
    // The window's picture format, and the 16-bit one.
    const void* windowFormat_ = nullptr;
    const void* frameFormat_ = nullptr;
    unsigned long windowPicture_ = 0;
    unsigned long pixmap_ = 0, pixmapPicture_ = 0;
    void* gc_ = nullptr;
    // The client-side copy: an XImage over shared memory, or over `plain_` where the server shares
    // none (a remote connection).
    void* image_ = nullptr;
    struct Shared;
    std::unique_ptr<Shared> shared_;
    std::vector<uint16_t> plain_;
    int width_ = 0, height_ = 0;
    bool shareMemory_ = true;
    bool abandoned_ = false;
};

}  // namespace plat
