#include "app/MainFrame.h"

#include <cstdio>
#include <vector>

#include "app/Game.h"
#include "core/Str.h"
#include "display/SystemText.h"
#include "display/Video.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/Window.h"
#include "world/GameScreen.h"

namespace {

CMainFrame* g_mainFrame = nullptr;

struct ScreenMode {
    u32 mode;
    u32 width;
    u32 height;
    const char* title;
};

constexpr ScreenMode kScreenModes[] = {
    {2, 320, 320, "Vantrel - 320x320 Palm Hi"},
    {3, 320, 480, "Vantrel - 320x480 Palm Hi Portrait"},
    {4, 480, 320, "Vantrel - 480x320 Palm Hi LandScape"},
    {5, 240, 240, "Vantrel - 240x240 Palm 240"},
    {6, 320, 240, "Vantrel - 320x240 PPC Landscape"},
    {7, 240, 320, "Vantrel - 240x320 PPC Portrait"},
    {8, 240, 240, "Vantrel - 240x240 PPC 240"},
    {9, 640, 480, "Vantrel - 640x480 PPC Hi Landscape"},
    {10, 480, 640, "Vantrel - 480x640 PPC Hi Portrait"},
    {11, 480, 480, "Vantrel - 480x480 PPC 480"},
    {14, 800, 480, "Vantrel - 800x480 PPC HPC"},
    // The title says 800x600 although the client area is 800 x 584.
    {15, 800, 584, "Vantrel - 800x600 PPC HPC"},
    {16, 640, 240, "Vantrel - 640x240 PPC HPC"},
};

constexpr u32 kStartupMode = 15;
constexpr i32 kWindowLeft = 50;
constexpr i32 kWindowTop = 50;
constexpr u32 kTimerPeriod = 30;

constexpr u32 kConfiguredCommands[9] = {
    kCommandForward,   kCommandBack,   kCommandTurnLeft,   kCommandTurnRight,   kCommandUse,
    kCommandSpellBook, kCommandAttack, kCommandStrafeLeft, kCommandStrafeRight,
};

struct FixedKey {
    u32 key;
    u32 command;
    u32 withCtrl;
};

constexpr FixedKey kFixedKeys[] = {
    {13, kCommandUse, kCommandUse},
    {32, kCommandUse, kCommandUse},
    {27, kCommandCancel, kCommandCancel},
    {38, kCommandForward, kCommandForward},
    {87, kCommandForward, kCommandForward},
    {40, kCommandBack, kCommandBack},
    {83, kCommandBack, kCommandBack},
    {37, kCommandTurnLeft, kCommandStrafeLeft},
    {81, kCommandTurnLeft, kCommandTurnLeft},
    {39, kCommandTurnRight, kCommandStrafeRight},
    {69, kCommandTurnRight, kCommandTurnRight},
    {65, kCommandStrafeLeft, kCommandStrafeLeft},
    {68, kCommandStrafeRight, kCommandStrafeRight},
    {73, kCommandInventory, kCommandInventory},
};

bool IsWideLayout(u32 mode) { return mode == 14 || mode == 15 || mode == 16; }

// A text for the game's message box, which breaks lines only at blanks: its line breaks become the
// box's (CR), and a long word (a folder's path) is broken after a '/' so that it stays inside the box.
std::string BoxText(const std::string& text) {
    constexpr size_t kLongestRun = 24;
    std::string out;
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == ' ') {
            out += c == '\n' ? '\r' : ' ';
            run = 0;
            continue;
        }
        out += c;
        ++run;
        // Break after this '/' when the run up to the next '/' would pass the longest run.
        if (c == '/' && run > 1) {
            const size_t next = text.find_first_of("/ \n", i + 1);
            const size_t ahead = (next == std::string::npos ? text.size() : next) - i;
            if (run + ahead > kLongestRun) {
                out += '\r';
                run = 0;
            }
        }
    }
    return out;
}

bool IsAnsweringCommand(u32 command) {
    return command == kCommandUse || command == kCommandAttack || command == kCommandCancel ||
           command == kCommandSpellBook;
}

// The letters of the fixed table that the settings' key rows offer too.
bool IsMovementLetter(u32 key) {
    return key == 'W' || key == 'S' || key == 'Q' || key == 'E' || key == 'A' || key == 'D';
}

