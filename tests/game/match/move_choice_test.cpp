#include <gtest/gtest.h>

#include <algorithm>

#include "engine/key_value_store.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace {

using match_testing::Match;
using match_testing::token;
using testing_support::kHome;
using Moves = std::vector<std::string>;
using Tokens = std::vector<int>;

// No draw is scripted here, yet token 1 is the one expected to leave a full base.
TEST(MoveChoice, ComputerSixWithAFullBaseTakesTokenOneOut) {
    Match m;
    m.rolled("user2", 6);
    EXPECT_EQ(m.moves, Moves{"q2player1"});
    EXPECT_TRUE(m.button(2, 1).interactable);
}

TEST(MoveChoice, ComputerDrawsAmongTheEnabledTokensWithEqualChances) {
    // Tokens 1 and 2 in the base, 3 on the track, 4 home: a six enables 1, 2 and 3.
    for (int draw = 0; draw < 3; ++draw) {
        Match m;
        m.put("q2player3", {3, 1, 2});
        m.put("q2player4", kHome);
        // The scripted value is a zero-based index into the enabled tokens, so it must be in place
        // before the roll asks for it. A draw of 2 over {1, 2, 3} gives q2player3.
        m.game.random().script({draw});
        m.rolled("user2", 6);
        EXPECT_EQ(m.enabled(2), (Tokens{1, 2, 3}));
        EXPECT_EQ(m.moves, Moves{"q2player" + std::to_string(draw + 1)}) << draw;
        // An empty script proves that the choice really consumed the draw instead of arriving at
        // the same token by a fixed rule.
        EXPECT_EQ(m.game.random().scriptedLeft(), 0u);
    }
    // Tokens 2 and 4 on the board after a 3: a draw of 0 moves token 2, of 1 token 4.
    for (int draw = 0; draw < 2; ++draw) {
        Match m;
        m.put("q4player2", {1, 1, 2});
        m.put("q4player4", {2, 3, 5});
        m.game.random().script({draw});
        m.rolled("user4", 3);
        EXPECT_EQ(m.moves, Moves{draw == 0 ? "q4player2" : "q4player4"});
    }
    // Every combination of two to four enabled tokens, after a six (the others home) and
    // after a 3 (the others in their base): draw r moves the r-th enabled token.
    const Tokens combinations[] = {{1, 2, 3, 4}, {1, 2, 3}, {2, 3, 4}, {1, 3, 4}, {1, 2, 4}, {1, 2},
                                   {2, 3},       {1, 3},    {1, 4},    {2, 4},    {3, 4}};
    // The eleven combinations hold 4 + 4*3 + 6*2 = 28 possible draws, so the two rolls together
    // run 56 separate matches.
    for (int roll : {6, 3})
        for (const auto& on : combinations)
            for (int draw = 0; draw < static_cast<int>(on.size()); ++draw) {
                Match m;
                for (int t = 1; t <= 4; ++t) {
                    // Enabled tokens stand on positions 1 to 4 of arm 1's first line, where
                    // neither a 3 nor a 6 brings them home or onto another token, so only the draw
                    // decides. Tokens left out must be home for a six, because a six would enable
                    // them in the base.
                    if (std::find(on.begin(), on.end(), t) != on.end()) m.put(token(2, t), {1, 1, t});
                    else if (roll == 6) m.put(token(2, t), kHome);
                }
                m.game.random().script({draw});
                m.rolled("user2", roll);
                const std::string where = "roll " + std::to_string(roll) + " draw " + std::to_string(draw) + " of " +
                                          std::to_string(on.size());
                EXPECT_EQ(m.enabled(2), on) << where;
                EXPECT_EQ(m.moves, Moves{"q2player" + std::to_string(on[draw])}) << where;
                EXPECT_EQ(m.game.random().scriptedLeft(), 0u) << where;
            }
}

