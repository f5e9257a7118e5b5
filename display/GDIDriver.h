// The device driver of the display layer: a persistent RGB565 surface that each present hands to the
// platform window, shown 1:1 in its client area. The name is kept from the desktop system it was first
// written for; here it draws through the platform window (SDL, or the headless window of the tests).
#pragma once

#include "display/Display.h"
#include "platform/Window.h"

#include <utility>
#include <vector>

class GDIDriver final : public VideoDriver {
public:
    ~GDIDriver() override;
    // The device: 240 x 320 at 16 bits; the orientation stays as it was.
    static bool Detect(DriverDesc* desc);

    bool Initialize(plat::Window* window, const DisplayParams* wanted, const DriverDesc* device) override;
    Surface* Lock() override { return surface_.get(); }
    void Present(u32 flags) override;
    void SetDirtyRect(const DisplayRect* rect) override;
    void SetDirtyAreas(const DisplayRect* rects, size_t count) override;
    void BeforeCopy() override {}
    // An uncovered window shows the last presented frame again, also while the display is suspended.
    void Repaint() override;
    // A window that was inactive gets the next frame whether or not it changed.
    void Resume() override {
        shown_.clear();
        shownWhole_ = false;
    }

private:
    // The runs of the areas drawn that differ from `shown` (rows `shownStride` pixels apart), which
    // takes them.
    void FindChangedRuns(u16* shown, size_t shownStride);

    plat::Window* window_ = nullptr;
    std::unique_ptr<Surface> surface_;
    // Whether the window was given a whole frame since it had none of ours.
    bool shownWhole_ = false;
    // The pixels last handed to the window, where it keeps none a present may write into: of the
    // dirty rectangle only what differs from them is handed over, so an idle screen that draws
    // nothing, or the same picture again, costs no upload and no present.
    std::vector<u16> shown_;
    // What the next present compares: the dirty rectangle, or the areas drawn inside it.
    std::vector<DisplayRect> areas_;
    // The runs of the present being made and the columns of a row, kept to spare allocations.
    std::vector<plat::PixelRun> runs_;
    std::vector<std::pair<i32, i32>> columns_;
};