// The settings screen offers Shift and Ctrl as the left-hand keys (160 and 162, the codes the keys
// are stored under); the platform reports either Shift as 16 and either Ctrl as 17.
u32 ReportedKeyCode(u32 code) {
    if (code == 160 || code == 161) return plat::vk::Shift;
    if (code == 162 || code == 163) return plat::vk::Control;
    return code;
}

// "Key1" .. "Key9" of the settings.
const u32* ConfiguredKeys(const CGame& game) { return game.settings.Key; }

// The keys the menus, boxes and dialogs give a meaning of their own: Enter, Space, Escape and the
// arrows; Shift and Ctrl, which only shape letters there, and Tab mean nothing. A row that took Tab
// must not make it answer a box or take off what is worn.
bool IsMenuKey(u32 key) {
    return key == 13 || key == 32 || key == 27 || (key >= 37 && key <= 40) || key == plat::vk::Shift ||
           key == plat::vk::Control || key == plat::vk::Tab;
}

// Whether the player walks and fights in the game view now: no other screen, dialog or box over it.
bool InPlay(const CGame& game) {
    const CGameScreen* view = game.GetGameScreen();
    return view != nullptr && game.currentScreen == view && view->modalChild == nullptr &&
           (view->screenMode == CGameScreen::kModeNormal || view->screenMode == CGameScreen::kModeTransition);
}

// The key rows belong to play. Outside it the menu keys keep the meaning they have with the first-run
// rows, whatever row took them since, or a player who casts with Enter could no longer confirm a menu
// with it, nor close the book with it, and one who uses with Shift would answer a box with a capital.
const u32* KeysFor(const CGame& game, u32 key) {
    return IsMenuKey(key) && !InPlay(game) ? kFirstRunKeys : ConfiguredKeys(game);
}

// A small shield-and-sword icon drawn in code, so that the window has one without a resource file.
std::vector<uint32_t> MakeIcon(int size) {
    std::vector<uint32_t> argb(static_cast<size_t>(size) * size, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int dx = x - size / 2;
            bool shield = y >= 3 && y < size - 2 &&
                          (y < size / 2 ? (dx >= -11 && dx <= 10) : (dx * dx * 4 <= (size - 2 - y) * 24));
            if (!shield) continue;
            bool rim =
                y == 3 || dx == -11 || dx == 10 || (y >= size / 2 && dx * dx * 4 > (size - 4 - y) * 24);
            bool blade = (dx == 0 || dx == -1) && y >= 6 && y < size - 6;
            bool guard = y == 11 && dx >= -5 && dx <= 4;
            uint32_t colour = rim ? 0xFFD8B04Cu : (blade || guard) ? 0xFFE8E8F0u : 0xFF6E2A1Cu;
            argb[static_cast<size_t>(y) * size + x] = colour;
        }
    }
    return argb;
}

}  // namespace

bool GetScreenModeInfo(u32 mode, const char** title, u32* width, u32* height) {
    for (const ScreenMode& m : kScreenModes) {
        if (m.mode != mode) continue;
        if (title) *title = m.title;
        if (width) *width = m.width;
        if (height) *height = m.height;
        return true;
    }
    return false;
}

u32 ConfiguredKeyCommand(int index) { return index >= 0 && index < 9 ? kConfiguredCommands[index] : 0; }

u32 KeyDownCommand(u32 key, bool ctrl, u32 layoutMode, const u32* configured) {
    if (IsWideLayout(layoutMode) && configured) {
        u8 low = static_cast<u8>(key);
        const bool capital = low >= 'A' && low <= 'Z';
        if (capital) low = static_cast<u8>(low - 'A' + 'a');
        u32 folded = static_cast<u32>(static_cast<i32>(static_cast<i8>(low)));
        for (int i = 0; i < 9; ++i) {
            const u32 stored = configured[i];
            if (stored == 0) continue;
            // A row stores a letter in lower case, and the keyboard reports the letter as its
            // capital: the lower-case codes themselves are the number pad's and F1..F11, which must
            // not walk or cast as the letter's row does.
            const bool matches = stored >= 'a' && stored <= 'z'
                                     ? capital && stored == folded
                                     : stored == key || stored == folded || ReportedKeyCode(stored) == key;
            if (matches) return kConfiguredCommands[i];
        }
        // Here the letters of movement belong to the player's keys: one taken off its command, or
        // set to "none", must not go on doing it. The arrows, Enter, Space and Escape keep their
        // fixed meaning, as the menus need them.
        if (IsMovementLetter(key)) return 0;
    }
    for (const FixedKey& k : kFixedKeys)
        if (k.key == key) return ctrl ? k.withCtrl : k.command;
    return 0;
}

