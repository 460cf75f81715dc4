// Every scene of the collection, played and built cold, headless.
//
// Play: each acceptance script (tests/acceptance/*.script) and each recorded input for a scene
// no script reaches (bench/support/play/*.script) runs through the app's own script driver, in
// a fresh process of this program, at the scripts' frame time and seed. Every frame is taken
// from the runtime's frame record and counted for the scene active at its end. A scene's start
// (the frame that built it, when a frame did, and its first frame) is kept apart, as is a frame
// that builds the next scene in the background (the start of that one, shown as the start of
// the scene on show, whose loading cover it falls in); the figures
// are over the play after it: median, p99 and worst frame, allocations per frame counted at
// malloc, and the frames that allocated.
//
// Cold build: a fresh process builds the scene and runs its first frame; five runs a scene.
//
// This program runs itself for both: `--play FILE` prints one line a frame, `--cold SCENE`
// prints the milliseconds to the end of the first frame.
//
// Finding an allocation in play: `VR_HEAP_TRACE=N bench_scenes --play FILE 2>trace` prints the
// backtraces of the first N allocations made in play frames (module+offset, for `addr2line -f
// -C -e MODULE OFFSET`), each frame closed by an "end of frame" line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver/AppMain.h"
#include "app/driver/ScriptDriver.h"
#include "bench/support/HeapCounter.h"
#include "engine/runtime/Runtime.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrameTime = 0.02f;  // the acceptance scripts' frame time (their looks are timed to it)
constexpr int kColdRuns = 5;

std::string self;  // this program, to run fresh copies of

// --- In a child: one script, one line a frame ---------------------------------------------

struct FrameLine {
    std::string scene;
    bool start = false;
    float frameMs = 0.0f;
    long allocations = 0;
};

// Runs the frames and keeps each one's figures from the runtime's record.
class TimedHost : public app::FrameHost {
public:
    explicit TimedHost(engine::Runtime& rt) : rt_(rt) { lines_.reserve(1 << 16); }
    bool RunFrame(float dt) override {
        if (rt_.application().quitRequested()) return false;
        rt_.Frame(dt);
        const engine::FrameStats& s = rt_.frameStats();
        lines_.push_back({rt_.activeSceneName(), s.framesSinceLoad < 1 || s.last.builtScene, s.last.frameMs,
                          static_cast<long>(s.last.allocations)});
        if (traced_) {  // closes the frame's backtraces on standard error
            const FrameLine& l = lines_.back();
            std::fprintf(stderr, "end of frame %zu: %s %s, %ld allocations\n", lines_.size(), l.scene.c_str(),
                         l.start ? "start" : "play", l.allocations);
        }
        return !rt_.application().quitRequested();
    }
    const std::vector<FrameLine>& lines() const { return lines_; }

private:
    engine::Runtime& rt_;
    std::vector<FrameLine> lines_;
    const bool traced_ = std::getenv("VR_HEAP_TRACE") != nullptr;
};

int Play(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    app::ScriptParse script = app::ParseScript(text.str());
    if (!in || !script.error.empty()) {
        std::cerr << file << ": " << (in ? script.error : "cannot be read") << "\n";
        return 2;
    }
    // A first line "# scene NAME" picks the scene the run starts in, as for the acceptance runs.
    std::string scene = "Home";
    if (const std::string first = text.str().substr(0, text.str().find('\n')); first.rfind("# scene ", 0) == 0)
        scene = first.substr(8);
    app::RegisterAppScenes();
    engine::Runtime rt(bench::QuietRuntime());
    rt.LoadSceneNow(scene);
    TimedHost host(rt);
    std::ostringstream printed;
    std::string failure;
    const bool held = app::RunScript(rt, host, script.commands, kFrameTime, printed, failure);
    for (const FrameLine& l : host.lines())
        std::printf("frame %s %d %.4f %ld\n", l.scene.c_str(), l.start ? 1 : 0, l.frameMs, l.allocations);
    if (!held) std::printf("failed %s\n", failure.c_str());
    rt.Shutdown();
    return 0;
}

int Cold(const std::string& scene) {
    app::RegisterAppScenes();
    engine::Runtime rt(bench::QuietRuntime());
    const auto t0 = std::chrono::steady_clock::now();
    if (!rt.LoadSceneNow(scene)) return 2;
    const auto built = std::chrono::steady_clock::now();
    rt.Frame(kFrameTime);
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("%.4f %.4f\n", std::chrono::duration<double, std::milli>(t1 - t0).count(),
                std::chrono::duration<double, std::milli>(built - t0).count());
    return 0;
}

// --- In the benchmark: run the children, gather by scene ------------------------------------

