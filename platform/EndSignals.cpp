#include "platform/EndSignals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>

namespace plat {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the game's process and a message box's process (a copy of it made by fork) tell each other,
// in memory both see: the signal that asked to end, and the box's process id.
struct Shared {
    std::atomic<int> signal{0};
    std::atomic<pid_t> boxProcess{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "touched from a signal handler");

Shared g_unshared;  // when no shared memory can be had: a box is then not ended by a signal
Shared* g_shared = nullptr;
pid_t g_gameProcess = 0;
// Set while a box's process may be forked; a forked child reads its own copy.
bool g_boxShowing = false;

void OnEndSignal(int sig) {
    const int savedErrno = errno;
    if (getpid() != g_gameProcess) {
        // A child forked before it could put the default back: it ends as the signal ends a process.
        signal(sig, SIG_DFL);
        raise(sig);
        errno = savedErrno;
        return;
    }
    int none = 0;
    g_shared->signal.compare_exchange_strong(none, sig);
    // A box waits for the player in its own process, and the game waits for that process.
    const pid_t box = g_shared->boxProcess.load();
    if (box > 0) kill(box, SIGKILL);
    errno = savedErrno;
}

bool IsOurHandler(int sig) {
    struct sigaction current {};
    return sigaction(sig, nullptr, &current) == 0 && current.sa_handler == OnEndSignal;
}

// In every child that this process forks, before it goes on: nothing of the game runs there, so the
// signals end it as they end any process. A box's process also tells the game who it is, and goes at
// once when an end was asked for or the game is gone already.
void InForkedChild() {
    for (int sig : kEndSignals)
        if (IsOurHandler(sig)) signal(sig, SIG_DFL);
    if (!g_boxShowing) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != g_gameProcess) _exit(1);
    // Either the game's handler sees this id or this sees its signal: both are stored before either
    // is loaded.
    g_shared->boxProcess.store(getpid());
    if (g_shared->signal.load() != 0) _exit(1);
}

}  // namespace

void CatchEndSignals() {
    if (g_shared != nullptr) return;
    g_gameProcess = getpid();
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    g_shared = memory != MAP_FAILED ? new (memory) Shared : &g_unshared;
    pthread_atfork(nullptr, nullptr, InForkedChild);
    for (int sig : kEndSignals) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

int EndSignal() { return g_shared ? g_shared->signal.load() : 0; }

BoxProcessScope::BoxProcessScope() { g_boxShowing = true; }

BoxProcessScope::~BoxProcessScope() {
    g_boxShowing = false;
    if (g_shared) g_shared->boxProcess.store(0);
}

}  // namespace plat
