/*
 * Plays whole offline matches up to the results and then checks the final board. playToTheEnd acts
 * for the human seats, clicking a die or a token whenever the game accepts it. The test then takes
 * the winner from the store and compares the tokens' records with their board addresses. The match
 * and the choice of tokens are both seeded, so a failing run can be repeated from the seed in its
 * trace.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "tests/game/walk/walk_fixture.hpp"

namespace {

using namespace walk_testing;

struct Kind {
    std::string gameType;
    int players;
    std::string team;
};

// Plays a whole match as its human seats would: tap the die when it can be tapped, then
// one of the tokens that can be tapped, chosen by the test's own seeded numbers.
// Returns the number of taps.
int playToTheEnd(Match& match, uint64_t seed) {
    std::mt19937_64 choose(seed);
    auto& app = match.game.app();
    auto& c = match.controller();
    int taps = 0;
    // The cap on the game clock ends the loop when a match gets stuck; the caller's check then
    // fails and reports the number of taps.
    while (!c.isWinnerModalOpened && app.clock().time() < 7200) {
        bool acted = false;
        // click returns false for a die that cannot be tapped, so the search stops at the first
        // seat whose die can.
        for (int seat = 1; seat <= 4 && !acted; ++seat)
            acted = match.game.click("DiceUser" + std::to_string(seat));
        if (!acted) {
            std::vector<std::string> enabled;
            for (int q = 1; q <= 4; ++q)
                for (int m = 1; m <= 4; ++m)
                    if (c.tokenButton(q, m)->interactable && match.game.find(token(q, m))) enabled.push_back(token(q, m));
            // The check for an empty list also guards the modulo, which would otherwise divide by
            // zero.
            if (!enabled.empty()) acted = match.game.click(enabled[choose() % enabled.size()]);
        }
        taps += acted ? 1 : 0;
        // Skips idle frames up to 60 ahead on the clock, so that waits between moves are not
        // stepped through frame by frame, and then runs one frame.
        app.skipIdleFrames(app.clock().time() + 60);
        app.runFrame();
    }
    return taps;
}

TEST(WholeMatches, SeededOfflineMatchesPlayToAWinnerWithAllTokensHome) {
    struct Run {
        Kind kind;
        uint64_t seed;
    };
    const Run runs[] = {{{"vsComp", 2, "none"}, 1},   {{"vsComp", 3, "none"}, 2},   {{"vsComp", 4, "none"}, 3},
                        {{"vsUser", 2, "single"}, 4}, {{"vsUser", 3, "single"}, 5}, {{"vsUser", 4, "single"}, 6},
                        {{"vsUser", 4, "team"}, 7},   {{"vsUser", 4, "team"}, 8}};
    for (const auto& [kind, seed] : runs) {
        {
            SCOPED_TRACE(kind.gameType + " " + std::to_string(kind.players) + " " + kind.team + " seed " +
                         std::to_string(seed));
            testing_support::Harness::Options options;
            options.seed = seed;
            Match match({.gameType = kind.gameType, .players = kind.players, .teams = kind.team}, options);
            const int taps = playToTheEnd(match, seed * 7919);
            ASSERT_TRUE(match.controller().isWinnerModalOpened) << "no winner after " << taps << " taps";
            auto& s = match.game.store();
            const std::string winner = s.getString("winningUser");
            // Must hold before the fifth character is read: "user3" gives '3' - '0' = 3.
            ASSERT_EQ(winner.size(), 5u);
            const int q = winner[4] - '0';
            std::vector<int> quadrants{q};
            // Partners sit opposite each other, 1 with 3 and 2 with 4, so a team win needs all
            // eight of their tokens home.
            if (kind.team == "team") quadrants.push_back(q > 2 ? q - 2 : q + 2);
            for (int wq : quadrants)
                for (int m = 1; m <= 4; ++m) EXPECT_TRUE(match.record(token(wq, m)).isCompeleted) << token(wq, m);
            // Seats that do not play never moved.
            if (kind.players == 2)
                for (int m = 1; m <= 4; ++m) {
                    // Two-player matches use quadrants 1 and 3. A quadrant of 0 marks a token that
                    // has not entered the board.
                    EXPECT_EQ(match.record(token(2, m)).quadrant, 0);
                    EXPECT_EQ(match.record(token(4, m)).quadrant, 0);
                }
            // Every token on the board stands exactly on the square of its address.
            for (int tq = 1; tq <= 4; ++tq)
                for (int m = 1; m <= 4; ++m) {
                    const Player& p = match.record(token(tq, m));
                    if (p.quadrant == 0) {
                        EXPECT_EQ(p.currentPositionX, 0);
                        continue;
                    }
                    const auto at = pointOf({p.quadrant, p.quadrantLineNumber, p.quadrantLinePosition}, tq);
                    EXPECT_EQ(p.currentPositionX, at.x) << p.name;
                    EXPECT_EQ(p.currentPositionY, at.y) << p.name;
                }
            EXPECT_EQ(s.getString("winnerModalOpenedFrom"), "userLost");
        }
    }
}

}  // namespace
