#include "app/HeadlessSession.h"

#include "app/Game.h"
#include "app/MainFrame.h"
#include "data/ItemType.h"
#include "data/MapSection.h"
#include "display/Video.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/Screen.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"

namespace {

u32 ScreenIdOf(const CGame& game) {
    if (game.currentScreen == nullptr) return 0;
    for (u32 id = 1; id <= 15; ++id)
        if (game.GetScreen(id) == game.currentScreen) return id;
    return 0;
}

// The state of a running game that a test or a replay checks, one "name: value" per line.
std::string GameStateLines(const CGame& game) {
    std::string out;
    auto line = [&out](const char* name, const std::string& value) {
        out += std::string(name) + ": " + value + "\n";
    };
    const CGameScreen* view = game.GetGameScreen();
    const bool inGame = view != nullptr && view->inGame != 0 && view->section != nullptr;
    line("map", inGame && view->section->GetName() != nullptr ? view->section->GetName() : "none");
    line("cell", inGame ? std::to_string(view->playerX) + " " + std::to_string(view->playerY) : "none");
    line("facing", inGame ? std::to_string(((view->facing % 360) + 360) % 360) : "none");
    const CPlayer& player = game.player;
    line("name", player.name.GetText());
    line("hp", std::to_string(player.hp));
    line("level", std::to_string(player.level));
    line("xp", std::to_string(player.xp));
    line("gold", std::to_string(player.gold));
    std::string items;
    for (const auto& item : player.items) {
        if (!items.empty()) items += ",";
        const char* id = item && item->type ? item->type->GetName() : nullptr;
        items += id != nullptr ? id : "?";
        bool worn = false;
        for (const CItemInstance* slot : player.equipment) worn = worn || slot == item.get();
        if (worn) items += "*";
    }
    line("items", items);
    line("clock", inGame ? FormatDayAndTime(game.GameClockMinutes()) : "none");
    return out;
}

// Whether the run that events[first] starts began with the focus: not when its first focus event
// (before the run's close) gives it.
bool RunStartsFocused(const std::vector<CInputLogEvent>& events, size_t first) {
    for (size_t i = first; i < events.size() && events[i].kind != EInputLogKind::Close; ++i)
        if (events[i].kind == EInputLogKind::FocusIn || events[i].kind == EInputLogKind::FocusOut)
            return events[i].kind == EInputLogKind::FocusOut;
    return true;
}

std::string FolderWithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

CHeadlessSession::CHeadlessSession(const std::string& folder, u32 seed)
    : savedProgramFolder_(plat::ProgramFolder()) {
    plat::SetProgramFolder(FolderWithSlash(folder));
    plat::SetUserDataFolder(FolderWithSlash(folder));
    // The game seeds its generator from the calendar time: a fixed one gives every run the same draws.
    clock_.SetTime(seed);
}

CHeadlessSession::~CHeadlessSession() {
    Stop();
    plat::SetProgramFolder(savedProgramFolder_);
    plat::SetUserDataFolder("");
}

bool CHeadlessSession::Start() {
    Stop();
    error_.clear();
    auto window = plat::CreateHeadlessWindow();
    window_ = window.get();
    frame_ = std::make_unique<CMainFrame>(std::move(window));
    SetMainFrame(frame_.get());
    ++runs_;
    runEnded_ = false;
    if (!frame_->CreateMainWindow()) {
        error_ = frame_->Error();
        Stop();
        return false;
    }
    window_->SetFocus(startFocused_);
    startFocused_ = true;
    runStart_ = clock_.TickCount();
    nextTimer_ = kSessionTimerPeriod;
    return true;
}

void CHeadlessSession::Stop() {
    runEnded_ = true;
    if (!frame_) return;
    if (const CGame* game = Game())
        endedState_ = "ended at tick: " + std::to_string(RunTick()) +
                      "\nlast screen: " + std::to_string(ScreenIdOf(*game)) + "\n" + GameStateLines(*game);
    if (plat::ClientImage image; window_ != nullptr && window_->ReadClientImage(image)) {
        endedPixels_ = std::move(image.pixels);
        endedWidth_ = image.width;
        endedHeight_ = image.height;
    }
    frame_.reset();
    SetMainFrame(nullptr);
    window_ = nullptr;
}

bool CHeadlessSession::Running() const { return frame_ != nullptr && !frame_->QuitRequested(); }

CGame* CHeadlessSession::Game() const { return frame_ ? frame_->game.get() : nullptr; }

u32 CHeadlessSession::CurrentScreenId() const { return Game() != nullptr ? ScreenIdOf(*Game()) : 0; }

void CHeadlessSession::AdvanceTo(u32 tick) {
    while (Running() && nextTimer_ <= tick) {
        // Only the last timer before `tick` draws what the event there meets. Only the game view
        // draws a frame whole as it was drawn bit by bit: the pages screen's rolling text draws its
        // lines on the ticks that move it, so other screens draw every frame (they cost little).
        if (frames_ == ESessionFrames::kHashedOnly)
            DrawFrames(nextTimer_ + kSessionTimerPeriod > tick || CurrentScreenId() != kScreenGame);
        clock_.SetTick(runStart_ + nextTimer_);
        frame_->OnTimer(0);
        nextTimer_ += kSessionTimerPeriod;
    }
    // A game that asked to quit ends here, as the message loop ends after the message.
    if (frame_ && frame_->QuitRequested()) Stop();
    if (RunTick() < tick) clock_.SetTick(runStart_ + tick);
}

void CHeadlessSession::Deliver(const CInputLogEvent& event) {
    if (event.kind == EInputLogKind::Close) {
        if (!Running()) {
            Stop();
            return;
        }
        AdvanceTo(event.tick);
        if (frame_) frame_->HandleEvent(plat::Event{plat::EventType::Close});
        Stop();
        return;
    }
    if (runEnded_ && !Start()) return;
    AdvanceTo(event.tick);
    if (!Running()) return;
    plat::Event e;
    switch (event.kind) {
    case EInputLogKind::KeyDown:
    case EInputLogKind::KeyRepeat:
    case EInputLogKind::KeyUp:
        // The game takes a repeat otherwise than a press (a held Escape opens the menu once). Older
        // logs keep the keyboard's auto-repeat of a held key as further key-downs with no key-up
        // between: those are repeats too.
        e.repeat = event.kind == EInputLogKind::KeyRepeat ||
                   (event.kind == EInputLogKind::KeyDown && window_->IsKeyDown(event.key));
        // The game polls held keys on its timer (walking), so the key state follows the log as well.
        window_->SetKeyDown(event.key, event.kind != EInputLogKind::KeyUp);
        e.type = event.kind == EInputLogKind::KeyUp ? plat::EventType::KeyUp : plat::EventType::KeyDown;
        e.key = event.key;
        break;
    case EInputLogKind::PenDown:
    case EInputLogKind::PenDouble:
    case EInputLogKind::PenUp:
        window_->SetKeyDown(plat::vk::LButton, event.kind != EInputLogKind::PenUp);
        e.type =
            event.kind == EInputLogKind::PenUp ? plat::EventType::LButtonUp : plat::EventType::LButtonDown;
        e.secondClick = event.kind == EInputLogKind::PenDouble;
        e.x = event.x;
        e.y = event.y;
        break;
    case EInputLogKind::PenMove:
        e.type = plat::EventType::MouseMove;
        e.x = event.x;
        e.y = event.y;
        e.leftHeld = true;
        break;
    case EInputLogKind::FocusIn:
    case EInputLogKind::FocusOut: window_->SetFocus(event.kind == EInputLogKind::FocusIn); return;
    case EInputLogKind::Close: return;
    }
    frame_->HandleEvent(e);
    if (frame_->QuitRequested()) Stop();
}

std::vector<CFrameHashAt> CHeadlessSession::Play(const std::vector<CInputLogEvent>& events, u32 settleMs,
                                                 ESessionFrames frames) {
    frames_ = frames;
    std::vector<CFrameHashAt> hashes;
    u32 last = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const CInputLogEvent& event = events[i];
        if (runEnded_ && event.kind != EInputLogKind::Close) startFocused_ = RunStartsFocused(events, i);
        Deliver(event);
        last = event.tick;
        if (Running()) hashes.push_back({runs_, RunTick(), FrameHash()});
    }
    if (Running()) {
        AdvanceTo(last + settleMs);
        if (Running()) hashes.push_back({runs_, RunTick(), FrameHash()});
    }
    if (frames_ != ESessionFrames::kAll) {
        frames_ = ESessionFrames::kAll;
        DrawFrames(true);
    }
    return hashes;
}