char TypedChar(u32 key, bool shift, bool ctrl) {
    if (ctrl) return 0;
    if (key >= 'A' && key <= 'Z') return static_cast<char>(shift ? key : key - 'A' + 'a');
    if (key >= '0' && key <= '9') return shift ? 0 : static_cast<char>(key);
    if (key >= plat::vk::Numpad0 && key <= plat::vk::Numpad0 + 9)
        return static_cast<char>('0' + key - plat::vk::Numpad0);
    if (key == plat::vk::Space) return ' ';
    if (key == plat::vk::Back) return '\b';
    return 0;
}

u32 HeldKeyCode(u32 configured) {
    u32 low = configured & 0xFF;
    if (low >= 'a' && low <= 'z') low = low - 'a' + 'A';
    return ReportedKeyCode(low);
}

CMainFrame* GetMainFrame() { return g_mainFrame; }
void SetMainFrame(CMainFrame* frame) { g_mainFrame = frame; }

CMainFrame::CMainFrame(std::unique_ptr<plat::Window> window) : window_(std::move(window)) {}

CMainFrame::~CMainFrame() {
    game.reset();
    if (g_mainFrame == this) g_mainFrame = nullptr;
    if (window_ && window_->IsAlive()) window_->Destroy();
}

bool CMainFrame::Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    return false;
}

bool CMainFrame::CreateMainWindow() {
    const char* title = "";
    u32 width = 0, height = 0;
    GetScreenModeInfo(kStartupMode, &title, &width, &height);
    clientWidth = width;
    clientHeight = height;
    if (!window_) return Fail("Cannot create the game window");
    if (!window_->Create(title, kWindowLeft, kWindowTop, static_cast<int>(width), static_cast<int>(height))) {
        const std::string reason = window_->CreateError();
        return Fail(reason.empty() ? std::string("Cannot create the game window") : reason);
    }

    if (plat::OpenFileForReading("_topmost.txt")) window_->SetTopmost(true);
    window_->Show();
    std::vector<uint32_t> icon = MakeIcon(32);
    window_->SetIcon(icon.data(), 32, 32);

    game = std::make_unique<CGame>();
    game->frame = this;
    if (!game->Initialize()) return Fail(game->StartupError());

    window_->StartTimer(kTimerPeriod);
    lastMouseTime = 0;
    window_->Invalidate();
    return true;
}

void CMainFrame::ChangeScreenMode(u32 mode) {
    const char* title = nullptr;
    u32 width = 0, height = 0;
    // A mode without an entry changes nothing: the game only ever switches to modes of the table.
    if (!GetScreenModeInfo(mode, &title, &width, &height)) return;
    plat::SettingsStore& store = plat::CurrentSettings();
    store.WriteDword(kFrameSettingsKey, "StartView", mode);
    store.Save();
    clientWidth = width;
    clientHeight = height;
    if (!window_) return;
    window_->MoveResize(kWindowLeft, kWindowTop, static_cast<int>(width), static_cast<int>(height));
    window_->SetTitle(title);
    window_->Show();
}

void CMainFrame::CloseWindow() {
    std::string message;
    // The close after a refused one ends the game whatever its save does, as the refusal's box says;
    // a save that fails again is told as the system's end tells it.
    if (closeRefused_) {
        EndUnasked();
        return;
    }
    if (game && !game->SaveBeforeClose(message)) {
        closeRefused_ = true;
        message +=
            "\n\nChoose Exit or close the window again to try once more; the game then ends either way.";
        std::fprintf(stderr, "Vantrel: %s\n", message.c_str());
        // In the game view the game's own message box says it (the system's box may not be able to
        // show itself); on the other screens the system's box does.
        CGameScreen* view = game->GetGameScreen();
        if (view && game->currentScreen == view) {
            view->PostMessageEvent(BoxText(FontTextFromSystem(message)).c_str(), 1, nullptr);
        } else if (window_) {
            window_->ShowMessageBox("Vantrel", message);
        }
        return;
    }
    RequestQuit();
}

