/*
 * Keeps the whole headless window in memory. Create and the size setters keep shownImage_ at the
 * client size, the presents copy frames into it, and ReadClientImage and Shown read it back.
 * Events wait in a FIFO queue that the test and Invalidate fill and the base class's pump drains
 * through NextQueuedEvent. Message boxes are recorded and return at once.
 */
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>
#include <cstring>

namespace plat {

std::unique_ptr<HeadlessWindow> CreateHeadlessWindow() { return std::make_unique<HeadlessWindow>(); }

bool HeadlessWindow::Create(const std::string& title, int clientX, int clientY, int clientWidth,
                            int clientHeight) {
    // On refusal or an empty size nothing is changed, so the window's earlier state stays as it
    // was.
    if (refuseCreate_ || clientWidth <= 0 || clientHeight <= 0) return false;
    title_ = title;
    x_ = clientX;
    y_ = clientY;
    width_ = clientWidth;
    height_ = clientHeight;
    alive_ = true;
    ResizeImage();
    return true;
}

// Listeners see the Destroy while the window is still alive; the events still queued are then
// dropped, so the pump finds none.
void HeadlessWindow::Destroy() {
    if (!alive_) return;
    Event event;
    event.type = EventType::Destroy;
    Notify(event);
    alive_ = false;
    queue_.clear();
}

// The position changes even when SetClientSize ignores a non-positive size; nothing is queued
// here.
void HeadlessWindow::MoveResize(int clientX, int clientY, int clientWidth, int clientHeight) {
    x_ = clientX;
    y_ = clientY;
    SetClientSize(clientWidth, clientHeight);
    shown_ = true;
}

void HeadlessWindow::SetClientSize(int clientWidth, int clientHeight) {
    if (clientWidth <= 0 || clientHeight <= 0) return;
    width_ = clientWidth;
    height_ = clientHeight;
    ResizeImage();
}

// Keeps the overlap with the old picture at the top left and fills the rest black: a 4x3 picture
// resized to 2x5 keeps two pixels of each of its three rows, and rows 3 and 4 are zero.
void HeadlessWindow::ResizeImage() {
    ClientImage image;
    image.width = width_;
    image.height = height_;
    image.pixels.assign(static_cast<size_t>(width_) * height_, 0);
    int w = std::min(width_, shownImage_.width);
    for (int y = 0; y < std::min(height_, shownImage_.height); ++y)
        std::copy_n(&shownImage_.pixels[static_cast<size_t>(y) * shownImage_.width], w,
                    &image.pixels[static_cast<size_t>(y) * width_]);
    shownImage_ = std::move(image);
}

// Only whether an icon was given, and its width, are kept.
void HeadlessWindow::SetIcon(const uint32_t* argb, int width, int height) { iconWidth_ = argb ? width : 0; }

namespace {

// One list shared by every headless window, kept after they are destroyed.
std::vector<MessageBoxRecord>& ProcessMessageBoxes() {
    static std::vector<MessageBoxRecord> boxes;
    return boxes;
}

}  // namespace

const std::vector<MessageBoxRecord>& HeadlessWindow::AllMessageBoxes() { return ProcessMessageBoxes(); }

void HeadlessWindow::ShowMessageBox(const std::string& caption, const std::string& text) {
    boxes_.push_back({caption, text});
    ProcessMessageBoxes().push_back({caption, text});
}

// Goes behind the events already waiting.
void HeadlessWindow::Invalidate() {
    Event event;
    event.type = EventType::Expose;
    queue_.push_back(event);
}

void HeadlessWindow::Present(const uint16_t* pixels, int width, int height, int pitchBytes) {
    if (!alive_ || !pixels || width <= 0 || height <= 0 || pitchBytes < width * 2) return;
    ++presents_;
    // What lies outside either the frame or the client area is not copied; client pixels beyond
    // the frame keep what they showed.
    int w = std::min(width, width_);
    int h = std::min(height, height_);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels);
    for (int y = 0; y < h; ++y)
        std::memcpy(&shownImage_.pixels[static_cast<size_t>(y) * width_],
                    bytes + static_cast<size_t>(y) * pitchBytes, static_cast<size_t>(w) * 2);
    if (presentWatch_) presentWatch_();
}

void HeadlessWindow::PresentPart(const uint16_t* pixels, int width, int height, int pitchBytes, int x, int y,
                                 int partWidth, int partHeight) {
    if (!alive_ || !pixels || width <= 0 || height <= 0 || pitchBytes < width * 2) return;
    ++presents_;
    // Kept as asked, before clipping. The copy is cut to the buffer and the client area: x=-5 and
    // partWidth=20, with a 640-wide buffer and a 320-wide client area, gives columns [0, 15).
    lastPart_ = {x, y, partWidth, partHeight};
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min({x + partWidth, width, width_}), y1 = std::min({y + partHeight, height, height_});
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels);
    for (int row = y0; row < y1; ++row)
        std::memcpy(&shownImage_.pixels[static_cast<size_t>(row) * width_ + x0],
                    bytes + static_cast<size_t>(row) * pitchBytes + static_cast<size_t>(x0) * 2,
                    static_cast<size_t>(std::max(x1 - x0, 0)) * 2);
    if (presentWatch_) presentWatch_();
}

bool HeadlessWindow::ReadClientImage(ClientImage& out) {
    // A dead window reads nothing, though its last picture is kept.
    if (!alive_) return false;
    out = shownImage_;
    return true;
}

void HeadlessWindow::PushKeyDown(uint32_t key) {
    Event event;
    event.type = EventType::KeyDown;
    event.key = key;
    queue_.push_back(event);
}

void HeadlessWindow::PushMouse(EventType type, int x, int y, bool leftHeld, bool secondClick) {
    Event event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.leftHeld = leftHeld;
    event.secondClick = secondClick;
    queue_.push_back(event);
}

// Independent of the queue: a pushed KeyDown does not make IsKeyDown true.
void HeadlessWindow::SetKeyDown(uint32_t key, bool down) {
    if (down)
        keys_.insert(key);
    else
        keys_.erase(key);
}

bool HeadlessWindow::NextQueuedEvent(Event& event) {
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    // The focus follows these events when they are delivered, not when they are pushed.
    if (event.type == EventType::Activate) focus_ = true;
    if (event.type == EventType::Deactivate) focus_ = false;
    return true;
}

}  // namespace plat
