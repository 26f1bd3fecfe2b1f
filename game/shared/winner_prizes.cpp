/*
 * Works out the first and second prize of a match from the stake, the player count and
 * percentages, passed in or read from the store.
 */
#include "game/shared/winner_prizes.hpp"

#include <cstdint>

#include "engine/key_value_store.hpp"

namespace game {

namespace {

// Wraps like the 32-bit integers the amounts are defined in, without undefined overflow.
int32_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
int32_t mul(int32_t a, int32_t b) { return wrap(static_cast<int64_t>(a) * b); }
int32_t sub(int32_t a, int32_t b) { return wrap(static_cast<int64_t>(a) - b); }
// The product wraps before the division, so the result is exact only while total × pct fits 32
// bits. 250 at 33 percent is 8250 / 100 = 82.
int32_t percent(int32_t total, int32_t pct) { return mul(total, pct) / 100; }

}  // namespace

WinnerPrizes WinnerPrizes::compute(int betAmount, int numOfPlayers, int deduction2P, int deduction3P,
                                   int deduction4P, int secondShare3P, int secondShare4P) {
    const int32_t total = mul(betAmount, numOfPlayers);
    switch (numOfPlayers) {
        case 2: return {percent(total, sub(100, deduction2P)), 0};
        // Both percentages apply to the same full total. A stake of 100 with deduction 30 and
        // share 20 gives total 300, first 300 × 70 / 100 = 210 and second 300 × 20 / 100 = 60.
        case 3: return {percent(total, sub(100, deduction3P)), percent(total, secondShare3P)};
        case 4: return {percent(total, sub(100, deduction4P)), percent(total, secondShare4P)};
        default: return {};
    }
}

WinnerPrizes WinnerPrizes::fromStore(const engine::KeyValueStore& s) {
    return compute(s.getInt("betAmount"), s.getInt("numOfPlayers"), s.getInt("betAmountDeduction2P"),
                   s.getInt("betAmountDeduction3P"), s.getInt("betAmountDeduction4P"), s.getInt("SecondWinnerAmount3P"),
                   s.getInt("SecondWinnerAmount4P"));
}

int WinnerPrizes::forType(std::string_view winnerType) const {
    if (winnerType == "winner1") return first;
    if (winnerType == "winner2") return second;
    return 0;
}

}  // namespace game
