/*
 * Keeps a display opened on the host's window, follows its back buffer into the view state's frame
 * buffer descriptor, and hands the renderer that view state, so every 2D call lands in the back
 * buffer. Create takes the size from the host, opens the display, locks it and follows its back
 * buffer, then creates the renderer and lays the view out through Rebuild(1). Present shows only
 * the areas drawn since the last present, then locks again to follow the next back buffer.
 * Whenever that buffer moves or changes size, the descriptor is rewritten and the whole screen is
 * marked drawn. The drawing methods fetch a picture through Picture and pass it to the renderer,
 * while CopyRectOut and CopyRectIn move pixels of the renderer's 2D target, cut to its edges.
 */
#include "display/Video.h"

#include "core/RecordHolder.h"
#include "display/DisplayHost.h"
#include "display/Picture.h"
#include "core/LayoutTable.h"
#include "display/Renderer.h"
#include "display/ViewState.h"

#include <algorithm>

CVideoBase::~CVideoBase() = default;

CVideo::CVideo(CDisplayHost* host) : host_(host) {}

// The display is released here in the body, before any member is destroyed.
CVideo::~CVideo() { display_.reset(); }

void CVideo::PresentDisplay() {
    // With no display nothing is presented, and the unpresented areas stay for a later call.
    if (!display_) return;
    CViewState* view = host_->GetViewState();
    // Only what was drawn since the last present is shown again: on a picture that stands still
    // nothing is handed to the window. A turned frame buffer is shown whole.
    if (view && view->frameBuffer.orientation == 0) {
        const CDirtyAreas& drawn = view->unpresented;
        DisplayRect rects[CDirtyAreas::kMost];
        for (size_t i = 0; i < drawn.count; ++i) {
            const CDirtyRect& r = drawn.rects[i];
            rects[i] = DisplayRect{r.left, r.top, r.right, r.bottom};
        }
        display_->SetDirtyRects(rects, drawn.count);
    } else {
        display_->SetDirtyRect(nullptr);
    }
    // The areas are cleared only when Present succeeds, so a failed present keeps them for the
    // next try.
    if (display_->Present(0) && view) view->unpresented.Clear();
}

void CVideo::MarkAllDrawn() {
    // The whole client size counts as drawn, e.g. 800x600 gives {0, 0, 800, 600}.
    if (CViewState* view = host_->GetViewState())
        view->MarkDrawn(CDirtyRect{0, 0, static_cast<i32>(width_), static_cast<i32>(height_)});
}

bool CVideo::Create(plat::Window* window) {
    u32 w = 0, h = 0;
    host_->GetClientSize(w, h);
    // The size is cut to 16 bits, and the size at creation is kept apart from the one Rebuild
    // later reads.
    width_ = creationWidth_ = static_cast<u16>(w);
    height_ = creationHeight_ = static_cast<u16>(h);
    // Two bytes per pixel: 800x600 gives 960000.
    frameBytes_ = static_cast<u32>(width_) * height_ * 2;
    window_ = window;
    OpenDisplay();
    // The back buffer is read only after a successful Lock.
    if (display_ && display_->Lock()) {
        FollowBackBuffer(false);
        PresentDisplay();
    }
    CreateRenderer();
    Rebuild(1);
    // Succeeds only when both the display and the renderer exist; Rebuild(1) keeps the display
    // just opened.
    return display_ != nullptr && renderer != nullptr;
}

void CVideo::OpenDisplay() {
    display_.reset();
    DisplayParams params{width_, height_, 0, kSwapDiscard};
    display_ = Display::Create(window_, &params);
    if (!display_) DisplayTrace("no display for %ux%u", width_, height_);
}

void CVideo::FollowBackBuffer(bool setup) {
    Surface* back = display_ ? display_->GetBackBuffer() : nullptr;
    if (!back) return;
    // Compared before the fields are overwritten, so a new pointer or a new size counts as a move.
    bool moved = back->pixels != pixels_ || back->width != surfaceWidth_ || back->height != surfaceHeight_;
    pixels_ = back->pixels;
    surfaceWidth_ = back->width;
    surfaceHeight_ = back->height;
    // The pitch comes in bytes and is halved to 16-bit pixels, e.g. 1600 bytes gives 800.
    surfacePitch_ = back->pitch / 2;
    // An unchanged buffer leaves the descriptor as it is and marks nothing.
    if (!moved) return;
    WriteFrameBuffer();
    MarkAllDrawn();
    // Only SyncBackBuffer passes true; Create and Rebuild set the view up themselves afterwards.
    if (setup && renderer) renderer->SetupView();
}