std::vector<std::string> RunChild(const std::string& args) {
    std::vector<std::string> out;
    FILE* p = popen(("'" + self + "' " + args).c_str(), "r");
    if (!p) return out;
    char buf[1024];
    while (std::fgets(buf, sizeof buf, p)) {
        std::string l = buf;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        out.push_back(l);
    }
    pclose(p);
    return out;
}

struct ScenePlay {
    std::vector<float> frameMs;      // play frames
    std::vector<long> allocations;   // of the same frames
    float startWorstMs = 0.0f;       // the frames that built it and started it
    std::vector<std::string> plays;  // the scripts that reached it
};

struct Plays {
    std::map<std::string, ScenePlay> scenes;
    std::vector<std::string> failures;
};

std::vector<fs::path> PlayFiles() {
    std::vector<fs::path> files;
    for (const char* dir : {VR_SOURCE_DIR "/tests/acceptance", VR_SOURCE_DIR "/bench/support/play"})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".script") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

const Plays& AllPlays() {
    static const Plays plays = [] {
        Plays r;
        for (const fs::path& file : PlayFiles()) {
            const std::string name = file.stem().string();
            for (const std::string& l : RunChild("--play '" + file.string() + "'")) {
                if (l.rfind("failed ", 0) == 0) {
                    r.failures.push_back(name + ": " + l.substr(7));
                    continue;
                }
                char scene[128];
                int start = 0;
                float ms = 0;
                long allocations = 0;
                if (std::sscanf(l.c_str(), "frame %127s %d %f %ld", scene, &start, &ms, &allocations) != 4) continue;
                ScenePlay& s = r.scenes[scene];
                if (s.plays.empty() || s.plays.back() != name) s.plays.push_back(name);
                if (start) {
                    s.startWorstMs = std::max(s.startWorstMs, ms);
                } else {
                    s.frameMs.push_back(ms);
                    s.allocations.push_back(allocations);
                }
            }
        }
        for (const std::string& f : r.failures) std::cerr << "a play did not hold: " << f << "\n";
        return r;
    }();
    return plays;
}

float Percentile(std::vector<float> v, double q) {
    if (v.empty()) return 0.0f;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(v.size() - 1, i)];
}

void BM_ScenePlay(benchmark::State& state, const std::string& scene) {
    const Plays& plays = AllPlays();
    auto it = plays.scenes.find(scene);
    if (it == plays.scenes.end() || it->second.frameMs.empty()) {
        state.SkipWithError("no script or recorded input plays this scene");
        for (auto _ : state) {}
        return;
    }
    const ScenePlay& s = it->second;
    const float median = Percentile(s.frameMs, 0.5);
    for (auto _ : state) state.SetIterationTime(median / 1000.0);
    long total = 0, allocating = 0;
    for (long a : s.allocations) {
        total += a;
        allocating += a > 0;
    }
    const double frames = static_cast<double>(s.frameMs.size());
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = Percentile(s.frameMs, 0.99);
    state.counters["worst_ms"] = *std::max_element(s.frameMs.begin(), s.frameMs.end());
    state.counters["allocs_per_frame"] = static_cast<double>(total) / frames;
    state.counters["alloc_frames"] = static_cast<double>(allocating);
    state.counters["frames"] = frames;
    state.counters["start_worst_ms"] = s.startWorstMs;
    std::string label;
    for (const std::string& p : s.plays) label += (label.empty() ? "" : ",") + p;
    if (!engine::HeapCounting()) label += " (allocations not counted in this build)";
    state.SetLabel(label);
}

void BM_SceneColdBuild(benchmark::State& state, const std::string& scene) {
    std::vector<float> built, buildOnly;
    for (int i = 0; i < kColdRuns; ++i) {
        const std::vector<std::string> out = RunChild("--cold '" + scene + "'");
        float total = 0, build = 0;
        if (out.empty() || std::sscanf(out[0].c_str(), "%f %f", &total, &build) != 2) {
            state.SkipWithError("the fresh process did not build the scene");
            for (auto _ : state) {}
            return;
        }
        built.push_back(total);
        buildOnly.push_back(build);
    }
    const float median = Percentile(built, 0.5);
    for (auto _ : state) state.SetIterationTime(median / 1000.0);
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = *std::max_element(built.begin(), built.end());
    state.counters["build_only_ms"] = Percentile(buildOnly, 0.5);
    state.counters["runs"] = kColdRuns;
}

}  // namespace

int main(int argc, char** argv) {
    self = fs::canonical("/proc/self/exe").string();
    if (argc == 3 && std::string(argv[1]) == "--play") return Play(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--cold") return Cold(argv[2]);
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // the children open a sound device without a sound card

    app::RegisterAppScenes();
    for (const std::string& scene : engine::SceneRegistry::Names()) {
        benchmark::RegisterBenchmark(("BM_ScenePlay/" + scene).c_str(), BM_ScenePlay, scene)
            ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_SceneColdBuild/" + scene).c_str(), BM_SceneColdBuild, scene)
            ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
