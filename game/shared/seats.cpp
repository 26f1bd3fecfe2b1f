/*
 * Converts between seat and token numbers and their names. Parsing is strict and answers 0 for
 * anything malformed, which works as "none" because valid numbers start at 1.
 */
#include "game/shared/seats.hpp"

#include <cstring>

namespace game {

namespace {

constexpr std::string_view kNames[4] = {"user1", "user2", "user3", "user4"};

}  // namespace

std::string_view Seats::name(int seat) { return seat >= 1 && seat <= 4 ? kNames[seat - 1] : std::string_view(); }

int Seats::number(std::string_view name) {
    if (name.size() == 5 && name.substr(0, 4) == "user" && name[4] >= '1' && name[4] <= '4') return name[4] - '0';
    return 0;
}

// Does not check its numbers: seat 5, token 1 gives "q5player1", which tokenIndex turns down.
std::string Seats::tokenName(int seat, int token) {
    std::string name = "q";
    name.append(std::to_string(seat)).append("player").append(std::to_string(token));
    return name;
}

int Seats::tokenIndex(std::string_view name) {
    // A fixed-size comparison in place, which compiles to a few loads rather than a call.
    if (name.size() != 9 || name[0] != 'q' || std::memcmp(name.data() + 2, "player", 6) != 0) return 0;
    const int q = name[1] - '0', m = name[8] - '0';
    if (q < 1 || q > 4 || m < 1 || m > 4) return 0;
    // For "q3player2" this is 4 * 2 + 2 = 10, and seatOfToken gets the seat back as (10 - 1) / 4 +
    // 1 = 3.
    return 4 * (q - 1) + m;
}

int Seats::seatOfToken(std::string_view name) {
    const int i = tokenIndex(name);
    return i == 0 ? 0 : (i - 1) / 4 + 1;
}

}  // namespace game