void CVideo::WriteFrameBuffer() {
    CViewState* view = host_->GetViewState();
    if (!view) return;
    // The descriptor never claims more than the back buffer holds: its size is cut to the surface,
    // and its pitch is the surface's own row length (the width itself for every even width).
    view->frameBuffer.pixels = pixels_;
    // E.g. a width of 800 on a 768-wide surface gives 768; a pitch of 0 falls back to the width.
    view->frameBuffer.width = static_cast<i32>(std::min<u32>(width_, surfaceWidth_));
    view->frameBuffer.height = static_cast<i32>(std::min<u32>(height_, surfaceHeight_));
    view->frameBuffer.pitch = static_cast<i32>(surfacePitch_ ? surfacePitch_ : width_);
    // Orientation 0 lets PresentDisplay present only the drawn areas.
    view->frameBuffer.orientation = 0;
}

u32 CVideo::SyncBackBuffer() {
    // Returns 0 when there is no display or the lock fails, and the back buffer is then not
    // followed.
    if (!display_ || !display_->Lock()) return 0;
    FollowBackBuffer(true);
    return 1;
}

void CVideo::Present() {
    // While frames are not drawn, nothing is presented and the back buffer is not relocked.
    if (!display_ || !framesDrawn_) return;
    PresentDisplay();
    // Locks again after presenting, because the buffer to draw into next can differ from the one
    // just shown.
    SyncBackBuffer();
}

void CVideo::SetFramesDrawn(bool drawn) {
    framesDrawn_ = drawn;
    // Nothing of the frames passed undrawn is on the screen: the next frame is drawn whole.
    if (drawn) MarkAllDrawn();
    if (!renderer) return;
    renderer->drawing = drawn;
    renderer->SetupView();
}

void CVideo::CreateRenderer() {
    // Computed from the current size, as in Create.
    frameBytes_ = static_cast<u32>(width_) * height_ * 2;
    renderer = std::make_unique<CRenderer>();
    renderer->Init();
    // The renderer starts in the same drawn state that SetFramesDrawn last set.
    renderer->drawing = framesDrawn_;
    BindRenderer();
}

void CVideo::BindRenderer() {
    // The screen mode is set again for the current layout mode before the descriptor is written
    // and handed over.
    host_->ChangeScreenMode(host_->GetLayoutMode());
    WriteFrameBuffer();
    CViewState* view = host_->GetViewState();
    if (!renderer) return;
    renderer->viewState = view;
    renderer->SetupView();
}

void CVideo::Rebuild(u32 keepDisplay) {
    // The view rectangle is laid out before the client size is read again.
    LayoutViewRect();
    u32 w = 0, h = 0;
    host_->GetClientSize(w, h);
    width_ = static_cast<u16>(w);
    height_ = static_cast<u16>(h);
    BindRenderer();
    // With 0 the display is reopened at the new size; any other value keeps it.
    if (!keepDisplay) OpenDisplay();
    MarkAllDrawn();
    if (display_ && display_->Lock()) {
        FollowBackBuffer(false);
        // The display is presented only while frames are drawn.
        if (framesDrawn_) PresentDisplay();
    }
    if (renderer) renderer->SetupView();
}

void CVideo::LayoutViewRect() {
    CViewState* view = host_->GetViewState();
    if (!view) return;
    const u8* table = nullptr;
    size_t size = 0;
    host_->GetLayoutTable(table, size);
    const u32 mode = host_->GetLayoutMode();
    const u8* element = FindLayoutRectIn(table, size, mode, 43, 550);
    if (!element) return;  // no rectangle for this mode: the previous one stays
    CLayoutElement e = ReadLayoutElement(element);
    i32 x = e.x, y = e.y, w = e.w, h = e.h;
    // In these modes the rectangle shrinks toward 380x320, centred, by s quarters of the excess.
    // E.g. 780x620 with s = 2 gives ex = 400 and ey = 300, so x grows by 200, y by 150, and the
    // size becomes 380x320; with s = 1 it is 580x470, and s = 0 keeps it whole.
    if (mode == 9 || mode == 10 || mode == 11 || mode == 14 || mode == 15) {
        i32 s = static_cast<i32>(host_->GetViewSize(viewSet));
        i32 ex = w - 380, ey = h - 320;
        x += (ex * s) / 4;
        y += (ey * s) / 4;
        w -= (ex * s) / 2;
        h -= (ey * s) / 2;
    }
    view->viewX = static_cast<u32>(x);
    view->viewY = static_cast<u32>(y);
    view->viewWidth = static_cast<u32>(w);
    view->viewHeight = static_cast<u32>(h);
}

