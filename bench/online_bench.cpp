// Online matches of 2 and 4 instances per second of CPU, through the simulator, next to
// offline 4-player matches; the CPU of a roll compares matches of different lengths.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>

#include "app/simulator.hpp"

namespace {

// Keeps only the end of the simulator's output: its summary line, with the roll count.
class Tail : public std::streambuf {
public:
    long long rolls() const {
        const auto at = tail_.rfind("\"rolls\":");
        return at == std::string::npos ? 0 : std::atoll(tail_.c_str() + at + 8);
    }

protected:
    int overflow(int c) override {
        const char ch = static_cast<char>(c);
        return static_cast<int>(xsputn(&ch, 1));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        tail_.append(s, static_cast<size_t>(n));
        if (tail_.size() > 4096) tail_.erase(0, tail_.size() - 512);
        return n;
    }

private:
    std::string tail_;
};

void run(benchmark::State& state, app::SimOptions o) {
    o.matches = static_cast<int>(state.range(1));
    o.events = true;
    o.fromPlay = true;  // the matches themselves, not the taps through the menus
    uint64_t seed = 1;
    long long rolls = 0;
    for (auto _ : state) {
        o.seed = seed++;
        Tail out, err;
        std::ostream o1(&out), o2(&err);
        if (app::runSimulation(o, o1, o2) != 0) {
            state.SkipWithError("the simulation failed");
            return;
        }
        rolls += out.rolls();
    }
    const auto matches = static_cast<double>(state.iterations() * o.matches);
    state.counters["matches_per_s"] = benchmark::Counter(matches, benchmark::Counter::kIsRate);
    state.counters["rolls_per_s"] = benchmark::Counter(static_cast<double>(rolls), benchmark::Counter::kIsRate);
    state.counters["rolls_per_match"] = static_cast<double>(rolls) / matches;
    // CPU microseconds per roll: rolls per second inverted.
    state.counters["us_per_roll"] =
        benchmark::Counter(static_cast<double>(rolls) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments: players, matches per iteration.
void BM_OnlineMatches(benchmark::State& state) {
    app::SimOptions o;
    o.mode = "online";
    o.players = static_cast<int>(state.range(0));
    run(state, o);
}
BENCHMARK(BM_OnlineMatches)->Args({2, 10})->Args({4, 10})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The offline reference: every seat tapped by the user (as each online seat is), and
// against the computer.
void BM_OfflineUsersMatches(benchmark::State& state) {
    app::SimOptions o;
    o.mode = "vsUser";
    o.players = static_cast<int>(state.range(0));
    run(state, o);
}
BENCHMARK(BM_OfflineUsersMatches)->Args({4, 10})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OfflineComputerMatches(benchmark::State& state) {
    app::SimOptions o;
    o.players = static_cast<int>(state.range(0));
    run(state, o);
}
BENCHMARK(BM_OfflineComputerMatches)->Args({4, 10})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
