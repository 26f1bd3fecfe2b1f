#pragma once
#include <array>
#include <cstdint>

namespace game {

// The stakes of online matches, in coins, by ladder position.
inline constexpr std::array<int32_t, 12> kStakeLadder = {100,   200,   500,    1000,   2000,   5000,
                                                         10000, 20000, 50000, 100000, 200000, 500000};

}  // namespace game
