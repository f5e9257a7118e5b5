// A real frame of the running game: the frame's timer message (the game view's tick, its drawing of
// the 3D view and the HUD, and the present to a headless window) in the built world's town, cellar
// and crypt, standing still, with the 3D view filled anew every frame ("redrawn") and as the game runs
// it, drawing only what changed ("kept"): the second are the ticks standing still per second. Beside
// them, in the same run, the yardsticks: a copy of the whole frame buffer, and the 3D view alone
// filled once in the same place.
#include "app/Game.h"
#include "app/MainFrame.h"
#include "data/MapSection.h"
#include "display/Video.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/ScreenIds.h"
#include "world/Fight.h"
#include "world/GameScreen.h"

#include "bench/BenchFolder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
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

// The whole game on a headless window in a folder with the built databases, a new game entered in
// the view on one of the maps, its creatures sent away so that the frame stays the same.
class GameScene {
public:
    // Start, or the benchmark skipped with the reason.
    bool StartFor(benchmark::State& state, const SceneSpot& spot, bool keepCreatures = false) {
        if (Start(spot, keepCreatures)) return true;
        state.SkipWithError("the game did not reach the scene (are the built databases there?)");
        return false;
    }
    bool Start(const SceneSpot& spot, bool keepCreatures = false) {
        const std::string bin = VANTREL_BINARY_DIR;
        for (const char* name :
             {"VantrelData", "VantrelMusic", "VantrelSound", "VantrelRes", "VantrelBase"}) {
            std::error_code error;
            std::filesystem::copy_file(bin + "/" + name + ".pdb", folder_.Path() + name + ".pdb", error);
            if (error) return false;
        }
        saved_ = plat::ProgramFolder();
        plat::SetProgramFolder(folder_.Path());
        auto w = plat::CreateHeadlessWindow();
        window_ = w.get();
        frame_ = std::make_unique<CMainFrame>(std::move(w));
        SetMainFrame(frame_.get());
        if (!frame_->CreateMainWindow()) return false;
        window_->SetFocus(true);
        CGame* game = frame_->game.get();
        frame_->OnKeyDown(27);
        game->ResetWorld();
        if (!game->OpenGameDatabases(nullptr) || !game->NewGame(nullptr)) return false;
        CScreen* current = game->currentScreen;
        current->entryA = 1;
        current->entryB = current->entryC = current->entryD = 0;
        current->keepOnStack = 0;
        game->SwitchScreen(kScreenGame);
        Settle();
        view_ = game->GetGameScreen();
        if (game->currentScreen != view_) return false;
        if (spot.entry && !view_->ChangeMap(spot.entry, 0)) return false;
        Settle();
        if (!view_->section || std::strcmp(view_->section->GetName(), spot.map) != 0) return false;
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
        if (!saved_.empty()) plat::SetProgramFolder(saved_);
    }
    void Frame() {
        clock_.Advance(30);
        frame_->OnTimer(0);
    }
    CGameScreen* View() const { return view_; }
    u32 Presents() const { return window_->PresentCount(); }
    CGame* Game() const { return frame_->game.get(); }

private:
    void Settle() {
        for (int i = 0; i < 60; ++i) Frame();
    }
    BenchFolder folder_;
    plat::ManualClock clock_;
    plat::ScopedClock scopedClock_{clock_};
    plat::MemorySettingsStore store_;
    plat::ScopedSettings scopedStore_{store_};
    std::string saved_;
    plat::HeadlessWindow* window_ = nullptr;
    std::unique_ptr<CMainFrame> frame_;
    CGameScreen* view_ = nullptr;
};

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

}  // namespace

BENCHMARK_MAIN();
