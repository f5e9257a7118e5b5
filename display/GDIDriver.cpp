#include "display/GDIDriver.h"

#include "platform/Window.h"

#include <algorithm>
#include <cstring>

namespace {

// The first pixel from `from` on where two rows differ, four pixels a step; the rows must differ
// somewhere in [from, to).
i32 FirstDifference(const u16* now, const u16* was, i32 from, i32 to) {
    i32 i = from;
    for (; i + 4 <= to; i += 4) {
        u64 a, b;
        std::memcpy(&a, now + i, sizeof a);
        std::memcpy(&b, was + i, sizeof b);
        if (a != b) break;
    }
    while (now[i] == was[i]) ++i;
    return i;
}

// One past the last pixel before `to` where two rows differ; they must differ in [from, to).
i32 EndOfDifference(const u16* now, const u16* was, i32 from, i32 to) {
    i32 i = to;
    for (; i - 4 >= from; i -= 4) {
        u64 a, b;
        std::memcpy(&a, now + i - 4, sizeof a);
        std::memcpy(&b, was + i - 4, sizeof b);
        if (a != b) break;
    }
    while (now[i - 1] == was[i - 1]) --i;
    return i;
}

}  // namespace

GDIDriver::~GDIDriver() = default;

bool GDIDriver::Detect(DriverDesc* desc) {
    DisplayTrace("GDIDriver: Detect()");
    desc->width = 240;
    desc->height = 320;
    desc->depth = 16;
    DisplayTrace("GDIDriver: Found W:%u, H:%u, D:%u", desc->width, desc->height, desc->depth);
    return true;
}

bool GDIDriver::Initialize(plat::Window* window, const DisplayParams* wanted, const DriverDesc*) {
    DisplayTrace("GDIDriver: Initialize()");
    if (surface_ || !window) return false;
    u32 orientation = wanted->orientation < kAnyOrientation ? wanted->orientation : 0;
    u32 width = wanted->width, height = wanted->height;
    if (width == 0 || height == 0) {
        bool sideways = orientation == 1 || orientation == 3;
        width = sideways ? 320 : 240;
        height = sideways ? 240 : 320;
    }
    // The platform window is never resizable; the client area takes the size, keeping its corner.
    window->SetClientSize(static_cast<int>(width), static_cast<int>(height));
    surface_ = Surface::Create(width, height);
    if (!surface_) return false;
    window_ = window;
    desc.width = surface_->width;
    desc.height = surface_->height;
    desc.pitch = surface_->pitch;
    desc.depth = 16;
    desc.orientation = orientation;
    desc.swapEffect = kSwapCopy;
    return true;
}

void GDIDriver::Present(u32) {
    if (!surface_ || !window_ || !window_->IsAlive()) return;
    const size_t stride = surface_->pitch / 2;
    const size_t count = stride * surface_->height;
    const int width = static_cast<int>(surface_->width), height = static_cast<int>(surface_->height);
    const int pitch = static_cast<int>(surface_->pitch);
    // A window that keeps the frame it shows is compared with, and written into, directly.
    int keptPitch = 0;
    u16* kept = shownWhole_ ? window_->KeptPixels(width, height, keptPitch) : nullptr;
    if (kept && keptPitch % 2 == 0) {
        // The window's own copy takes the place of ours, which is given back.
        if (shown_.capacity() != 0) std::vector<u16>().swap(shown_);
        FindChangedRuns(kept, static_cast<size_t>(keptPitch / 2));
        if (!runs_.empty()) window_->ShowKeptRuns(runs_.data(), runs_.size());
        return;
    }
    if (!shownWhole_ || shown_.size() != count) {
        // The window has no picture of ours yet (a new driver, or after the window was inactive).
        shown_.assign(surface_->pixels, surface_->pixels + count);
        window_->Present(surface_->pixels, width, height, pitch);
        shownWhole_ = true;
        return;
    }
    FindChangedRuns(shown_.data(), stride);
    if (!runs_.empty())
        window_->PresentRuns(surface_->pixels, width, height, pitch, runs_.data(), runs_.size());
}

void GDIDriver::FindChangedRuns(u16* shown, size_t shownStride) {
    const size_t stride = surface_->pitch / 2;
    const int width = static_cast<int>(surface_->width), height = static_cast<int>(surface_->height);
    // Only the areas drawn since the last present may have changed; of each row, only the runs that
    // really differ from what the window shows are handed over, and written into what it shows.
    runs_.clear();
    i32 top = height, bottom = 0;
    for (DisplayRect& a : areas_) {
        a = {std::max(a.left, 0), std::max(a.top, 0), std::min(a.right, width), std::min(a.bottom, height)};
        if (a.right > a.left && a.bottom > a.top)
            top = std::min(top, a.top), bottom = std::max(bottom, a.bottom);
    }
    for (i32 y = top; y < bottom; ++y) {
        // The columns of the areas over this row, joined where they meet.
        columns_.clear();
        for (const DisplayRect& a : areas_)
            if (a.top <= y && y < a.bottom && a.left < a.right) columns_.emplace_back(a.left, a.right);
        std::sort(columns_.begin(), columns_.end());
        const u16* now = surface_->pixels + y * stride;
        u16* was = shown + y * shownStride;
        for (size_t i = 0; i < columns_.size();) {
            const i32 left = columns_[i].first;
            i32 right = columns_[i].second;
            for (++i; i < columns_.size() && columns_[i].first <= right; ++i)
                right = std::max(right, columns_[i].second);
            if (std::memcmp(now + left, was + left, static_cast<size_t>(right - left) * 2) == 0) continue;
            const i32 a = FirstDifference(now, was, left, right), b = EndOfDifference(now, was, left, right);
            std::copy_n(now + a, b - a, was + a);
            runs_.push_back(plat::PixelRun{y, a, b});
        }
    }
}

void GDIDriver::SetDirtyRect(const DisplayRect* rect) {
    if (rect) areas_.assign(1, *rect);
}

void GDIDriver::SetDirtyAreas(const DisplayRect* rects, size_t count) {
    if (rects && count) areas_.assign(rects, rects + count);
}

void GDIDriver::Repaint() {
    if (surface_ && window_ && window_->IsAlive()) window_->RepaintLastFrame();
}
