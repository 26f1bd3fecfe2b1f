#include <gtest/gtest.h>

#include "engine/key_value_store.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace {

using match_testing::Match;
using Rolls = std::vector<std::pair<std::string, int>>;

// A match against the computer whose moves finish at once: a token leaves its base onto
// its start square or stays where it is, then the turn changes as after a walk.
struct QuickMoves : Match {
    explicit QuickMoves(int players) : Match({.gameType = "vsComp", .players = players}) {
        controller().moveRequest = [this](game::MatchTokenMover*, engine::Button& b) { finish(b.gameObject().name()); };
        for (int t = 1; t <= 4; ++t) {
            auto& b = button(1, t);
            b.removeAllListeners();
            b.addListener([this, &b] { finish(b.gameObject().name()); });
        }
    }
    void finish(const std::string& name) {
        moves.push_back(name);
        auto& c = controller();
        c.disableAllPlayers();
        if (record(name).quadrant == 0) put(name, {name[1] - '0', 1, 2});
        game.store().setString("lastMovedPlayerName", name);
        game.store().setString("isLastPlayerDied", "false");
        c.changeTurn();
        c.updateTurn();
    }
};

TEST(MatchScenario, ComputerSeatsRollOncePerTurnAndTheRingGoesRound) {
    QuickMoves m(3);
    auto& s = m.game.store();
    m.rollFor("user1", 6);  // a seat's first roll
    m.rollFor("user1", 3);  // its one token walks without a tap
    m.rollFor("user2", 6);
    m.rollFor("user2", 4);
    m.rollFor("user3", 6);
    m.rollFor("user3", 2);
    m.game.runFor(0.4);
    ASSERT_TRUE(m.game.click("DiceUser1"));
    EXPECT_FALSE(m.game.click("DiceUser1"));  // locked while it rolls
    m.game.runFor(0.66);
    EXPECT_EQ(m.enabled(1), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(m.game.click("q1player3"));
    m.game.runFor(0.4);
    EXPECT_TRUE(m.controller().DiceUser1->interactable);
    ASSERT_TRUE(m.game.click("DiceUser1"));
    m.game.runFor(0.66);
    EXPECT_EQ(s.getString("turnFor"), "user2");
    // Each computer turn: 0.4 s before the press, 0.66 s of rolling.
    m.game.runFor(4 * 1.06);
    EXPECT_EQ(m.rolls, (Rolls{{"user1", 6}, {"user1", 3}, {"user2", 6}, {"user2", 4}, {"user3", 6}, {"user3", 2}}));
    EXPECT_EQ(m.moves, (std::vector<std::string>{"q1player3", "q1player3", "q2player1", "q2player1", "q3player1", "q3player1"}));
    EXPECT_EQ(s.getString("turnFor"), "user1");
    EXPECT_EQ(s.getString("turnForPrev"), "user3");
    EXPECT_EQ(s.getString("turnForPrevToPrev"), "user3");
    EXPECT_EQ(s.getInt("diceScorePrev"), 2);
    EXPECT_EQ(s.getInt("diceScorePrevToPrev"), 6);
    m.game.runFor(0.4);
    EXPECT_TRUE(m.controller().DiceUser1->interactable);
    EXPECT_FALSE(m.controller().DiceUser2->interactable);
    EXPECT_EQ(m.game.random().scriptedLeft(), 0u);
    // The human is never pressed for.
    m.game.runFor(3.0);
    EXPECT_EQ(m.rolls.size(), 6u);
}

TEST(MatchScenario, SixesInARowAndAPassKeepTheHistoryStraight) {
    QuickMoves m(2);
    auto& s = m.game.store();
    // user1: its first roll (token 1 out), a six (second in a row), then no six after two.
    m.rollFor("user1", 6);
    m.rollFor("user1", 6);
    m.rollFor("user1", 5);
    m.game.runFor(0.4);
    ASSERT_TRUE(m.game.click("DiceUser1"));
    m.game.runFor(0.66);
    ASSERT_TRUE(m.game.click("q1player1"));
    m.game.runFor(0.4);
    ASSERT_TRUE(m.game.click("DiceUser1"));
    m.game.runFor(0.66);
    EXPECT_EQ(m.enabled(1), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(m.game.click("q1player2"));
    m.game.runFor(0.4);
    ASSERT_TRUE(m.game.click("DiceUser1"));
    m.game.runFor(0.66);
    EXPECT_EQ(m.rolls, (Rolls{{"user1", 6}, {"user1", 6}, {"user1", 5}}));
    // Two tokens on the board after a 5: the human chooses; nothing moves on its own.
    EXPECT_EQ(m.enabled(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(s.getString("turnFor"), "user1");
    ASSERT_TRUE(m.game.click("q1player2"));
    EXPECT_EQ(s.getString("turnFor"), "user3");
    EXPECT_EQ(s.getInt("diceScorePrev"), 5);
    EXPECT_EQ(s.getInt("diceScorePrevToPrev"), 6);
    EXPECT_TRUE(m.enabled(1).empty());
    // The computer's die is pressed once, 0.4 s after the turn is shown.
    m.game.runFor(0.39);
    EXPECT_EQ(m.rolls.size(), 3u);
    m.game.runFor(0.67);
    ASSERT_EQ(m.rolls.size(), 4u);
    EXPECT_EQ(m.rolls.back().first, "user3");
}

}  // namespace
