#pragma once
#include <string>
#include <string_view>

namespace game {

// Names and numbers of the seats and their tokens. Seat n (1..4) is "user<n>"; token m
// (1..4) of seat q is "q<q>player<m>", at index 4 * (q - 1) + m (1..16) of the token table.
class Seats {
public:
    // "user1".."user4"; empty for any other number.
    static std::string_view name(int seat);
    // 1..4 for "user1".."user4", 0 for any other name.
    static int number(std::string_view name);

    static std::string tokenName(int seat, int token);
    // 1..16 for "q1player1".."q4player4", 0 for any other name.
    static int tokenIndex(std::string_view name);
    // The seat 1..4 a token name belongs to, 0 for any other name.
    static int seatOfToken(std::string_view name);
};

}  // namespace game
