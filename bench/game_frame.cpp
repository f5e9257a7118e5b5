// A real frame of the running game: the frame's timer message (the game view's tick, its drawing of
// the 3D view and the HUD, and the present) in the built world's town, cellar and crypt.
//
// BM_GameFrameTurning is the frame a player sees change: the game in its real window on the X server
// of $DISPLAY (run it under xvfb-run), the turn key held down in the window, each iteration one period
// of the frame's own message loop: the wait for the timer, the held key's command or the tick, the
// drawing, and the present into the frame the X server keeps for the window (SDL's window surface
// where the server cannot keep it). The CPU column is the main thread's processor time
// per period of the timer; "changed_us" is that time per frame that changed ("changed": their share),
// "median_us" the median of the changed frames' own times, and "shown" the share of the frames
// checked that the window showed whole. Beside it, timed in the
// same iterations, a plain textured pass over a 480 x 400 view (bench/PlainPass.h): "plain_passes"
// is a changed frame over that pass.
//
// BM_GameFrame stands still on a headless window, with the 3D view filled anew every frame
// ("redrawn") and as the game runs it, drawing only what changed ("kept"): the second are the ticks
// standing still per second. Standing still, the frame equals the last one, so neither hands anything
// to the window ("shown" 0): they measure the tick and the drawing, not the present. Beside them, in
// the same run, the yardsticks: a copy of the whole frame buffer, the plain textured pass, and the 3D
// view alone filled once in the same place. BM_GameView3DTurning is that view alone at the headings a
// turn passes through, none of them a right angle, as the turning frame draws it.
#include "app/Game.h"
#include "app/MainFrame.h"
#include "data/MapSection.h"
#include "display/Video.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/ScreenIds.h"
#include "world/Fight.h"
#include "world/GameScreen.h"

#include "bench/BenchFolder.h"
#include "bench/PlainPass.h"
#include "bench/support/XKeyboard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench_support::BenchFolder;

struct SceneSpot {
    const char* map;
    const char* entry;  // the place the map lets the player in at; null: where the new game begins
    const char* name;
};

// The town's square before the house door, the cellar where the game begins, the crypt from its
// ladder.
constexpr SceneSpot kSpots[] = {
    {"base_s0202", "base_s0202townportal", "town"},
    {"base_cellar", nullptr, "cellar"},
    {"base_crypt", "base_crypt_arrive", "crypt"},
};

// The time of a scene in the real window: the system's, moved on by the frames that settle the scene
// so that they need not wait for it, and never back.
class SteppedClock final : public plat::Clock {
public:
    uint32_t TickCount() override { return plat::SystemClock().TickCount() + ahead_; }
    void Sleep(uint32_t ms) override { ahead_ += ms; }
    int64_t Time() override { return plat::SystemClock().Time(); }
    void Advance(uint32_t ms) { ahead_ += ms; }

private:
    uint32_t ahead_ = 0;
};

enum class SceneWindow { kHeadless, kReal };