// --- 2D drawing ---

bool CVideo::Picture(const CRecordHolder* holder, const CPaletteRef* palette, CPictureData& out) const {
    // Every drawing method relies on this false to skip its renderer call when there is no
    // renderer.
    if (!renderer || !holder) return false;
    const CPictureData* read = holder->Picture();
    if (!read) return false;
    out = *read;
    // A palette with no colours leaves the picture's own table in place.
    if (palette && palette->colours) {
        out.table = palette->colours;
        out.tableCount = palette->count;
    }
    return true;
}

void CVideo::FillRect(i32 x, i32 y, i32 width, i32 height, u16 colour) {
    if (renderer) renderer->FillRect(x, y, width, height, colour);
}

namespace {

// The part of a rectangle inside the frame target; false when none is.
bool CutToTarget(const CFrameTarget& t, i32& x, i32& y, i32& width, i32& height) {
    // E.g. x = -10 and width 30 on a 100-wide target give x = 0 and width 20.
    const i32 x0 = std::max(x, 0), y0 = std::max(y, 0);
    const i32 x1 = std::min(x + width, t.width), y1 = std::min(y + height, t.height);
    // A target with no pixels counts as having nothing inside it.
    if (!t.pixels || x1 <= x0 || y1 <= y0) return false;
    x = x0, y = y0, width = x1 - x0, height = y1 - y0;
    return true;
}

}  // namespace

bool CVideo::CopyRectOut(i32 x, i32 y, i32 width, i32 height, std::vector<u16>& pixels) const {
    if (!renderer) return false;
    const CFrameTarget& t = renderer->target2D;
    if (!CutToTarget(t, x, y, width, height)) return false;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    u16* out = pixels.data();
    for (i32 r = 0; r < height; ++r) {
        // Each row starts at FrameOffset and moves xStep per column, so columns need not lie next
        // to each other.
        const u16* p = t.pixels + FrameOffset(t, x, y + r);
        for (i32 c = 0; c < width; ++c, p += t.xStep) *out++ = *p;
    }
    return true;
}

bool CVideo::CopyRectIn(i32 x, i32 y, i32 width, i32 height, const std::vector<u16>& pixels) {
    if (!renderer) return false;
    const CFrameTarget& t = renderer->target2D;
    if (!CutToTarget(t, x, y, width, height)) return false;
    // The pixels must match the size after cutting, so a rectangle partly outside the target needs
    // pixels sized for its inside part alone.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    // The area marked drawn is the cut rectangle, so only what is written gets presented.
    if (CViewState* view = host_->GetViewState()) view->MarkDrawn(CDirtyRect{x, y, x + width, y + height});
    const u16* in = pixels.data();
    for (i32 r = 0; r < height; ++r) {
        u16* p = t.pixels + FrameOffset(t, x, y + r);
        // With adjacent columns, a whole row is copied at once.
        if (t.xStep == 1) {
            std::copy_n(in, width, p);
            in += width;
        } else {
            for (i32 c = 0; c < width; ++c, p += t.xStep) *p = *in++;
        }
    }
    return true;
}

void CVideo::DrawFrame(i32 x, i32 y, i32 width, i32 height) {
    if (!renderer) return;
    // Four one-pixel lines of colour 0; the corners are filled twice.
    renderer->FillRect(x, y, width, 1, 0);
    renderer->FillRect(x, y, 1, height, 0);
    renderer->FillRect(x, y + height - 1, width, 1, 0);
    renderer->FillRect(x + width - 1, y, 1, height, 0);
}

void CVideo::DrawPicture(const CRecordHolder* picture, i32 x, i32 y) {
    DrawPictureWithPalette(picture, nullptr, x, y);
}