// A lone token on the board is moved without a tap, for human and computer seats alike, unless the
// roll carries it past home. Home acts as position 7 of the own column: from 5 a roll of 2
// arrives, while a 3 would make 8 and passes the turn.
TEST(MoveChoice, SingleTokenOnTheBoardMovesAtOnceForEverySeat) {
    struct Case {
        std::string gameType, seat;
        int arm, line, position, roll;
        bool moves;
    };
    const Case cases[] = {
        {"vsComp", "user1", 1, 1, 2, 3, true},   // the human's only token, no tap needed
        {"vsUser", "user3", 4, 3, 4, 5, true},
        {"vsComp", "user1", 1, 2, 5, 2, true},   // lands exactly home
        {"vsComp", "user1", 1, 2, 5, 3, false},  // would overshoot: pass
        {"vsComp", "user2", 2, 2, 6, 1, true},
        {"vsComp", "user2", 2, 2, 6, 2, false},
        {"vsUser", "user4", 4, 2, 2, 5, true},
        {"vsComp", "user1", 1, 2, 1, 5, true},   // the arrow square is not in the home column
    };
    for (const auto& k : cases) {
        Match m({.gameType = k.gameType});
        // The fifth character of a name such as "user3" is the seat digit, which is also the
        // number in its token names.
        const int q = k.seat[4] - '0';
        m.put(token(q, 3), {k.arm, k.line, k.position});
        // Seeding a real token name matters for the passing rows: the "none" expected there can
        // then only have been written during the roll.
        m.game.store().setString("lastMovedPlayerName", "q1player1");
        m.rolled(k.seat, k.roll);
        const std::string where = k.seat + " " + std::to_string(k.line) + "/" + std::to_string(k.position) + " roll " +
                                  std::to_string(k.roll);
        if (k.moves) {
            EXPECT_EQ(m.moves, Moves{"q" + std::to_string(q) + "player3"}) << where;
            EXPECT_EQ(m.game.store().getString("turnFor"), k.seat) << where;
        } else {
            EXPECT_TRUE(m.moves.empty()) << where;
            EXPECT_EQ(m.game.store().getString("lastMovedPlayerName"), "none") << where;
            EXPECT_NE(m.game.store().getString("turnFor"), k.seat) << where;
            EXPECT_TRUE(m.enabled(q).empty()) << where;
        }
    }
}

// Two tokens deep in the home column show each outcome in turn: nobody can move, a human chooses,
// a computer goes home, and a computer has a single legal token.
TEST(MoveChoice, HomeColumnTokensMoveOnlyWithoutOvershooting) {
    // Tokens on home-column positions 4 and 6.
    auto setUp = [](Match& m, int seat) {
        m.put(token(seat, 1), {seat, 2, 4});
        m.put(token(seat, 2), {seat, 2, 6});
    };
    {
        Match m;
        setUp(m, 1);
        // Both tokens overshoot, since 4 + 4 = 8 and 6 + 4 = 10 are past 7, so the turn passes and
        // no last mover remains.
        m.rolled("user1", 4);
        EXPECT_TRUE(m.moves.empty());
        EXPECT_EQ(m.game.store().getString("turnFor"), "user2");
        EXPECT_EQ(m.game.store().getString("lastMovedPlayerName"), "none");
    }
    {
        Match m;
        setUp(m, 1);
        m.rolled("user1", 1);
        EXPECT_EQ(m.enabled(1), (Tokens{1, 2}));
        EXPECT_TRUE(m.moves.empty());  // the human chooses
        EXPECT_EQ(m.game.store().getString("turnFor"), "user1");
    }
    {
        Match m;
        setUp(m, 3);
        // Token 1 would only reach position 5 while token 2 gets home with 6 + 1 = 7, so no draw
        // is needed to prefer token 2.
        m.rolled("user3", 1);
        EXPECT_EQ(m.moves, Moves{"q3player2"});  // home first
    }
    {
        Match m;
        setUp(m, 2);
        // Token 1 arrives home with 4 + 3 = 7, but token 2 would need a 9 and stays disabled.
        m.rolled("user2", 3);
        EXPECT_EQ(m.enabled(2), (Tokens{1}));
        EXPECT_EQ(m.moves, Moves{"q2player1"});  // the only enabled one: no draw
        EXPECT_EQ(m.game.random().scriptedLeft(), 0u);
    }
}

// From position 2 of the own column a six already makes 8, so inside it no position allows the
// move. The arrow square at position 1 is the exception, as 1 + 6 is exactly 7.
TEST(MoveChoice, SixNeverEnablesTokensInsideTheHomeColumn) {
    Match m;
    m.put("q1player1", {1, 2, 2});
    m.put("q1player2", {1, 2, 6});
    m.put("q1player3", {1, 2, 1});  // own arrow square: a six reaches home
    m.put("q1player4", {3, 2, 3});  // another arm's home column is track-like for a six
    m.rolled("user1", 6);
    EXPECT_EQ(m.enabled(1), (Tokens{3, 4}));
    EXPECT_TRUE(m.moves.empty());

    Match none;
    // The four tokens stand on positions 2 to 5, so even the one furthest back overshoots.
    for (int t = 1; t <= 4; ++t) none.put(token(1, t), {1, 2, 1 + t});
    none.game.store().setInt("diceScorePrev", 3);  // past the first turn change
    none.rolled("user1", 6);
    EXPECT_TRUE(none.enabled(1).empty());
    EXPECT_EQ(none.game.store().getString("turnFor"), "user2");  // nothing to move: pass
}