// The processor time of the calling thread, in seconds: on a shared machine the time the thread waits
// for a core, or for the X server, is not its own.
double ThreadSeconds() {
    std::timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The whole game in a folder with the built databases, on a headless window (time moves only with the
// frames) or in the real window on the X server (real time), a new game entered in the view on one of
// the maps, its creatures sent away so that the frame stays the same.
class GameScene {
public:
    explicit GameScene(SceneWindow kind = SceneWindow::kHeadless)
        : real_(kind == SceneWindow::kReal),
          scopedClock_(real_ ? static_cast<plat::Clock&>(stepped_) : static_cast<plat::Clock&>(manual_)) {}
    // Start, or the benchmark skipped with the reason.
    bool StartFor(benchmark::State& state, const SceneSpot& spot, bool keepCreatures = false) {
        if (Start(spot, keepCreatures)) return true;
        state.SkipWithError(error_.c_str());
        return false;
    }
    bool Start(const SceneSpot& spot, bool keepCreatures = false) {
        const std::string bin = VANTREL_BINARY_DIR;
        for (const char* name :
             {"VantrelData", "VantrelMusic", "VantrelSound", "VantrelRes", "VantrelBase"}) {
            std::error_code error;
            std::filesystem::copy_file(bin + "/" + name + ".pdb", folder_.Path() + name + ".pdb", error);
            if (error) return Fail("the built databases are not there");
        }
        saved_ = plat::ProgramFolder();
        plat::SetProgramFolder(folder_.Path());
        // The automatic save that ending the game writes stays in the scene's folder.
        plat::SetUserDataFolder(folder_.Path());
        std::unique_ptr<plat::Window> w;
        if (real_) {
            keyboard_ = std::make_unique<bench_support::XKeyboard>();
            if (!keyboard_->Connected()) return Fail("no X display: run the benchmark under xvfb-run");
            w = plat::CreateWindowFor(plat::WindowBackend::Sdl);
        } else {
            auto headless = plat::CreateHeadlessWindow();
            headless_ = headless.get();
            w = std::move(headless);
        }
        window_ = w.get();
        frame_ = std::make_unique<CMainFrame>(std::move(w));
        SetMainFrame(frame_.get());
        if (!frame_->CreateMainWindow()) return Fail("the game did not start: " + frame_->Error());
        if (!TakeFocus()) return Fail("the game window did not get the keyboard focus");
        CGame* game = frame_->game.get();
        frame_->OnKeyDown(27);
        game->ResetWorld();
        if (!game->OpenGameDatabases(nullptr) || !game->NewGame(nullptr)) return Fail("no new game");
        CScreen* current = game->currentScreen;
        current->entryA = 1;
        current->entryB = current->entryC = current->entryD = 0;
        current->keepOnStack = 0;
        game->SwitchScreen(kScreenGame);
        Settle();
        view_ = game->GetGameScreen();
        if (game->currentScreen != view_) return Fail("the game view did not open");
        if (spot.entry && !view_->ChangeMap(spot.entry, 0)) return Fail("the scene's map did not open");
        Settle();
        if (!view_->section || std::strcmp(view_->section->GetName(), spot.map) != 0)
            return Fail("the game did not reach the scene");
        if (!keepCreatures) {
            for (const CMonster& m : view_->section->monsters)
                view_->window.RemoveCreatureFromCell(view_->section, m);
            view_->section->monsters.clear();
        }
        view_->EnterCreatures();
        Settle();
        for (int i = 0; i < 100; ++i) Frame();
        return true;
    }
    ~GameScene() {
        frame_.reset();
        SetMainFrame(nullptr);
        plat::SetUserDataFolder("");
        if (!saved_.empty()) plat::SetProgramFolder(saved_);
    }
    // One frame, time moved on by the timer's period: the timer message alone on the headless window,
    // the frame's loop up to and including the timer message in the real one.
    void Frame() {
        if (!real_) {
            manual_.Advance(30);
            frame_->OnTimer(0);
            return;
        }
        stepped_.Advance(30);
        RunToTimer();
    }
    // The frame's own message loop until it has handled one timer message: what the running game does
    // in one period of its timer, the wait for the timer included. False when the window is gone.
    bool RunToTimer() {
        plat::Event event;
        do {
            if (!window_->WaitEvent(event)) return false;
            frame_->HandleEvent(event);
        } while (event.type != plat::EventType::Timer);
        return true;
    }
    CGameScreen* View() const { return view_; }
    // Holds a key down on the headless window, pressed as the frame sees a key press.
    void HoldKey(u32 code) {
        headless_->SetKeyDown(code, true);
        frame_->OnKeyDown(code);
    }
    u32 Presents() const { return headless_ ? headless_->PresentCount() : 0; }
    CGame* Game() const { return frame_->game.get(); }
    plat::Window* Window() const { return window_; }
    // The keyboard of the real window's X server (only there).
    bench_support::XKeyboard& Keyboard() { return *keyboard_; }

private:
    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }
    // The game ticks only while its window has the keyboard focus. The real window gets it from the X
    // server once it is shown, and SDL passes a focus change on after a short delay.
    bool TakeFocus() {
        if (headless_) {
            headless_->SetFocus(true);
            return true;
        }
        for (int i = 0; i < 200 && !window_->HasFocus(); ++i) {
            if (i % 10 == 0) keyboard_->FocusOwnWindow();
            if (!RunToTimer()) return false;
        }
        return window_->HasFocus();
    }
    void Settle() {
        for (int i = 0; i < 60; ++i) Frame();
    }
    BenchFolder folder_;
    bool real_;
    plat::ManualClock manual_;
    SteppedClock stepped_;
    plat::ScopedClock scopedClock_;
    plat::MemorySettingsStore store_;
    plat::ScopedSettings scopedStore_{store_};
    std::unique_ptr<bench_support::XKeyboard> keyboard_;
    std::string saved_;
    std::string error_;
    plat::HeadlessWindow* headless_ = nullptr;
    plat::Window* window_ = nullptr;
    std::unique_ptr<CMainFrame> frame_;
    CGameScreen* view_ = nullptr;
};

// The frame buffer as the game view draws into it, rows packed.
std::vector<u16> FrameBufferOf(const CGameScreen& view) {
    const CFrameBufferDesc& fb = view.viewState.frameBuffer;
    std::vector<u16> pixels(static_cast<size_t>(fb.width) * fb.height);
    for (i32 y = 0; y < fb.height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * fb.width], fb.pixels + static_cast<size_t>(y) * fb.pitch,
                    static_cast<size_t>(fb.width) * 2);
    return pixels;
}