void CMainFrame::EndUnasked() {
    std::string message;
    if (game && !game->SaveBeforeClose(message)) {
        std::fprintf(stderr, "Vantrel: %s The game ends without it.\n", message.c_str());
        exitStatus_ = 1;
    }
    RequestQuit();
}

void QuitGame() {
    if (g_mainFrame) g_mainFrame->CloseWindow();
}

void ChangeScreenMode(u32 mode) {
    if (g_mainFrame) g_mainFrame->ChangeScreenMode(mode);
}

bool CMainFrame::LockDisplay() {
    return game != nullptr && game->video != nullptr && game->video->SyncBackBuffer() != 0;
}

void CMainFrame::PresentFrame() {
    if (game && game->video) game->video->Present();
}

// The one body of the three mouse handlers: the position is kept for the timer's pen repeat, a
// press or release (not a move) sets the button state, and the pen event goes to the game.
void CMainFrame::MouseMessage(i32 x, i32 y, u32 down, u32 moving) {
    lastMouseX = x;
    lastMouseY = y;
    if (!moving) buttonDown = down;
    if (game == nullptr) return;
    lastMouseTime = plat::TickCount();
    if (!LockDisplay()) {
        if (!down && !moving) {
            penX_ = x;
            penY_ = y;
            releaseWhileAway_ = true;
        }
        return;
    }
    penX_ = x;
    penY_ = y;
    game->PenEvent(RoundPenCoordinate(x), RoundPenCoordinate(y), down, moving);
    if (!moving) pressOpen_ = down != 0;
    PresentFrame();
}

void CMainFrame::OnMouseMove(bool leftHeld, i32 x, i32 y) {
    if (leftHeld && !pressDropped_) {
        MouseMessage(x, y, 1, 1);
        return;
    }
    // A move without the button is no pen event; only the position is kept.
    lastMouseX = x;
    lastMouseY = y;
}

// The second press of a double click whose first press opened or closed a dialog or a screen would
// act on what the first one brought up (a choice in the list of the dialog a button opened): it is
// dropped, with its drags and its release, as a key held through a box does nothing more.
void CMainFrame::OnLButtonDown(i32 x, i32 y, bool secondClick) {
    // A tap while Ctrl is held makes Ctrl part of the tap, as a key pressed with it does: the row on
    // Ctrl does not act again on its release (a tap that opened the door would then close it).
    ctrlRowCommand_ = 0;
    pressDropped_ = secondClick && game != nullptr && game->keyTargetSerial != firstClickSerial_;
    if (pressDropped_) {
        lastMouseX = x;
        lastMouseY = y;
        return;
    }
    if (game != nullptr && !secondClick) firstClickSerial_ = game->keyTargetSerial;
    const CGameScreen* view = game != nullptr ? game->GetGameScreen() : nullptr;
    pressBeganInView_ = view != nullptr && game->currentScreen == view && view->viewWidget.Contains(x, y);
    if (game != nullptr) pressSerial_ = game->keyTargetSerial;
    MouseMessage(x, y, 1, 0);
}

void CMainFrame::OnLButtonUp(i32 x, i32 y) {
    if (pressDropped_) {
        pressDropped_ = false;
        lastMouseX = x;
        lastMouseY = y;
        return;
    }
    MouseMessage(x, y, 0, 0);
}