// Pins the computer's order of preference: a capture first, then reaching home, then a draw. Among
// several captures the lowest token number wins, and a target square counts as a capture only when
// exactly one token of another seat stands there.
TEST(MoveChoice, ComputerPrefersACaptureThenHomeThenChance) {
    struct Case {
        const char* what;
        std::function<void(Match&)> setUp;
        int roll;
        std::string moved;
    };
    const Case cases[] = {
        {"capture beats reaching home",
         [](Match& m) {
             // The home move belongs to the lower-numbered token, so token 3 can win only if
             // captures outrank home moves, not through numbering.
             m.put("q2player1", {2, 2, 3});  // home with a 4
             m.put("q2player3", {3, 1, 2});  // lands on (3, 1, 6)
             m.put("q1player1", {3, 1, 6});
         },
         4, "q2player3"},
        {"a capture on a safe square still counts",
         [](Match& m) {
             m.put("q2player1", {2, 1, 2});
             m.put("q2player2", {3, 3, 5});  // lands on (3, 3, 3), a safe square
             m.put("q4player1", {3, 3, 3});
         },
         2, "q2player2"},
        {"two tokens on the target are no capture",
         [](Match& m) {
             // If two tokens on the target counted as a capture, token 2 would be chosen over
             // token 1, which merely gets home.
             m.put("q2player1", {2, 2, 5});  // home with a 2
             m.put("q2player2", {3, 3, 5});
             m.put("q4player1", {3, 3, 3});
             m.put("q1player2", {3, 3, 3});
         },
         2, "q2player1"},
        {"lowest-numbered capture",
         [](Match& m) {
             m.put("q2player2", {2, 1, 2});  // lands on (2, 1, 5)
             m.put("q2player4", {4, 1, 3});  // lands on (4, 1, 6)
             m.put("q3player1", {2, 1, 5});
             m.put("q1player1", {4, 1, 6});
         },
         3, "q2player2"},
        {"home while exactly one other token is home counts as a capture",
         [](Match& m) {
             // Token 4 has a genuine capture on (1, 1, 6), yet token 2 is expected. Its move home
             // is rated as a capture because one other token is home, and between two captures the
             // lower number goes first.
             m.put("q2player2", {2, 2, 4});  // home with a 3
             m.put("q2player1", {3, 1, 1});  // lands on (3, 1, 4) on its own token's square
             m.put("q2player4", {1, 1, 3});
             m.put("q1player4", {1, 1, 6});
             m.put("q3player1", kHome);
         },
         3, "q2player2"},
        {"home with two others home is only a home move",
         [](Match& m) {
             m.put("q2player3", {2, 2, 4});
             m.put("q2player1", {3, 1, 1});
             m.put("q3player1", kHome);
             m.put("q4player2", kHome);
         },
         3, "q2player3"},
        {"teammates are captured alike",
         [](Match& m) {
             m.put("q2player1", {2, 1, 2});
             m.put("q2player2", {1, 3, 4});  // lands on (1, 3, 2)
             m.put("q4player3", {1, 3, 2});
         },
         2, "q2player2"},
    };
    for (const auto& k : cases) {
        // Teams are switched on for each row, but it is the last one that depends on it.
        Match m({.gameType = "vsComp", .players = 4, .colour = "red", .teams = "team"});
        k.setUp(m);
        m.rolled("user2", k.roll);
        EXPECT_EQ(m.moves, Moves{k.moved}) << k.what;
    }
}