void CHeadlessSession::DrawFrames(bool on) {
    CGame* game = Game();
    if (game == nullptr || game->video == nullptr || game->video->FramesDrawn() == on) return;
    game->video->SetFramesDrawn(on);
    // The screen drew nothing while frames went undrawn, and draws only what changed since.
    if (on && game->currentScreen != nullptr) game->currentScreen->flags |= kFormRedrawAll;
}

u64 CHeadlessSession::FrameHash() const {
    // Hashed where it lies: a session hashes the frame after every event it replays, and a copy of it
    // each time cost more than the hash.
    if (window_ == nullptr || !window_->IsAlive()) return 0;
    const plat::ClientImage& image = window_->Shown();
    const std::vector<u16>& pixels = image.pixels;
    // Four pixels a step.
    u64 hash = 0xCBF29CE484222325ull;
    auto mix = [&hash](u64 value) {
        hash = (hash ^ value) * 0x100000001B3ull;
        hash ^= hash >> 29;
    };
    mix(static_cast<u64>(static_cast<u32>(image.width)) << 32 | static_cast<u32>(image.height));
    size_t i = 0;
    for (; i + 4 <= pixels.size(); i += 4)
        mix(static_cast<u64>(pixels[i]) | static_cast<u64>(pixels[i + 1]) << 16 |
            static_cast<u64>(pixels[i + 2]) << 32 | static_cast<u64>(pixels[i + 3]) << 48);
    for (; i < pixels.size(); ++i) mix(pixels[i]);
    return hash;
}

bool CHeadlessSession::ReadFrame(std::vector<u16>& pixels, int& width, int& height) const {
    plat::ClientImage image;
    if (window_ == nullptr) {
        if (endedPixels_.empty()) return false;
        pixels = endedPixels_;
        width = endedWidth_;
        height = endedHeight_;
        return true;
    }
    if (!window_->ReadClientImage(image)) return false;
    pixels = std::move(image.pixels);
    width = image.width;
    height = image.height;
    return true;
}

std::string CHeadlessSession::StateText() const {
    std::string out = "runs: " + std::to_string(runs_) + "\n" + "tick: " + std::to_string(RunTick()) + "\n";
    const CGame* game = Game();
    if (game != nullptr)
        return out + "screen: " + std::to_string(ScreenIdOf(*game)) + "\n" + GameStateLines(*game);
    out += "screen: none\n";
    // A run that ended (the player's Exit, a close) says where the player was as it did.
    if (!endedState_.empty()) out += endedState_;
    return out;
}
