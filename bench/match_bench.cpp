// Whole 4-player computer matches through the play scene, per second of CPU.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "app/simulator.hpp"

namespace {

// Takes the simulator's output and keeps none of it: the benchmark measures the matches.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_FourPlayerComputerMatches(benchmark::State& state) {
    app::SimOptions o;
    o.matches = static_cast<int>(state.range(0));
    o.events = true;
    o.fromPlay = true;  // the matches themselves, not the taps through the menus
    uint64_t seed = 1;
    for (auto _ : state) {
        o.seed = seed++;
        Discard sink;
        std::ostream out(&sink), err(&sink);
        benchmark::DoNotOptimize(app::runSimulation(o, out, err));
    }
    state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * o.matches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FourPlayerComputerMatches)->Arg(50)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