// range(0): the scene. The turn right key of the player's keys is held down throughout.
void BM_GameFrameTurning(benchmark::State& state) {
    const SceneSpot& spot = kSpots[state.range(0)];
    GameScene scene(SceneWindow::kReal);
    if (!scene.StartFor(state, spot)) return;
    const u32 key = scene.Game()->settings.Key[3];
    if (key < 'a' || key > 'z') {
        state.SkipWithError("the turn right key is not a letter key");
        return;
    }
    const std::string keysym(1, static_cast<char>(key));
    if (!scene.Keyboard().Press(keysym)) {
        state.SkipWithError("the turn right key could not be pressed");
        return;
    }
    // Under way: the first turn begun, the key's state seen by the game.
    for (int i = 0; i < 10; ++i) scene.RunToTimer();
    bench_support::PlainTexture plain;
    std::vector<u16> view(480 * 400);
    std::vector<double> passes, changedFrames;
    std::vector<u16> last = FrameBufferOf(*scene.View());
    double cpu = 0, changed = 0, checked = 0, shown = 0;
    u64 frames = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        const bool running = scene.RunToTimer();
        const double frame = ThreadSeconds() - t0;
        cpu += frame;
        state.PauseTiming();
        if (!running) {
            state.SkipWithError("the game window closed");
            break;
        }
        std::vector<u16> now = FrameBufferOf(*scene.View());
        if (now != last) {
            changed += 1;
            changedFrames.push_back(frame);
        }
        // Every eighth frame: does the window show it whole? (Reading the window back costs a whole
        // conversion, kept out of most frames' caches.)
        if (frames++ % 8 == 0) {
            plat::ClientImage image;
            ++checked;
            shown += scene.Window()->ReadClientImage(image) && image.pixels == now ? 1 : 0;
        }
        last = std::move(now);
        const double p0 = ThreadSeconds();
        bench_support::PlainPass(plain, view.data(), 480, 400);
        benchmark::DoNotOptimize(view.data());
        passes.push_back(ThreadSeconds() - p0);
        state.ResumeTiming();
    }
    scene.Keyboard().Release(keysym);
    if (frames == 0 || passes.empty()) return;
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    const double pass = median(passes);
    // A turn of a quarter ends with a frame that only takes the next turn's command and changes
    // nothing; its time is counted to the frames that do change, as per presented frame.
    const double perChanged = changed > 0 ? cpu / changed : 0;
    state.counters["changed"] = changed / static_cast<double>(frames);
    state.counters["shown"] = checked ? shown / checked : 0;
    state.counters["changed_us"] = perChanged * 1e6;
    // The middle changed frame alone, which a moment of another process on the core does not move.
    state.counters["median_us"] = median(changedFrames) * 1e6;
    state.counters["plain_pass_us"] = pass * 1e6;
    state.counters["plain_passes"] = pass > 0 ? perChanged / pass : 0;
    state.SetLabel(std::string(spot.name) + ", turning in the real window");
}
BENCHMARK(BM_GameFrameTurning)->DenseRange(0, 2)->Iterations(300)->Unit(benchmark::kMicrosecond);

