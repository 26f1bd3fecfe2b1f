// Frames per second of the engine loop: 300 objects, 50 running routines, 20 pending invokes.
#include <benchmark/benchmark.h>

#include "engine/app.hpp"
#include "engine/behaviour.hpp"
#include "engine/scene.hpp"

namespace {

// Fills one scene with objects that count their frames and times App::runFrame() called directly,
// so no idle frame is skipped. start() gives each object its share of the load, which then renews
// itself: the routine loops without end and each ping invokes the next, so the load stays level
// however many iterations run.
class Spinner : public engine::Behaviour {
public:
    explicit Spinner(bool withRoutine, bool withInvoke) : routine_(withRoutine), invoke_(withInvoke) {}
    void start() override {
        registerMethod("ping", [this] { ++pings; invoke("ping", 0.1f); });
        if (routine_) startRoutine(spin());
        if (invoke_) invoke("ping", 0.1f);
    }
    void update() override { ++frames; }
    int frames = 0, pings = 0;

private:
    engine::Routine spin() {
        for (;;) {
            co_await engine::wait(0.02f);
            transform().position.x += 1;
        }
    }
    bool routine_, invoke_;
};

void BM_EngineLoop(benchmark::State& state) {
    engine::App::Options o;
    o.keepLog = false;
    engine::App app(o);
    app.scenes().add("Bench", [](engine::Scene& s) {
        // Indices 0 to 49 get a routine, 50 to 69 an invoke, and the other 230 run only update().
        for (int i = 0; i < 300; ++i) s.create("object" + std::to_string(i)).add<Spinner>(i < 50, i >= 50 && i < 70);
    });
    app.scenes().loadNow("Bench");
    for (auto _ : state) app.runFrame();
    state.counters["routines"] = static_cast<double>(app.scene()->routines().running());
    state.counters["invokes"] = static_cast<double>(app.scene()->pendingInvokes());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineLoop);

}  // namespace

BENCHMARK_MAIN();