TEST(MoveChoice, BaseTokensCaptureTheOnlyOtherBaseToken) {
    // Four players, a six, exactly one of the twelve other tokens still in its base.
    Match m;
    for (int q : {1, 3, 4})
        for (int t = 1; t <= 4; ++t) m.put(token(q, t), {q, 1, 3});
    // A fresh record with zeroed fields puts q4player2 back in its base, leaving it the single one
    // of the twelve others there.
    m.record(4, 2) = game::Player("q4player2", 0, 0, 0, 0, 0, false, false, false, false, 0, 0, false, false, 0, 0, 0,
                                 "none", 4);
    m.put("q2player4", {3, 3, 6});  // on the track, no capture with a six
    auto& c = m.controller();
    // The direct evaluation takes the moving seat from turnFor, so the key has to be set before
    // asking.
    m.game.store().setString("turnFor", "user2");
    // All three base tokens get the same rating for leaving with a six, and the roll below then
    // settles the tie by the lowest number.
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(c.getAfterMovePositionAndLogicForComp(m.record(2, t), 6), "can_die_other");
    m.rolled("user2", 6);
    EXPECT_EQ(m.moves, Moves{"q2player1"});

    // Two players: the empty quadrants' tokens stay in their bases, so nothing is captured there.
    Match two({.gameType = "vsComp", .players = 2});
    two.game.store().setString("turnFor", "user3");
    EXPECT_EQ(two.controller().getAfterMovePositionAndLogicForComp(two.record(3, 1), 6), "random");
}

TEST(MoveChoice, EvaluationFollowsTheTokenAlongItsPath) {
    struct Case {
        std::string seat;
        int q, arm, line, position, score;
        int target[3];  // quadrant, line, position
    };
    const Case cases[] = {
        {"user1", 1, 1, 3, 4, 2, {1, 3, 2}},  // own line 3, short of its end
        {"user1", 1, 1, 3, 4, 5, {1, 2, 2}},  // own line 3 into the home column
        {"user1", 1, 1, 3, 4, 4, {1, 2, 1}},
        {"user1", 1, 2, 3, 4, 2, {2, 3, 2}},  // another arm's line 3
        {"user1", 1, 2, 3, 4, 4, {2, 2, 1}},  // onto its arrow square
        {"user1", 1, 2, 3, 4, 6, {2, 1, 2}},  // round onto its line 1
        {"user1", 1, 1, 2, 2, 3, {1, 2, 5}},  // own home column
        {"user1", 1, 3, 2, 1, 3, {3, 1, 3}},  // another arm's arrow square
        {"user1", 1, 3, 1, 2, 4, {3, 1, 6}},
        {"user3", 3, 4, 1, 5, 3, {1, 3, 5}},  // across the corner from arm 4 to arm 1
        {"user2", 2, 2, 1, 6, 1, {3, 3, 6}},
    };
    for (const auto& k : cases) {
        Match m;
        m.game.store().setString("turnFor", k.seat);
        m.put(token(k.q, 1), {k.arm, k.line, k.position});
        auto& c = m.controller();
        const std::string where = k.seat + " from " + std::to_string(k.arm) + "/" + std::to_string(k.line) + "/" +
                                  std::to_string(k.position) + " by " + std::to_string(k.score);
        EXPECT_EQ(c.getAfterMovePositionAndLogicForComp(m.record(k.q, 1), k.score), "random") << where;
        // The victim belongs to the next seat, wrapping from 4 to 1, so it is never one of the
        // mover's own tokens.
        const int other = k.q == 4 ? 1 : k.q + 1;
        auto& victim = m.record(other, 2);
        victim.quadrant = k.target[0], victim.quadrantLineNumber = k.target[1], victim.quadrantLinePosition = k.target[2];
        EXPECT_EQ(c.getAfterMovePositionAndLogicForComp(m.record(k.q, 1), k.score), "can_die_other") << where;
        // Copying the victim puts an own token on the same square while the opponent stays there.
        // Were own tokens counted, there would be two on the target and the capture rating would
        // be lost.
        m.record(k.q, 2) = victim;  // the seat's own tokens are not compared
        m.record(k.q, 2).name = "q" + std::to_string(k.q) + "player2";
        EXPECT_EQ(c.getAfterMovePositionAndLogicForComp(m.record(k.q, 1), k.score), "can_die_other") << where;
    }
    Match m;
    m.put("q1player1", {1, 2, 1});
    EXPECT_EQ(m.controller().getAfterMovePositionAndLogicForComp(m.record(1, 1), 6), "can_complete");
    m.game.store().setString("turnFor", "user2");  // not its own arm for the evaluation
    EXPECT_EQ(m.controller().getAfterMovePositionAndLogicForComp(m.record(1, 1), 6), "random");
}