// range(0): the scene; range(1): 1 lets the core idle for a period of the timer before each frame.
// The turning frames of BM_GameFrameTurning on the headless window: the tick and the drawing without
// the present and the X server, so that a profile shows the game's own work. "changed" is the share of
// frames whose 3D view was filled. Back to back, every frame finds the last one's code and data in the
// caches; the running game waits a period between frames, in which whatever else runs on the machine
// takes them, and its frames cost what the idled ones do here.
void BM_GameFrameTurningHeadless(benchmark::State& state) {
    GameScene scene;
    if (!scene.StartFor(state, kSpots[state.range(0)])) return;
    const bool idle = state.range(1) != 0;
    scene.HoldKey(HeldKeyCode(scene.Game()->settings.Key[3]));
    for (int i = 0; i < 10; ++i) scene.Frame();
    const CRenderer3D& renderer = scene.View()->renderer;
    double filled = 0;
    for (auto _ : state) {
        if (idle) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            state.ResumeTiming();
        }
        const u32 frames = renderer.framesDrawn;
        scene.Frame();
        filled += renderer.framesDrawn != frames && !renderer.frameReused ? 1 : 0;
    }
    state.counters["changed"] = benchmark::Counter(filled, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(kSpots[state.range(0)].name) + ", turning on the headless window" +
                   (idle ? ", the core idle between frames" : ""));
}
BENCHMARK(BM_GameFrameTurningHeadless)->ArgsProduct({{0, 1, 2}, {0}})->Unit(benchmark::kMicrosecond);
// A period of idling before each of 300 frames: 9 s a scene.
BENCHMARK(BM_GameFrameTurningHeadless)
    ->ArgsProduct({{0, 1, 2}, {1}})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// range(0): the scene; range(1): 1 fills the 3D view anew every frame, 0 keeps it when unchanged.
