#pragma once
// The texts both simulators write: squares, token names and fixed-point numbers.
#include <array>
#include <cmath>
#include <string>

#include "game/shared/seats.hpp"

namespace app::sim {

using Square = std::array<int, 3>;  // quadrant, line, position

// Token 0..15 by the board's order: q1player1 .. q4player4.
inline std::string tokenName(int index) { return game::Seats::tokenName(index / 4 + 1, index % 4 + 1); }

inline std::string squareText(const Square& s) {
    if (s[0] == 0) return "base";
    if (s[0] == 5) return "home";
    std::string text = "(";
    text.append(std::to_string(s[0])).append(",").append(std::to_string(s[1])).append(",").append(std::to_string(s[2])).append(")");
    return text;
}

// A non-negative time or count with a fixed number of decimals (integer arithmetic: fast and exact).
inline std::string fixed(double v, int decimals) {
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const long long units = std::llround(v * static_cast<double>(scale));
    if (decimals == 0) return std::to_string(units);
    const std::string frac = std::to_string(units % scale);
    return std::to_string(units / scale) + "." + std::string(decimals - frac.size(), '0') + frac;
}

}  // namespace app::sim