// A human seat is left to tap even when just one token is enabled, as long as the board holds
// another choice or a six was rolled. In the third row token 1 would overshoot with 6 + 2 = 8, so
// only token 2 is offered, but two tokens are on the board and nothing moves by itself.
TEST(MoveChoice, HumanSeatsWaitForATapWheneverThereIsAChoice) {
    struct Case {
        std::string gameType, seat;
        int roll;
        std::vector<std::array<int, 4>> tokens;  // token, arm, line, position
        Tokens enabled;
    };
    const Case cases[] = {
        {"vsComp", "user1", 6, {}, {1, 2, 3, 4}},
        {"vsComp", "user1", 6, {{1, 1, 2, 2}, {2, 1, 2, 3}, {3, 1, 2, 4}}, {4}},  // a single enabled token
        {"vsComp", "user1", 2, {{1, 1, 2, 6}, {2, 2, 1, 2}}, {2}},                // one of two on the board
        {"vsUser", "user2", 6, {}, {1, 2, 3, 4}},
        {"vsUser", "user3", 4, {{1, 3, 1, 2}, {2, 4, 3, 3}}, {1, 2}},
        {"vsUser", "user4", 6, {{4, 4, 1, 2}}, {1, 2, 3, 4}},
    };
    for (const auto& k : cases) {
        Match m({.gameType = k.gameType});
        const int q = k.seat[4] - '0';
        for (const auto& t : k.tokens) m.put(token(q, t[0]), {t[1], t[2], t[3]});
        m.rolled(k.seat, k.roll);
        EXPECT_TRUE(m.moves.empty()) << k.gameType << k.seat;
        EXPECT_EQ(m.enabled(q), k.enabled) << k.gameType << k.seat;
        EXPECT_EQ(m.game.store().getString("turnFor"), k.seat);
        for (int other = 1; other <= 4; ++other)
            if (other != q) {
                EXPECT_TRUE(m.enabled(other).empty());
            }
    }
}

// Rolls above six, a remote seat in an online match, a seat called "none" and an unlisted game
// type must neither move a token nor pass the turn. The seeded last mover would turn into "none"
// if a pass happened.
TEST(MoveChoice, NothingHappensForAnUnknownSeatOrRoll) {
    struct Case {
        std::string gameType, seat;
        int roll;
    };
    const Case cases[] = {{"vsComp", "user1", 7}, {"vsComp", "user2", 9}, {"OMP", "user2", 3}, {"vsComp", "none", 3},
                          {"arcade", "user3", 3}};
    for (const auto& k : cases) {
        Match m({.gameType = k.gameType});
        m.game.store().setString("lastMovedPlayerName", "q1player1");
        m.rolled(k.seat, k.roll);
        EXPECT_TRUE(m.moves.empty());
        EXPECT_EQ(m.game.store().getString("turnFor"), k.seat);
        EXPECT_EQ(m.game.store().getString("lastMovedPlayerName"), "q1player1");
    }
}

TEST(MoveChoice, TimedOutLocalSeatChoosesLikeTheComputer) {
    Match m({.gameType = "OMP", .players = 4});
    // The flag has to be up before the roll, since it decides whether the roll waits for a tap or
    // picks a token.
    m.controller().isTimerExpired = true;
    m.rolled("user1", 6);
    EXPECT_EQ(m.moves, Moves{"q1player1"});

    Match user({.gameType = "vsUser"});
    user.controller().isTimerExpired = true;
    // Token 2 gets home with 5 + 2 = 7, while token 4 only reaches arm 4's arrow square, so the
    // computer's preference for home shows.
    user.put("q3player2", {3, 2, 5});
    user.put("q3player4", {4, 3, 2});
    user.rolled("user3", 2);
    EXPECT_EQ(user.moves, Moves{"q3player2"});  // home
}

TEST(MoveChoice, CompletedTokensAreNeverEnabledOrMoved) {
    Match m;
    for (int t = 1; t <= 4; ++t) m.put(token(2, t), kHome);
    m.game.store().setInt("diceScorePrev", 3);
    m.rolled("user2", 6);
    EXPECT_TRUE(m.moves.empty());
    EXPECT_EQ(m.game.store().getString("turnFor"), "user3");
    // Asked directly about a token that is already home, the method itself has to leave the button
    // off and request no move.
    m.controller().checkActivateMoveNonEntryLineComp({}, 6, m.button(2, 1), m.record(2, 1), nullptr);
    EXPECT_TRUE(m.moves.empty());
    EXPECT_FALSE(m.button(2, 1).interactable);
}

}  // namespace
