// Key-value store reads and writes by key text, the way scripts call it: literal keys
// in a store holding a match's worth of keys.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"

namespace {

// Times the same kinds of store access with the key given in different forms: a literal, a table
// entry, text built in a buffer, and a handle made beforehand. Each benchmark builds its own
// in-memory store and fills it before the timed loop, so none sees another's writes. Reads pass
// through DoNotOptimize so that the compiler cannot drop them, and rates are reported per store
// call, which makes loops of different lengths comparable.
constexpr const char* kHot[] = {"turnFor", "gameType", "diceScore", "isFirstTurnUser1", "isFirstTurnUser2",
                                "isFirstTurnUser3", "isFirstTurnUser4", "lastMovedPlayerName", "turnForPrev",
                                "singleOrTeamGameType", "isLastPlayerDied", "turnForPrevToPrev"};
constexpr int kHotCount = sizeof kHot / sizeof kHot[0];

// The hot keys among a hundred others.
void fill(engine::KeyValueStore& store) {
    for (int i = 0; i < 100; ++i) store.setInt("otherKey" + std::to_string(i), i);
    for (int i = 0; i < kHotCount; ++i) store.setString(kHot[i], "user" + std::to_string(i % 4 + 1));
    // Must follow the loop above, which stores "user3" under diceScore (index 2); the benchmarks
    // read this key with getInt().
    store.setInt("diceScore", 6);
}

// Literal keys at each call, as scripts write them.
void BM_ReadByText(benchmark::State& state) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    fill(store);
    for (auto _ : state) {
        // fill() leaves "user1" in turnFor (index 0), so this comparison fails only at the last
        // character.
        benchmark::DoNotOptimize(store.is("turnFor", "user2"));
        benchmark::DoNotOptimize(store.is("gameType", "OMP"));
        benchmark::DoNotOptimize(store.getInt("diceScore"));
        benchmark::DoNotOptimize(store.is("isFirstTurnUser1", "true"));
        benchmark::DoNotOptimize(store.is("isFirstTurnUser3", "true"));
        benchmark::DoNotOptimize(store.view("lastMovedPlayerName"));
        benchmark::DoNotOptimize(store.view("turnForPrev"));
        benchmark::DoNotOptimize(store.is("singleOrTeamGameType", "team"));
        benchmark::DoNotOptimize(store.is("isLastPlayerDied", "true"));
        benchmark::DoNotOptimize(store.view("turnForPrevToPrev"));
    }
    // The factor is the number of reads in the loop body and must change with it.
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_ReadByText);

// Keys from a table: their lengths are known at run time only.
void BM_ReadByTextFromATable(benchmark::State& state) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    fill(store);
    // Three of the twelve keys hold "user2" (indices 1, 5 and 9), so both outcomes of the
    // comparison are timed.
    for (auto _ : state)
        for (const char* key : kHot) benchmark::DoNotOptimize(store.is(key, "user2"));
    state.SetItemsProcessed(state.iterations() * kHotCount);
}
BENCHMARK(BM_ReadByTextFromATable);

void BM_WriteByText(benchmark::State& state) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    fill(store);
    int n = 0;
    for (auto _ : state) {
        // The score cycles through 1 to 7 and then 0, and turnFor alternates with the parity of n,
        // so these two writes change the value each time, while the third repeats the same text
        // after the first iteration.
        store.setInt("diceScore", ++n & 7);
        store.setString("turnFor", n & 1 ? "user1" : "user2");
        store.setString("lastMovedPlayerName", "q1player1");
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_WriteByText);

// Keys built at run time, in one reused buffer: no two calls share the text's address.
void BM_ReadByBuiltText(benchmark::State& state) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    fill(store);
    std::string key;
    for (auto _ : state)
        for (int seat = 1; seat <= 4; ++seat) {
            // One appended character is enough because seats stay below 10; only seat 2 matches,
            // as isFirstTurnUser2 (index 4) holds "user1".
            key.assign("isFirstTurnUser").push_back(static_cast<char>('0' + seat));
            benchmark::DoNotOptimize(store.is(key, "user1"));
        }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_ReadByBuiltText);

// The same reads as BM_ReadByText through handles made once.
void BM_ReadByKey(benchmark::State& state) {
    engine::Log log;
    engine::KeyValueStore store(std::nullopt, log);
    fill(store);
    // Made outside the timed loop, so the cost of resolving the texts is not counted. The reads
    // below pick handles by position, so the order here must match them: k[2] has to be diceScore,
    // the one read as a number.
    const auto k = store.keys({"turnFor", "gameType", "diceScore", "isFirstTurnUser1", "isFirstTurnUser3",
                               "lastMovedPlayerName", "turnForPrev", "singleOrTeamGameType", "isLastPlayerDied",
                               "turnForPrevToPrev"});
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.is(k[0], "user2"));
        benchmark::DoNotOptimize(store.is(k[1], "OMP"));
        benchmark::DoNotOptimize(store.getInt(k[2]));
        benchmark::DoNotOptimize(store.is(k[3], "true"));
        benchmark::DoNotOptimize(store.is(k[4], "true"));
        benchmark::DoNotOptimize(store.view(k[5]));
        benchmark::DoNotOptimize(store.view(k[6]));
        benchmark::DoNotOptimize(store.is(k[7], "team"));
        benchmark::DoNotOptimize(store.is(k[8], "true"));
        benchmark::DoNotOptimize(store.view(k[9]));
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_ReadByKey);

}  // namespace

BENCHMARK_MAIN();
