// Online matches of 2 and 4 instances per second of CPU, through the simulator, next to
// offline 4-player matches; the CPU of a roll compares matches of different lengths.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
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

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Online 4-instance matches against offline 4-player ones (every seat tapped by the user),
// some of one and then some of the other in turn, so that a machine whose speed drifts slows
// both alike: the CPU of a roll of each, and their ratio. Each turn is long enough that
// starting it with the caches full of the other kind's data costs little.
void BM_OnlineAgainstOffline(benchmark::State& state) {
    app::SimOptions online, offline;
    online.mode = "online";
    offline.mode = "vsUser";
    for (app::SimOptions* o : {&online, &offline}) {
        o->players = 4;
        o->matches = 1;
        o->events = true;
        o->fromPlay = true;
    }
    const int perTurn[2] = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    double seconds[2] = {0, 0};
    long long rolls[2] = {0, 0};
    uint64_t seed = 1;
    auto play = [&](app::SimOptions& o, int which) {
        o.seed = seed++;
        Tail out, err;
        std::ostream o1(&out), o2(&err);
        const double start = cpuSeconds();
        const bool ok = app::runSimulation(o, o1, o2) == 0;
        seconds[which] += cpuSeconds() - start;
        rolls[which] += out.rolls();
        return ok;
    };
    for (auto _ : state) {
        for (int i = 0; i < perTurn[0]; ++i)
            if (!play(online, 0)) return state.SkipWithError("the online simulation failed");
        for (int i = 0; i < perTurn[1]; ++i)
            if (!play(offline, 1)) return state.SkipWithError("the offline simulation failed");
    }
    const double online_us = seconds[0] * 1e6 / static_cast<double>(rolls[0]);
    const double offline_us = seconds[1] * 1e6 / static_cast<double>(rolls[1]);
    state.counters["online_us_per_roll"] = online_us;
    state.counters["offline_us_per_roll"] = offline_us;
    state.counters["ratio"] = online_us / offline_us;
}
// Arguments: online matches, then offline matches, per turn (about the same CPU for each).
// Two seconds of turns at least: on a shared machine shorter runs swing with its load.
BENCHMARK(BM_OnlineAgainstOffline)->Args({5, 25})->MinTime(2.0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}  // namespace

BENCHMARK_MAIN();