void CMainFrame::OnTimer(u32 id) {
    if (game == nullptr || !window_ || !window_->HasFocus()) {
        // The release of a press may come while the display is put by and never reach the view:
        // the view forgets the press, so that the next one uses what is in front again.
        if (game != nullptr)
            if (CGameScreen* view = game->GetGameScreen()) view->ForgetPressInView();
        buttonDown = 0;
        pressOpenAtFocusLoss_ = pressOpenAtFocusLoss_ || pressOpen_;
        return;
    }
    u32 now = plat::TickCount();
    if (id != 0) return;
    if (!LockDisplay()) return;
    // A button held down as the focus went would stay drawn pressed, and a drag would hang on: the
    // game gets the release where the button let go, as it would have with the focus (not where the
    // pointer has wandered since); one the window never reported was let go outside it.
    if (pressOpenAtFocusLoss_) {
        pressOpenAtFocusLoss_ = false;
        if (pressOpen_ && !window_->IsKeyDown(plat::vk::LButton)) {
            pressOpen_ = false;
            constexpr i32 kOutside = -64;
            const i32 x = releaseWhileAway_ ? RoundPenCoordinate(penX_) : kOutside;
            const i32 y = releaseWhileAway_ ? RoundPenCoordinate(penY_) : kOutside;
            game->PenEvent(x, y, 0, 0);
        }
    }
    releaseWhileAway_ = false;

    CGameScreen* view = game->GetGameScreen();
    if (view != nullptr && game->currentScreen == view && view->IsBusy() == 0) {
        const u32* keys = ConfiguredKeys(*game);
        // Commands kept while the view was busy were given before the held key's next repeat: the
        // tick runs them first, and the held key goes on when they are done.
        // A held step that only bumped against what blocks it lets the rows after it go first at the
        // next poll: the strike key held with the forward key into a creature strikes on.
        const int first = heldPollStart_;
        heldPollStart_ = 0;
        for (int n = 0; n < 9 && !view->HoldsKeptCommands(); ++n) {
            const int i = (first + n) % 9;
            // Moves and blows go on while their key is held; using and the book act on the press
            // alone (sent again, the use key would swing a door to and fro).
            const u32 command = kConfiguredCommands[i];
            if (keys[i] == 0 || command == kCommandUse || command == kCommandSpellBook) continue;
            const u32 code = HeldKeyCode(keys[i]);
            if (!window_->IsKeyDown(code) || !StillPressedFor(code, true)) continue;
            game->SendCommand(command);
            // A held key whose command set nothing going (a step into a wall) must not stop the
            // world's time, nor the other keys held with it: the poll goes on to them, and without
            // one the tick runs.
            if (game->currentScreen == view && view->IsBusy() == 0) continue;
            if (game->currentScreen == view && view->bump) heldPollStart_ = (i + 1) % 9;
            PresentFrame();
            return;
        }
        const CWidget& area = view->viewWidget;
        bool inside = lastMouseX >= area.x && lastMouseX < area.x + area.w && lastMouseY >= area.y &&
                      lastMouseY < area.y + area.h;
        if (buttonDown && inside) {
            if (!window_->IsKeyDown(plat::vk::LButton)) {
                buttonDown = 0;
                game->PenEvent(lastMouseX, lastMouseY, 0, 0);
                game->Tick();
                PresentFrame();
                return;
            }
            // A press held in the view repeats there; one begun on a button beside it and dragged in,
            // or one that opened a screen or a box since closed, does not use what stands in front.
            if (pressBeganInView_ && pressSerial_ == game->keyTargetSerial && now - lastMouseTime > 30)
                game->PenEvent(lastMouseX, lastMouseY, 1, 0);
        }
    }
    game->Tick();
    PresentFrame();
}

bool CMainFrame::StillPressedFor(u32 key, bool forView) const {
    if (key >= presses_.size() || game == nullptr) return false;
    const KeyPress& press = presses_[key];
    return press.seen && press.serial == game->keyTargetSerial && (press.forView || !forView);
}

