#include "platform/Window.h"

#include "platform/Clock.h"
#include "platform/EndSignals.h"

#include <algorithm>

namespace plat {

void Window::PresentRuns(const uint16_t* pixels, int width, int height, int pitchBytes, const PixelRun* runs,
                         size_t count) {
    if (count == 0) return;
    int x0 = runs[0].x0, x1 = runs[0].x1;
    for (size_t i = 1; i < count; ++i) x0 = std::min(x0, runs[i].x0), x1 = std::max(x1, runs[i].x1);
    PresentPart(pixels, width, height, pitchBytes, x0, runs[0].y, x1 - x0, runs[count - 1].y + 1 - runs[0].y);
}

void Window::StartTimer(uint32_t periodMs) {
    timerPeriod_ = periodMs;
    timerLast_ = TickCount();
}

void Window::StopTimer() { timerPeriod_ = 0; }

bool Window::TimerDue(uint32_t now, uint32_t* waitMs) {
    if (timerPeriod_ == 0) {
        if (waitMs) *waitMs = 100;
        return false;
    }
    uint32_t elapsed = now - timerLast_;  // unsigned: survives the tick count's wrap
    if (elapsed >= timerPeriod_) return true;
    if (waitMs) *waitMs = timerPeriod_ - elapsed;
    return false;
}

bool Window::PollEvent(Event& event) {
    if (!IsAlive()) return false;
    // The system's request to end comes before anything else, once.
    if (!endReported_ && EndSignal() != 0) {
        endReported_ = true;
        event = Event{};
        event.type = EventType::Quit;
        Notify(event);
        return true;
    }
    uint32_t now = TickCount();
    // The timer waits for the queue to empty, except when it is overdue by a whole period: a steady
    // stream of input (a drag) must not stop the game's ticks.
    bool overdue = timerPeriod_ != 0 && now - timerLast_ >= 2 * timerPeriod_;
    if (overdue || !NextQueuedEvent(event)) {
        if (!TimerDue(now, nullptr)) return false;
        // The next period counts from the delivery, so a late tick leaves no backlog behind it.
        timerLast_ = now;
        event = Event{};
        event.type = EventType::Timer;
    }
    Notify(event);
    return true;
}

bool Window::WaitEvent(Event& event) {
    for (;;) {
        if (!IsAlive()) return false;
        if (PollEvent(event)) return true;
        if (!CanWait()) return false;
        uint32_t waitMs = 0;
        if (!TimerDue(TickCount(), &waitMs)) WaitForQueuedEvent(waitMs);
    }
}

namespace {

// The pieces of a word, none longer than `columns`: each cut after its last '/' when it has one.
std::vector<std::string> WordPieces(const std::string& word, size_t columns) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (word.size() - start > columns) {
        const size_t slash = word.rfind('/', start + columns - 1);
        const size_t end = slash != std::string::npos && slash > start ? slash + 1 : start + columns;
        pieces.push_back(word.substr(start, end - start));
        start = end;
    }
    pieces.push_back(word.substr(start));
    return pieces;
}

}  // namespace

std::string WrapBoxText(const std::string& text, size_t columns) {
    if (columns == 0) return text;
    std::string out;
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string line;
        for (size_t wordStart = lineStart; wordStart < lineEnd;) {
            size_t wordEnd = text.find(' ', wordStart);
            if (wordEnd == std::string::npos || wordEnd > lineEnd) wordEnd = lineEnd;
            if (wordEnd > wordStart) {
                const std::vector<std::string> pieces =
                    WordPieces(text.substr(wordStart, wordEnd - wordStart), columns);
                for (size_t i = 0; i < pieces.size(); ++i) {
                    // The pieces of a cut word continue one another on lines of their own.
                    if (i == 0 && !line.empty() && line.size() + 1 + pieces[i].size() <= columns) {
                        line += ' ' + pieces[i];
                        continue;
                    }
                    if (!line.empty()) out += line + '\n';
                    line = pieces[i];
                }
            }
            wordStart = wordEnd + 1;
        }
        out += line;
        if (lineEnd == text.size()) break;
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}

void Window::AddListener(WindowListener* listener) {
    if (listener && !HasListener(listener)) listeners_.push_back(listener);
}

void Window::RemoveListener(WindowListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool Window::HasListener(const WindowListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void Window::Notify(const Event& event) {
    // A copy, because a listener may remove itself (the display unhooks on Destroy).
    std::vector<WindowListener*> current = listeners_;
    for (WindowListener* listener : current) {
        if (HasListener(listener)) listener->OnWindowEvent(*this, event);
    }
}

}  // namespace plat
