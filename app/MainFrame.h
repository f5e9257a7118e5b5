// The one frame window and its six message handlers, which are the whole game loop: a 30 ms timer
// drives the game's ticks, keys become command ids and the left mouse button becomes pen events.
// Every handler that reaches the game locks the display first, forwards the event to the current
// screen, hands a non-zero screen code to the screen switch and presents the frame buffer.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/Types.h"

namespace plat {
class Window;
struct Event;
}  // namespace plat

class CGame;

// The layout-mode table: client size and window title of each mode. False (outputs untouched) for
// a mode without an entry.
bool GetScreenModeInfo(u32 mode, const char** title, u32* width, u32* height);

// The command of a key-down: the configured keys first in the wide layouts (14, 15, 16), then the
// fixed key table (its Ctrl column while Ctrl is held); 0 for a key without a command.
// `configured` holds the key words "Key1" .. "Key9"; a word of the left Shift or Ctrl (160, 162)
// matches the Shift or Ctrl key (16, 17). In the wide layouts the letters W, S, Q, E, A and D act
// only through the configured keys: a letter that no key word names gives no command there.
u32 KeyDownCommand(u32 key, bool ctrl, u32 layoutMode, const u32* configured);
// The command of configured key `index` (0 .. 8).
u32 ConfiguredKeyCommand(int index);
// The key code polled for a configured key word: its low byte with a..z turned into A..Z, and the
// left Shift and Ctrl (160, 162) as the platform reports them (16, 17).
u32 HeldKeyCode(u32 configured);
// The character a key types into a text (letters in capitals with Shift; digits, space, backspace
// '\b'); 0 for other keys and with Ctrl.
char TypedChar(u32 key, bool shift, bool ctrl);
// A mouse coordinate as the pen sees it: rounded toward zero to an even number.
inline i32 RoundPenCoordinate(i32 v) { return v - v % 2; }

class CMainFrame {
public:
    explicit CMainFrame(std::unique_ptr<plat::Window> window);
    // Destroys the game (which writes the automatic save when a game is in progress).
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Creates the window for the start-up layout, starts the game and its timer. False, with the
    // reason in Error(), when the window cannot be made or the game's start-up fails.
    bool CreateMainWindow();
    const std::string& Error() const { return error_; }

    void OnPaint() {}
    void OnMouseMove(bool leftHeld, i32 x, i32 y);
    // `secondClick`: the press is the second (or later) of a double click.
    void OnLButtonDown(i32 x, i32 y, bool secondClick = false);
    void OnLButtonUp(i32 x, i32 y);
    void OnTimer(u32 id);
    // `repeat`: the key is held and sends its key-down again.
    void OnKeyDown(u32 key, bool repeat = false);
    // A key let go: Ctrl's release carries out the press of a use or spell row that Ctrl holds.
    void OnKeyUp(u32 key);

    // Hands one platform event to its handler. A close request or quit asks the loop to end.
    void HandleEvent(const plat::Event& event);
    // Runs the message loop until the window is closed or an orderly quit is asked for.
    void Run();
    // Asks the message loop to end after the current message; the caller then destroys the frame,
    // which runs the game's release and its automatic save.
    void RequestQuit() { quit_ = true; }
    // Closing the window (and the main menu's "Exit"): the automatic save is written first; when it
    // cannot be, the window stays open and a message box (the game view's own while it shows) says
    // where and why, and a second close quits.
    void CloseWindow();
    // The end that the system asks for (a signal, the session's end, the display gone): the automatic
    // save is written as on a close, but nobody is asked; when it cannot be, stderr says why.
    void EndUnasked();
    bool QuitRequested() const { return quit_; }
    // The process's status once the loop has ended: 1 when the game ended by no one's wish (its display
    // went away) or without the automatic save it needed, else 0.
    int ExitStatus() const { return exitStatus_; }

    // Switches the running window to another layout mode: stores "StartView", resizes, retitles.
    void ChangeScreenMode(u32 mode);

    plat::Window* GetWindow() const { return window_.get(); }

    u32 clientWidth = 0;
    u32 clientHeight = 0;
    std::unique_ptr<CGame> game;
    i32 lastMouseX = 0;
    i32 lastMouseY = 0;
    u32 buttonDown = 0;
    u32 lastMouseTime = 0;

private:
    // What a key's last press went to: the game's key-target serial then, and whether that was the
    // game view with nothing over it. A key held on acts again (the timer's poll, the keyboard's
    // repeat) only while the same thing takes the keys: the key that closed a box, answered a
    // prompt or left a screen has done its deed.
    struct KeyPress {
        u32 serial = 0;
        bool seen = false;
        bool forView = false;
    };
    // Whether the held key still acts for what its press went to (for the game view: `forView`).
    bool StillPressedFor(u32 key, bool forView) const;

    void MouseMessage(i32 x, i32 y, u32 down, u32 moving);
    bool LockDisplay();
    void PresentFrame();
    bool Fail(const std::string& message);

    std::unique_ptr<plat::Window> window_;
    std::array<KeyPress, 256> presses_{};  // by key code
    // The game's key-target serial before the last first press of the mouse, and whether the press
    // now held is a double click's second one that was dropped.
    u32 firstClickSerial_ = 0;
    bool pressDropped_ = false;
    // Whether the press now held began inside the game view's 3D view, and the game's key-target
    // serial then: a press held while a screen or a box came and went repeats no more, as a key.
    bool pressBeganInView_ = false;
    u32 pressSerial_ = 0;
    // Whether the game has seen a press and not yet its release, and whether the focus went while it
    // was so: the release then came while the game was put by and never reached it.
    bool pressOpen_ = false;
    bool pressOpenAtFocusLoss_ = false;
    // Where the game last saw the pen, or where a release came while it was put by, and whether one
    // came: where a release the game missed let go. Moves while it is put by do not count: after a
    // release outside the window, which the window may never report, they still say the button is held.
    i32 penX_ = 0, penY_ = 0;
    bool releaseWhileAway_ = false;
    // The key row the next poll of the held keys begins with (after a held step that bumped).
    int heldPollStart_ = 0;
    // The command of the row on Ctrl that acts on Ctrl's release, while Ctrl is held (0: none), and
    // the view's place serial at Ctrl's press.
    u32 ctrlRowCommand_ = 0;
    u32 ctrlRowPlace_ = 0;
    bool quit_ = false;
    bool closeRefused_ = false;
    int exitStatus_ = 0;
    std::string error_;
};

// The frame, null until the application creates it and after it is destroyed. Code without a game
// pointer reaches the game, the window and the client size through it.
CMainFrame* GetMainFrame();
void SetMainFrame(CMainFrame* frame);

// Ends the game in order (the main menu's "Exit"): the frame's message loop stops after the current
// message, and the application then destroys the frame and with it the game, which stops the sounds
// and writes the automatic save. Nothing ends the process around them.
void QuitGame();

// Resizes and retitles the running frame for a layout mode (the video output and the settings screen
// call it).
void ChangeScreenMode(u32 mode);

// Formats the message with the game's formatter and shows it in a modal box with an OK button; the
// caller carries on afterwards.
void ShowFatalError(const char* format, u32 a, u32 b);