void CMainFrame::OnKeyDown(u32 key, bool repeat) {
    bool ctrl = window_ && window_->IsKeyDown(plat::vk::Control);
    if (game == nullptr || !LockDisplay()) return;
    if (repeat && !StillPressedFor(key, false)) {
        PresentFrame();
        return;
    }
    if (!repeat && key < presses_.size()) {
        const CGameScreen* view = game->GetGameScreen();
        const bool forView = view != nullptr && game->currentScreen == view && view->modalChild == nullptr;
        presses_[key] = KeyPress{game->keyTargetSerial, true, forView};
    }
    // A text being typed (the character's name) takes letters, digits, space and backspace before
    // they can become commands.
    const bool shift = window_ && window_->IsKeyDown(plat::vk::Shift);
    if (const char c = TypedChar(key, shift, ctrl); c != 0 && game->TypeChar(c)) {
        PresentFrame();
        return;
    }
    u32 command = KeyDownCommand(key, ctrl, game->layoutMode, KeysFor(*game, key));
    // Of a held key that answers (confirm, strike, cancel, the book, whose key also casts) only the
    // press counts: a message that comes up while the strike key is held (a kill's experience)
    // stays until the key is pressed afresh. Held moves and blows go on through the timer's poll.
    if (repeat && IsAnsweringCommand(command)) command = 0;
    // In play a held step or turn goes on through the timer's poll once the view is free, which
    // gives the other keys held with it their turn; its repeats are no new presses. While the view is
    // busy the view would keep them as further steps and turns, and while it is free the forward
    // key's repeats, sent between the polls, bumped into a creature again and again, and a strike
    // key held with it never had its turn. Elsewhere (the open book, a list) each repeat acts as a
    // press does.
    if (repeat && CCommandQueue::KindOf(command) == CCommandQueue::kMove && InPlay(*game)) command = 0;
    // Ctrl is also the key that turns Left and Right into side steps: a row on Ctrl that acts once
    // per press (use, the book) waits for Ctrl's release, and a key pressed while Ctrl is held makes
    // Ctrl part of that key's press. Acting at the key-down, the book opened before the arrow came
    // and took the arrow for its pages, and the use key swung the door in front.
    if (ctrl && !repeat && key != plat::vk::Control) ctrlRowCommand_ = 0;
    if (!repeat && key == plat::vk::Control && InPlay(*game) &&
        (command == kCommandUse || command == kCommandSpellBook)) {
        ctrlRowCommand_ = command;
        ctrlRowPlace_ = game->GetGameScreen()->placeSerial;
        command = 0;
    }
    if (command != 0) game->SendCommand(command);
    PresentFrame();
}

void CMainFrame::OnKeyUp(u32 key) {
    if (key != plat::vk::Control || ctrlRowCommand_ == 0) return;
    const u32 command = ctrlRowCommand_;
    ctrlRowCommand_ = 0;
    if (game == nullptr || !LockDisplay()) return;
    // A box, a screen or the book that came up while Ctrl was held takes the keys now, and a map or a
    // place the player was put in since is not the one before him at the press: the press was for a
    // view it no longer reaches. A release without the focus is the system's, not the player's.
    if (InPlay(*game) && StillPressedFor(key, true) && window_->HasFocus() &&
        game->GetGameScreen()->placeSerial == ctrlRowPlace_)
        game->SendCommand(command);
    PresentFrame();
}

void CMainFrame::HandleEvent(const plat::Event& event) {
    switch (event.type) {
    case plat::EventType::KeyDown: OnKeyDown(event.key, event.repeat); break;
    case plat::EventType::KeyUp: OnKeyUp(event.key); break;
    case plat::EventType::MouseMove: OnMouseMove(event.leftHeld, event.x, event.y); break;
    case plat::EventType::LButtonDown: OnLButtonDown(event.x, event.y, event.secondClick); break;
    case plat::EventType::LButtonUp: OnLButtonUp(event.x, event.y); break;
    case plat::EventType::Timer: OnTimer(0); break;
    case plat::EventType::Expose: OnPaint(); break;
    case plat::EventType::Close: CloseWindow(); break;
    // The system ends the game (a signal, the session's end): nobody is there to be asked.
    case plat::EventType::Quit: EndUnasked(); break;
    // The game still holds all of itself in memory, and its automatic save needs no display.
    case plat::EventType::DisplayLost:
        std::fprintf(stderr, "Vantrel: the game's display went away: the game ends.\n");
        exitStatus_ = 1;
        EndUnasked();
        break;
    default: break;
    }
}

void CMainFrame::Run() {
    plat::Event event;
    while (!quit_ && window_ && window_->WaitEvent(event)) HandleEvent(event);
}

void ShowFatalError(const char* format, u32 a, u32 b) {
    static char text[1000];
    FormatString(text, sizeof text, format, a, b);
    std::fprintf(stderr, "%s\n", text);
    if (g_mainFrame && g_mainFrame->GetWindow()) g_mainFrame->GetWindow()->ShowMessageBox("Vantrel", text);
}