void CVideo::DrawPictureWithPalette(const CRecordHolder* picture, const CPaletteRef* palette, i32 x, i32 y) {
    CPictureData p;
    // The whole picture is drawn, with its width as the row length.
    if (Picture(picture, palette, p)) renderer->DrawPicture(x, y, p, p.width, 0, 0, p.width, p.height);
}

void CVideo::DrawPicturePart(const CRecordHolder* picture, i32 x, i32 y, i32 sourceX, i32 sourceY, i32 width,
                             i32 height) {
    CPictureData p;
    if (Picture(picture, nullptr, p))
        renderer->DrawPicture(x, y, p, p.width, sourceX, sourceY, width, height);
}

void CVideo::DrawPictureTransparent(const CRecordHolder* picture, i32 x, i32 y) {
    CPictureData p;
    if (Picture(picture, nullptr, p))
        renderer->DrawPictureTransparent(x, y, p, p.width, 0, 0, p.width, p.height);
}

void CVideo::DrawPicturePartTransparent(const CRecordHolder* picture, i32 x, i32 y, i32 sourceX, i32 sourceY,
                                        i32 width, i32 height) {
    DrawPicturePartTransparentWithPalette(picture, nullptr, x, y, sourceX, sourceY, width, height);
}

void CVideo::DrawPicturePartTransparentWithPalette(const CRecordHolder* picture, const CPaletteRef* palette,
                                                   i32 x, i32 y, i32 sourceX, i32 sourceY, i32 width,
                                                   i32 height) {
    CPictureData p;
    if (Picture(picture, palette, p))
        renderer->DrawPictureTransparent(x, y, p, p.width, sourceX, sourceY, width, height);
}

void CVideo::DrawPictureMirrored(const CRecordHolder* picture, i32 x, i32 y) {
    CPictureData p;
    if (Picture(picture, nullptr, p))
        renderer->DrawPictureTransparentMirrored(x, y, p, p.width, p.width, p.height);
}

void CVideo::DrawPictureStretched(const CRecordHolder* picture, i32 x, i32 y, i32 width, i32 height) {
    CPictureData p;
    if (Picture(picture, nullptr, p))
        renderer->DrawPictureStretched(x, y, p, p.width, p.width, p.height, width, height);
}

void CVideo::DrawPictureTiled(const CRecordHolder* picture, i32 x, i32 y, i32 width, i32 height) {
    CPictureData p;
    if (Picture(picture, nullptr, p)) renderer->DrawPictureTiled(x, y, p, p.width, p.height, width, height);
}

void CVideo::DrawPictureTiledTransparent(const CRecordHolder* picture, i32 x, i32 y, i32 width, i32 height) {
    CPictureData p;
    if (Picture(picture, nullptr, p))
        renderer->DrawPictureTiledTransparent(x, y, p, p.width, p.height, width, height);
}

// Degrees go to the renderer in 16.16 fixed point: 90 becomes 5898240.
void CVideo::DrawPictureRotated(const CRecordHolder* picture, i32 centreX, i32 centreY, i32 degrees) {
    CPictureData p;
    if (Picture(picture, nullptr, p))
        renderer->DrawPictureRotated(centreX, centreY, p, p.width, p.height, degrees * 65536);
}

void CVideo::DrawPictureShrunk20(const CRecordHolder* picture, const CPaletteRef* palette, i32 x, i32 y) {
    CPictureData p;
    if (Picture(picture, palette, p)) renderer->DrawPictureShrunk20(x, y, p);
}

void CVideo::DrawPictureShrunk30(const CRecordHolder* picture, const CPaletteRef* palette, i32 x, i32 y) {
    CPictureData p;
    if (Picture(picture, palette, p)) renderer->DrawPictureShrunk30(x, y, p);
}

void CVideo::DrawPictureShrunk40(const CRecordHolder* picture, const CPaletteRef* palette, i32 x, i32 y) {
    CPictureData p;
    if (Picture(picture, palette, p)) renderer->DrawPictureShrunk40(x, y, p);
}

// Only sourceY is passed; the source column is not given.
void CVideo::DrawPictureHalfTransparent(const CRecordHolder* picture, i32 x, i32 y, i32 sourceY, i32 width,
                                        i32 height) {
    CPictureData p;
    if (Picture(picture, nullptr, p))
        renderer->DrawPictureHalfTransparent(x, y, p, p.width, sourceY, width, height);
}
