// The system's requests to end the game: SIGTERM (a session's end, `kill`, `timeout`), SIGINT (Ctrl+C
// in the terminal) and SIGHUP (the terminal closed). Each only notes the request; the window's event
// loop then hands the game a Quit event, and the game ends as a closed window ends it, with its
// automatic save, never cut off in the middle of writing a file. A message box that waits for the
// player in a process of its own (the system's message box) is ended at once, so the request
// reaches the loop however long nobody answers the box.
#pragma once

namespace plat {

// Catches the three signals for the rest of the process. A signal that the game was started with
// ignored (nohup, a background job) stays ignored. Safe to call more than once.
void CatchEndSignals();
// The signal that asked the game to end, or 0 while none has.
int EndSignal();

// While one lives, a message box is up whose process is a child that this process forks and waits
// for: an end signal ends that child, so that the wait ends, and a box whose process is forked after
// the signal ends before it shows. A game killed outright takes the box with it.
class BoxProcessScope {
public:
    BoxProcessScope();
    ~BoxProcessScope();
    BoxProcessScope(const BoxProcessScope&) = delete;
    BoxProcessScope& operator=(const BoxProcessScope&) = delete;
};

}  // namespace plat
