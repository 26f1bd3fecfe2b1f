/*
 * Checks the conversions between seats, token names, table indexes and board colours in both
 * directions, including what they give for names and numbers out of range. Misses give 0 or an
 * empty name for seats and -1 for colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/shared/player_colors.hpp"
#include "game/shared/seats.hpp"

namespace {

using game::PlayerColors;
using game::Seats;

TEST(Seats, NamesAndNumbersGoBothWays) {
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_EQ(Seats::number(Seats::name(seat)), seat);
        for (int token = 1; token <= 4; ++token) {
            const std::string name = Seats::tokenName(seat, token);
            // Four tokens per seat, counted from 1: q3player2 is 4 * (3 - 1) + 2 = 10, which
            // leaves 0 free to mean no token.
            EXPECT_EQ(Seats::tokenIndex(name), 4 * (seat - 1) + token) << name;
            EXPECT_EQ(Seats::seatOfToken(name), seat) << name;
        }
    }
    EXPECT_EQ(Seats::name(1), "user1");
    EXPECT_EQ(Seats::tokenName(3, 2), "q3player2");
}

TEST(Seats, OtherNamesHaveNoNumber) {
    for (const char* name : {"", "none", "user", "user0", "user5", "user12", "User1", "usex1", "xuser1", "diceUser1"})
        EXPECT_EQ(Seats::number(name), 0) << name;
    // The empty name given for a bad seat number converts back to 0 above.
    EXPECT_EQ(Seats::name(0), "");
    EXPECT_EQ(Seats::name(5), "");
    // Token names outside the table would index past it.
    for (const char* name : {"", "none", "dummyPlayer", "q0player1", "q5player1", "q1player0", "q1player5",
                             "q1player12", "q1Player1", "q1plxyer1", "q1playex1", "p1player1", "q1playerX"}) {
        EXPECT_EQ(Seats::tokenIndex(name), 0) << name;
        EXPECT_EQ(Seats::seatOfToken(name), 0) << name;
    }
}

TEST(PlayerColors, TheChosenColourPlaysSeatOneAndTheOthersFollowRoundTheBoard) {
    const int blue = PlayerColors::indexOf("blue");
    ASSERT_EQ(blue, 1);
    const char* seats[4] = {"blue", "green", "yellow", "red"};
    // Seats walk the colour order from the chosen one and wrap: blue, green, yellow, then red.
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(PlayerColors::name(PlayerColors::ofSeat(blue, seat)), seats[seat - 1]) << seat;
    EXPECT_EQ(PlayerColors::indexOf("purple"), -1);
    EXPECT_EQ(PlayerColors::indexOf("Red"), -1);
    EXPECT_EQ(PlayerColors::sprite(PlayerColors::indexOf("yellow"), "_profile"), "Sprites/yellow_profile");
}

}  // namespace