void BM_GameFrame(benchmark::State& state) {
    const SceneSpot& spot = kSpots[state.range(0)];
    GameScene scene;
    if (!scene.StartFor(state, spot)) return;
    const bool redraw = state.range(1) != 0;
    const CRenderer3D& renderer = scene.View()->renderer;
    double filled = 0, drawn = 0;
    const u32 presents = scene.Presents();
    for (auto _ : state) {
        if (redraw) scene.View()->renderer.ForgetKeptFrame();
        const u32 frames = renderer.framesDrawn;
        scene.Frame();
        drawn += renderer.framesDrawn != frames ? 1 : 0;
        filled += renderer.framesDrawn != frames && !renderer.frameReused ? 1 : 0;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The shares of frames whose 3D view was drawn at all and filled (1 when every frame is), and of
    // frames handed to the window.
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.counters["filled"] = benchmark::Counter(filled, benchmark::Counter::kAvgIterations);
    state.counters["shown"] = benchmark::Counter(static_cast<double>(scene.Presents() - presents),
                                                 benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(spot.name) + (redraw ? ", 3D view redrawn" : ", 3D view kept when unchanged"));
}
BENCHMARK(BM_GameFrame)->ArgsProduct({{0, 1, 2}, {1, 0}})->Unit(benchmark::kMicrosecond);

// Standing still with a message left open over the view, in the scene's place: the frame that the
// message's tick costs when nothing changes.
void BM_GameFrameMessage(benchmark::State& state) {
    const SceneSpot& spot = kSpots[state.range(0)];
    GameScene scene;
    if (!scene.StartFor(state, spot)) return;
    scene.View()->PostMessageEvent("Something happens.", 1, nullptr);
    for (int i = 0; i < 5; ++i) scene.Frame();
    if (scene.View()->screenMode != CGameScreen::kModeMessage) {
        state.SkipWithError("the message did not open");
        return;
    }
    const CRenderer3D& renderer = scene.View()->renderer;
    double drawn = 0;
    const u32 presents = scene.Presents();
    for (auto _ : state) {
        const u32 frames = renderer.framesDrawn;
        scene.Frame();
        drawn += renderer.framesDrawn != frames ? 1 : 0;
    }
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.counters["shown"] = benchmark::Counter(static_cast<double>(scene.Presents() - presents),
                                                 benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(spot.name) + ", a message open");
}
BENCHMARK(BM_GameFrameMessage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The 3D view alone, filled once per iteration in the scene's place.
void BM_GameView3D(benchmark::State& state) {
    const SceneSpot& spot = kSpots[state.range(0)];
    GameScene scene;
    if (!scene.StartFor(state, spot)) return;
    CRenderer3D& renderer = scene.View()->renderer;
    for (auto _ : state) {
        renderer.ForgetKeptFrame();
        renderer.RenderFrame();
    }
    state.SetLabel(spot.name);
}
BENCHMARK(BM_GameView3D)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The 3D view alone as a quarter turn draws it, in the scene's place: each iteration one of the eight
// headings between the scene's facing and the next quarter (10 to 80 degrees on), none of them at a
// right angle, drawn as the game draws it (the kept frame compared and taken anew).
void BM_GameView3DTurning(benchmark::State& state) {
    const SceneSpot& spot = kSpots[state.range(0)];
    GameScene scene;
    if (!scene.StartFor(state, spot)) return;
    CGameScreen& view = *scene.View();
    CRenderer3D& renderer = view.renderer;
    const i32 facing = view.viewState.viewAngle;
    i32 step = 0;
    for (auto _ : state) {
        step = step % 8 + 1;
        view.viewState.viewAngle = (facing + (step * 10 << 16)) % (360 << 16);
        renderer.RenderFrame();
    }
    view.viewState.viewAngle = facing;
    state.SetLabel(std::string(spot.name) + ", turning");
}
BENCHMARK(BM_GameView3DTurning)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The gathering of the people near the player that every frame makes, on the town's square with
// its people about (the trader, the trainer, the enchanter and the others within 7 cells).
void BM_NearPeopleScan(benchmark::State& state) {
    GameScene scene;
    if (!scene.StartFor(state, kSpots[0], true)) return;
    CFight* fight = scene.View()->Fight();
    if (!fight) {
        state.SkipWithError("the view has no creatures");
        return;
    }
    for (auto _ : state) {
        fight->people.Scan();
        benchmark::DoNotOptimize(fight->people.Count());
    }
    state.counters["people"] = fight->people.Count();
}
BENCHMARK(BM_NearPeopleScan)->Unit(benchmark::kMicrosecond);

// Yardstick: one copy of a whole 800 x 584 frame buffer, the least a frame that changed everywhere
// could cost.
void BM_FrameBufferCopy(benchmark::State& state) {
    std::vector<u16> from(800 * 584, 0x1234), to(800 * 584);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(u16));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameBufferCopy)->Unit(benchmark::kMicrosecond);

using bench_support::BM_PlainTexturedPass;
BENCHMARK(BM_PlainTexturedPass)->Args({480, 400})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
