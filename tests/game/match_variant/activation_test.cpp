/*
 * Checks what follows a finished roll: which tokens are offered, which one walks at once, when the
 * turn passes, and which token a computer seat picks. A test places tokens with put(), hands over
 * a roll with rolled() and lets game time run with runFor() before it reads the token records and
 * the stored turn. Token places and any scripted draw have to be set before rolled(). The last
 * test skips the roll and asks the rating function directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/random.hpp"
#include "tests/game/match_variant/variant_fixture.hpp"

namespace {

using game::BoardAddress;
using variant_testing::kHome;
using variant_testing::VariantMatch;

// Token number and where it stands; the seat's other tokens wait in their base.
using Placement = std::vector<std::pair<int, BoardAddress>>;

// Home counts as square 7 of the home column, so a token there may move if its square plus the
// roll is at most 7: 3 + 4 = 7 is offered, 3 + 5 = 8 is not.
TEST(VariantActivation, OffersMovesOrPassesBySeatRollAndHomeColumnSquare) {
    struct Case {
        const char* what;
        std::string mode, seat;
        Placement tokens;
        int roll;
        std::vector<int> enabled;  // left interactable, waiting for a tap
        int moved;                 // token moved at once, 0 for none
        std::string next;          // the turn afterwards
    };
    // Only a token alone on the board walks at once. In the 5 row token 1 cannot move, yet token 2
    // is merely offered, because two tokens are out.
    const Case cases[] = {
        {"six, all in the base: all offered", "vsUser", "user2", {}, 6, {1, 2, 3, 4}, 0, "user2"},
        {"six, one movable token: only offered", "vsUser", "user2",
         {{2, kHome}, {3, kHome}, {4, kHome}}, 6, {1}, 0, "user2"},
        {"six on home squares 2 to 6 or home: pass (a first six plays again)", "vsUser", "user2",
         {{1, {2, 2, 2}}, {2, {2, 2, 6}}, {3, kHome}, {4, kHome}}, 6, {}, 0, "user2"},
        {"six on home square 1 and the track", "vsComp", "user1",
         {{1, {1, 2, 1}}, {2, {3, 1, 4}}, {3, kHome}, {4, {1, 2, 3}}}, 6, {1, 2}, 0, "user1"},
        {"a 3, one token on the track: moves at once", "vsUser", "user3", {{2, {4, 1, 4}}}, 3, {}, 2, "user4"},
        {"a 3, the lone token on home square 5: pass", "vsUser", "user3", {{2, {3, 2, 5}}}, 3, {}, 0, "user4"},
        {"a 2, the lone token on home square 5: moves home", "vsComp", "user1", {{4, {1, 2, 5}}}, 2, {}, 4, "user1"},
        {"a 4, all in the base: pass", "vsUser", "user4", {}, 4, {}, 0, "user1"},
        {"a 4, home squares 4 and 6: pass", "vsUser", "user2", {{1, {2, 2, 4}}, {3, {2, 2, 6}}}, 4, {}, 0, "user3"},
        {"a 1, home squares 4 and 6: both offered", "vsUser", "user2", {{1, {2, 2, 4}}, {3, {2, 2, 6}}}, 1, {1, 3}, 0, "user2"},
        {"a 4 reaches home from square 3", "vsUser", "user1", {{1, {1, 2, 3}}, {2, {2, 1, 1}}}, 4, {1, 2}, 0, "user1"},
        {"a 5 overshoots home from square 3", "vsUser", "user1", {{1, {1, 2, 3}}, {2, {2, 1, 1}}}, 5, {2}, 0, "user1"},
        {"a roll of 7 does nothing", "vsUser", "user1", {{1, {1, 1, 3}}}, 7, {}, 0, "user1"},
        {"an online kind does nothing for seat 2", "OMP", "user2", {{1, {2, 1, 3}}}, 3, {}, 0, "user2"},
    };
    for (const Case& k : cases) {
        VariantMatch m({.gameType = "vsUser", .players = 4});
        // Swapped after a normal four-seat set-up, so the online row differs in the stored kind
        // and not in how the board was built.
        m.game.store().setString("gameType", k.mode);
        const int q = k.seat[4] - '0';
        for (const auto& [t, at] : k.tokens) m.put(q, t, at);
        m.rolled(k.seat, k.roll);
        EXPECT_EQ(m.enabled(q), k.enabled) << k.what;
        // Allows 0.4 seconds per square and a margin: 1.4 seconds for a 3.
        m.game.runFor(0.4 * k.roll + 0.2);
        EXPECT_EQ(m.lastMoved(), k.moved ? variant_testing::token(q, k.moved) : "none") << k.what;
        EXPECT_EQ(m.turn(), k.next) << k.what;
    }
}

// With a six a token leaves the base; otherwise a capture comes before bringing a token home, and
// of two captures the lower token number wins.
TEST(VariantActivation, TheComputerLeavesTheBaseCapturesThenGoesHome) {
    struct Case {
        const char* what;
        Placement own;     // seat 2's tokens
        Placement others;  // (quadrant * 10 + token, square) of other seats
        int roll;
        int moved;
    };
    // In the second row token 1 would reach the empty {3, 1, 3}, while token 3 goes from {2, 1, 2}
    // to {2, 1, 4}, where one token of seat 1 stands. In the fourth, {3, 1, 4} holds two tokens,
    // so token 4 goes home with 4 + 3 = 7.
    const Case cases[] = {
        {"six, all four in the base: token 1", {}, {}, 6, 1},
        {"the later candidate captures", {{1, {3, 1, 1}}, {3, {2, 1, 2}}}, {{11, {2, 1, 4}}}, 2, 3},
        {"two capture: the lower number", {{2, {3, 1, 1}}, {3, {2, 1, 2}}}, {{11, {2, 1, 4}}, {41, {3, 1, 3}}}, 2, 2},
        {"two tokens on the target: no capture, home first", {{1, {3, 1, 1}}, {4, {2, 2, 4}}},
         {{11, {3, 1, 4}}, {31, {3, 1, 4}}}, 3, 4},
        {"a capture before a token home", {{1, {2, 2, 4}}, {2, {3, 1, 1}}}, {{31, {3, 1, 4}}}, 3, 2},
    };
    for (const Case& k : cases) {
        VariantMatch m({.gameType = "vsComp", .players = 4});
        for (const auto& [t, at] : k.own) m.put(2, t, at);
        for (const auto& [qt, at] : k.others) m.put(qt / 10, qt % 10, at);
        std::vector<BoardAddress> before;
        for (int t = 1; t <= 4; ++t) before.push_back({m.record(2, t).quadrant, m.record(2, t).quadrantLineNumber,
                                                      m.record(2, t).quadrantLinePosition});
        m.rolled("user2", k.roll);
        // Until the move has ended: the seat's next roll, after a six or a capture, changes nothing yet.
        m.game.runFor(k.roll == 6 ? 0.3 : 0.4 * k.roll + 0.1);
        for (int t = 1; t <= 4; ++t) {
            const BoardAddress now{m.record(2, t).quadrant, m.record(2, t).quadrantLineNumber,
                                   m.record(2, t).quadrantLinePosition};
            // Checks both sides: the picked token has left its address and the other three have
            // not.
            EXPECT_EQ(now != before[t - 1], t == k.moved) << k.what << ": token " << t;
        }
    }
}

TEST(VariantActivation, TheComputersRandomPickReadsTheCandidatesTableAtTheDraw) {
    struct Case {
        std::vector<int> candidates;  // on the track; the others are home
        int draw;
        int moved;
    };
    // The draw is an index from 0 into the candidates: with {1, 3, 4} a draw of 1 picks token 3.
    const Case cases[] = {
        {{2, 3, 4}, 0, 2}, {{2, 3, 4}, 1, 3}, {{2, 3, 4}, 2, 4}, {{1, 2, 3, 4}, 3, 4}, {{1, 2, 3, 4}, 1, 2},
        {{1, 3, 4}, 1, 3}, {{1, 2, 4}, 2, 4}, {{1, 4}, 0, 1}, {{1, 4}, 1, 4}, {{2, 3}, 1, 3},
    };
    for (const Case& k : cases) {
        VariantMatch m({.gameType = "vsComp", .players = 4});
        for (int t = 1; t <= 4; ++t) m.put(3, t, kHome);
        int square = 1;
        for (int t : k.candidates) m.put(3, t, {4, 1, square++});
        std::vector<int> before;
        // The position alone tells a move here because the starts are squares 1 to 4. From square
        // 5 a 3 ends on position 5 of the next arm, as the rating test below shows, and would look
        // like no move.
        for (int t = 1; t <= 4; ++t) before.push_back(m.record(3, t).quadrantLinePosition);
        m.game.random().script({k.draw});
        m.rolled("user3", 3);
        m.game.runFor(1.3);
        for (int t = 1; t <= 4; ++t)
            EXPECT_EQ(m.record(3, t).quadrantLinePosition != before[t - 1], t == k.moved)
                << "draw " << k.draw << " token " << t;
    }
}

TEST(VariantActivation, TheRatingCountsTheOtherSeatsTokensOnTheTarget) {
    VariantMatch m({.gameType = "vsComp", .players = 4});
    auto& c = m.c();
    m.game.store().setString("turnFor", "user2");
    // Rating does not move the token, so the same one is rated again while other seats' tokens are
    // placed.
    auto rate = [&](int t, int score) { return c.getAfterMovePositionAndLogicForComp(m.record(2, t), score); };

    // Line 1, position 5 with a 3 lands on the next arm's line 3, position 5.
    m.put(2, 1, {2, 1, 5});
    EXPECT_EQ(rate(1, 3), "random");
    m.put(4, 2, {3, 3, 5});
    EXPECT_EQ(rate(1, 3), "can_die_other");
    m.put(1, 3, {3, 3, 5});
    EXPECT_EQ(rate(1, 3), "random");  // two on the square

    // From the own home column a 3 reaches home from square 4; one other seat's token
    // already home makes it a capture, as if home were a square.
    m.put(2, 2, {2, 2, 4});
    EXPECT_EQ(rate(2, 3), "can_complete");
    m.put(3, 1, kHome);
    EXPECT_EQ(rate(2, 3), "can_die_other");
    m.put(4, 1, kHome);
    EXPECT_EQ(rate(2, 3), "can_complete");

    // A base token's target is the base: a capture when exactly one other seat's token waits there.
    EXPECT_EQ(rate(3, 6), "random");
    // Eight tokens of the other seats wait in their bases before this loop. It sends out each of
    // them except seat 4's token 4, which leaves exactly one.
    for (int q : {1, 3, 4})
        for (int t = 1; t <= 4; ++t)
            if (m.record(q, t).quadrant == 0 && !(q == 4 && t == 4)) m.put(q, t, {q, 1, 1});
    EXPECT_EQ(rate(3, 6), "can_die_other");
}

}  // namespace
