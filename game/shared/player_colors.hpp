#pragma once
#include <string>
#include <string_view>

#include "engine/math.hpp"

namespace game {

// The four colours of the board, 0..3: red, blue, green, yellow. The colour the local player
// chose ("playingUserColor") plays seat 1, the colours after it seats 2, 3 and 4.
class PlayerColors {
public:
    static std::string_view name(int colour);
    // 0..3 for a colour's name, -1 for any other.
    static int indexOf(std::string_view name);
    // The colour of seat 1..4 when colour `first` plays seat 1.
    static int ofSeat(int first, int seat) { return (first + seat - 1) % 4; }
    // The tint of a disabled token.
    static engine::Color tint(int colour);
    // "Sprites/<colour><suffix>".
    static std::string sprite(int colour, std::string_view suffix);
};

}  // namespace game
