/*
 * Drives a whole game frame for tests. Start builds the frame over a headless window and makes it
 * the main frame, the other Start variants add a database copy, the world and a new game on top,
 * and Stop undoes the registration. The input helpers hand keys, taps and timer ticks straight to
 * the frame, and Capture presents the back buffer and copies the window's shown pixels. Most
 * helpers do nothing or return false without a frame or game, but Command and TickUntilScreen
 * expect a started game.
 */
#include "tests/support/FrameRig.h"

#include "display/FontSet.h"
#include "display/Video.h"
#include "platform/Window.h"
#include "ui/Layout.h"
#include "ui/Screen.h"
#include "ui/ScreenIds.h"

namespace testing_support {

FrameRig::~FrameRig() { Stop(); }

bool FrameRig::Start() {
    auto w = plat::CreateHeadlessWindow();
    // The raw pointer is taken before the move, because once the frame's constructor takes it, w
    // is empty.
    window = w.get();
    frame = std::make_unique<CMainFrame>(std::move(w));
    // Registered before CreateMainWindow, so the start-up already finds this frame as the main
    // frame.
    SetMainFrame(frame.get());
    if (!frame->CreateMainWindow()) return false;
    window->SetFocus(true);
    return true;
}

bool FrameRig::StartOnBuiltDatabase() {
    if (!env.CopyBuiltDatabase()) return false;
    if (Start()) return true;
    ADD_FAILURE() << frame->Error();
    return false;
}

bool EnterWorld(CMainFrame& frame) {
    if (!frame.game) return false;
    // Escape, which gets past the splash.
    frame.OnKeyDown(27);
    frame.game->ResetWorld();
    return frame.game->OpenGameDatabases(nullptr) != 0;
}

bool EnterNewGameInView(CMainFrame& frame) {
    if (!EnterWorld(frame) || !frame.game->NewGame(nullptr)) return false;
    CGame& game = *frame.game;
    CScreen* current = game.currentScreen;
    if (current == nullptr) return false;
    // The current screen's entry fields are set before the switch, as character creation sets
    // them.
    current->entryA = 1;
    current->entryB = current->entryC = current->entryD = 0;
    current->keepOnStack = 0;
    game.SwitchScreen(kScreenGame);
    return game.currentScreen != nullptr && game.currentScreen == game.GetScreen(kScreenGame);
}

bool FrameRig::StartWithWorld() { return StartOnBuiltDatabase() && EnterWorld(*frame); }

bool FrameRig::StartNewGameInView() { return StartOnBuiltDatabase() && EnterNewGameInView(*frame); }

bool FrameRig::UseLayoutMode(u32 mode) {
    CGame* game = Game();
    if (game == nullptr) return false;
    game->layoutMode = mode;
    // Every picture slot is cleared so that the load below fills the new mode's set; on failure,
    // missing holds the index that was not found.
    for (int i = 0; i < kInterfacePictureCount; ++i) game->SetInterfacePicture(i, nullptr);
    u16 missing = 0;
    if (!game->LoadInterfacePictures(&missing)) {
        ADD_FAILURE() << "interface picture " << missing << " missing in mode " << mode;
        return false;
    }
    return game->fonts->LoadFonts(*game, game->video->GetRenderer());
}

void FrameRig::Stop() {
    if (!frame) return;
    // The frame is destroyed while it is still the main frame; only then is it unregistered, and
    // the window it owned is forgotten.
    frame.reset();
    SetMainFrame(nullptr);
    window = nullptr;
}

void FrameRig::DrawFrames(bool on) {
    CGame* game = Game();
    if (game == nullptr || game->video == nullptr) return;
    game->video->SetFramesDrawn(on);
    if (on && Current() != nullptr) Current()->flags |= kFormRedrawAll;
}

void FrameRig::Drain() {
    plat::Event e;
    while (window && window->PollEvent(e)) frame->HandleEvent(e);
}

void FrameRig::Tick(u32 ms) {
    env.clock.Advance(ms);
    if (frame) frame->OnTimer(0);
}

bool FrameRig::TickUntilScreen(u32 id, u32 limitMs) {
    // The screen is checked before each tick. With limitMs 100, ticks follow the checks at 0, 30,
    // 60 and 90, moving the clock 120 ms, and then a last check follows.
    for (u32 t = 0; t <= limitMs; t += 30) {
        if (Current() == Game()->GetScreen(id)) return true;
        Tick();
    }
    return Current() == Game()->GetScreen(id);
}

void FrameRig::Key(u32 key) {
    if (frame) frame->OnKeyDown(key);
}

void FrameRig::Tap(i32 x, i32 y) {
    if (!frame) return;
    frame->OnLButtonDown(x, y);
    frame->OnLButtonUp(x, y);
}

bool FrameRig::TapLayoutElement(u16 group, u32 element) {
    const u8* rect = FindLayoutRect(Game(), group, element);
    if (rect == nullptr) return false;
    const CLayoutElement e = ReadLayoutElement(rect);
    // Integer centre: an element with x 10 and w 21 is tapped at x 20.
    Tap(e.x + e.w / 2, e.y + e.h / 2);
    return true;
}

void FrameRig::MenuEntry(int n) {
    Tick(30);
    Key(27);
    Tick(30);
    for (int i = 0; i < n; ++i) Key(40);
    Key(13);
}

void FrameRig::Command(u32 command) {
    // A zero code stays on the current screen.
    if (const u32 code = Current()->OnCommand(command)) Game()->SwitchScreen(code);
}

Rgb565Image FrameRig::Capture() const {
    Rgb565Image image;
    CGame* game = Game();
    if (game == nullptr || game->video == nullptr) return image;
    if (!game->video->FramesDrawn()) {
        ADD_FAILURE() << "a frame captured while frames are not drawn";
        return image;
    }
    // As the frame does round every message: lock, then present.
    game->video->SyncBackBuffer();
    // Presenting after the sync puts the drawn frame into the window's shown image, which is
    // copied out below.
    game->video->Present();
    const plat::ClientImage& shown = window->Shown();
    image.width = shown.width;
    image.height = shown.height;
    image.pixels = shown.pixels;
    return image;
}

}  // namespace testing_support
