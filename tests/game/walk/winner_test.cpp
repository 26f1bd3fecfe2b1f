/*
 * Checks who wins and when a match is over, first through the pure functions of WinnerRules and
 * then through whole matches. The match tests put tokens close to home with nearlyDone, let the
 * last step land, and read the result from the store, the scene objects and the controller.
 * Offline the first finished seat, or the first finished pair in team play, ends the match. Online
 * it depends on the number of players, how many of them left and how many winners there are.
 */
#include <gtest/gtest.h>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "game/board/winner_rules.hpp"
#include "game/shared/app_state.hpp"
#include "tests/game/walk/walk_fixture.hpp"

namespace {

using namespace walk_testing;
using game::WinnerRules;

// The name depends on seat, player count and game type together. user3 is "Player3" among four
// users but "Player2" among two, because a two-player match uses seats 1 and 3. Seats that are not
// in play, and online game types, give "none".
TEST(WinnerRules, DisplayNames) {
    struct Case {
        std::string seat;
        int players;
        std::string gameType, name;
    };
    const Case cases[] = {
        {"user1", 4, "vsUser", "Player1"},  {"user1", 2, "vsComp", "You"},       {"user1", 3, "OMP", "none"},
        {"user2", 4, "vsUser", "Player2"},  {"user2", 3, "vsComp", "Computer1"}, {"user2", 2, "vsComp", "none"},
        {"user3", 4, "vsUser", "Player3"},  {"user3", 3, "vsComp", "Computer2"}, {"user3", 2, "vsUser", "Player2"},
        {"user3", 2, "vsComp", "Computer"}, {"user4", 4, "vsUser", "Player4"},   {"user4", 4, "vsComp", "Computer3"},
        {"user4", 3, "vsComp", "none"},     {"user4", 2, "vsUser", "none"},      {"user2", 4, "PWF", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinnerRules::displayName(c.seat, c.players, c.gameType), c.name) << c.seat << " " << c.players << " " << c.gameType;
    // Opposite seats form a team, so 1 and 3 must give the same name, and so must 2 and 4.
    EXPECT_EQ(WinnerRules::teamName(1), "Team1 (Player1 & Player3)");
    EXPECT_EQ(WinnerRules::teamName(3), "Team1 (Player1 & Player3)");
    EXPECT_EQ(WinnerRules::teamName(2), "Team2 (Player2 & Player4)");
    EXPECT_EQ(WinnerRules::teamName(4), "Team2 (Player2 & Player4)");
}

// Offline one winner is enough. Online each player who left lowers the number of winners needed:
// four players with nobody or one gone need two, and with two gone they need one.
TEST(WinnerRules, TheMatchEnds) {
    struct Case {
        std::string gameType;
        int players, left;
        std::string w1, w2;
        bool ends;
    };
    // Covers the edges too: no winner at all does not end a match, and neither does a player count
    // of 5, even with two winners.
    const Case cases[] = {
        {"vsComp", 4, 0, "none", "none", false}, {"vsComp", 4, 0, "user2", "none", true},
        {"vsUser", 2, 0, "user3", "none", true}, {"OMP", 2, 0, "user3", "none", true},
        {"PWF", 2, 1, "user1", "none", true},    {"OMP", 3, 0, "user1", "none", false},
        {"OMP", 3, 0, "user1", "user2", true},   {"OMP", 3, 1, "user1", "none", true},
        {"PWF", 3, 2, "user1", "user2", false},  {"OMP", 4, 0, "user1", "none", false},
        {"OMP", 4, 1, "user1", "none", false},   {"PWF", 4, 1, "user4", "user1", true},
        {"OMP", 4, 2, "user1", "none", true},    {"OMP", 4, 3, "user1", "user2", false},
        {"OMP", 5, 0, "user1", "user2", false},  {"OMP", 2, 0, "none", "none", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinnerRules::matchEnds(c.gameType, c.players, c.left, c.w1, c.w2), c.ends)
            << c.gameType << " " << c.players << " left " << c.left << " " << c.w1 << "/" << c.w2;
}

// Three tokens of `q` home, the fourth one step from home.
void nearlyDone(Match& match, int q) {
    for (int m = 1; m <= 3; ++m) match.put(token(q, m), kHome);
    // Position 6 is the last square of the home column, so a single step finishes the seat.
    match.put(token(q, 4), {q, 2, 6});
}

// The winner moves by a local tap, which would otherwise pass the turn on, so an unchanged turn
// shows that the end of the match took precedence.
TEST(Winners, OfflineTheFirstSeatHomeEndsTheMatch) {
    struct Case {
        std::string gameType;
        int players;
        int quadrant;
        std::string displayName;
    };
    const Case cases[] = {{"vsComp", 4, 1, "You"},      {"vsComp", 4, 4, "Computer3"}, {"vsComp", 2, 3, "Computer"},
                          {"vsUser", 3, 2, "Player2"}, {"vsUser", 4, 3, "Player3"},   {"vsComp", 3, 3, "Computer2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType + " " + std::to_string(c.players) + " quadrant " + std::to_string(c.quadrant));
        Match match({.gameType = c.gameType, .players = c.players, .teams = c.gameType == "vsUser" ? "single" : "none"});
        nearlyDone(match, c.quadrant);
        const std::string seat = "user" + std::to_string(c.quadrant);
        match.game.store().setString("turnFor", seat);
        match.tap(token(c.quadrant, 4), 1);
        // One step lands after 0.4 s, and the winner is decided at the landing.
        match.game.runFor(0.41);
        auto& s = match.game.store();
        EXPECT_EQ(s.getString("winningUser"), seat);
        EXPECT_EQ(s.getString("winningUserPlayer"), c.displayName);
        EXPECT_EQ(s.getString("winningUser2"), "none");
        EXPECT_EQ(s.getString("winnerModalOpenedFrom"), "userLost");
        EXPECT_EQ(s.getString("lastMovedPlayerName"), token(c.quadrant, 4));
        // The end of the match: no turn change, no dice, no back button.
        EXPECT_EQ(s.getString("turnFor"), seat);
        // Still "none" because no turn change took place, not even one back to the same seat.
        EXPECT_EQ(s.getString("turnForPrev"), "none");
        EXPECT_FALSE(match.game.object("BackButton").activeSelf());
        for (int n = 1; n <= 4; ++n)
            EXPECT_FALSE(match.game.object("User" + std::to_string(n) + "DiceContainer").activeSelf());
        EXPECT_TRUE(match.controller().isWinnerModalOpened);
    }
}

TEST(Winners, ATokenHomeThatDoesNotFinishASeatGivesAnotherTurn) {
    Match match({.gameType = "vsUser", .players = 4, .teams = "single"});
    match.put("q2player1", kHome);
    match.put("q2player2", {2, 2, 5});
    match.game.store().setString("turnFor", "user2");
    // Two steps from {2, 2, 5} end exactly at home. A roll of 2 normally passes the turn, so user2
    // keeping it comes from the token that got home.
    match.tap("q2player2", 2);
    match.game.runFor(0.81);
    EXPECT_EQ(match.game.store().getString("winningUser"), "none");
    EXPECT_EQ(match.game.store().getString("turnFor"), "user2");
    EXPECT_FALSE(match.controller().isWinnerModalOpened);
    // Two tokens of one seat at home share its home square.
    EXPECT_EQ(match.record("q2player1").shiftDirection, "left");
    // The two are shifted to opposite sides so that both stay visible on the one square.
    EXPECT_EQ(match.record("q2player2").shiftDirection, "right");
}

TEST(Winners, TeamPlayNeedsAllEightTokensOfThePair) {
    {
        // Quadrant 1 finishes while its teammate still plays: no winner.
        Match match({.gameType = "vsUser", .players = 4, .teams = "team"});
        nearlyDone(match, 1);
        match.put("q3player1", kHome);
        // Now five tokens of the pair are home, the four of quadrant 1 and one of quadrant 3,
        // which is not enough.
        match.replay("q1player4", 1);
        EXPECT_EQ(match.game.store().getString("winningUser"), "none");
        EXPECT_FALSE(match.controller().isWinnerModalOpened);
    }
    struct Case {
        int done, finisher;
        std::string seat, name;
    };
    const Case cases[] = {{1, 3, "user3", "Team1 (Player1 & Player3)"}, {3, 1, "user1", "Team1 (Player1 & Player3)"},
                          {2, 4, "user4", "Team2 (Player2 & Player4)"}, {4, 2, "user2", "Team2 (Player2 & Player4)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seat);
        Match match({.gameType = "vsUser", .players = 4, .teams = "team"});
        // The teammate is complete before the finisher moves, so this single step brings in the
        // eighth token. The stored seat is the one that made the step, while the name is that of
        // the team: with 1 done and 3 finishing, user3 and Team1.
        for (int m = 1; m <= 4; ++m) match.put(token(c.done, m), kHome);
        nearlyDone(match, c.finisher);
        match.replay(token(c.finisher, 4), 1);
        EXPECT_EQ(match.game.store().getString("winningUser"), c.seat);
        EXPECT_EQ(match.game.store().getString("winningUserPlayer"), c.name);
        EXPECT_TRUE(match.controller().isWinnerModalOpened);
    }
}

// Follows one match through three landings: one without a winner, one that makes the first winner,
// and one that makes the second and ends it. The order matters, since each stage builds on the
// store and the scene left by the one before.
TEST(Winners, OnlineFourPlayersGoOnToASecondWinner) {
    Match match({.gameType = "OMP", .players = 4, .teams = "none"});
    // A landing before there is a winner marks no seat.
    match.put(token(2, 1), {2, 1, 2});
    match.replay(token(2, 1), 2);
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_FALSE(match.game.object("User" + std::to_string(seat) + "WinnerImage").activeSelf()) << seat;
        EXPECT_EQ(match.game.component<engine::Text>("User" + std::to_string(seat) + "WinnerText").text, "") << seat;
    }
    nearlyDone(match, 3);
    // The crown takes the place of a seat's "left" mark.
    match.game.object("User3LeftImage").setActive(true);
    // A peer's winning move: recorded, crowned, nothing credited, the match goes on.
    match.replay("q3player4", 1);
    // The reference stays in use for both winners below, so the later checks see the same store
    // after it has changed.
    auto& s = match.game.store();
    EXPECT_EQ(s.getString("winningUser"), "user3");
    // Online seats have no display name in WinnerRules, so the name stays "none" although the seat
    // is known.
    EXPECT_EQ(s.getString("winningUserPlayer"), "none");
    EXPECT_FALSE(match.controller().isWinnerModalOpened);
    EXPECT_TRUE(match.game.object("User3WinnerImage").activeSelf());
    EXPECT_FALSE(match.game.object("User3LeftImage").activeSelf());
    EXPECT_EQ(match.game.component<engine::Text>("User3WinnerText").text, "1");
    // The winning move was a replay, so this device must not claim a credit for it.
    EXPECT_FALSE(match.game.app().state<game::AppState>().isFirstWinnerCredited);
    EXPECT_EQ(s.getString("winner_credit_winnerType"), "none");

    // Any later landing marks the first winner again; the second winner ends the match.
    nearlyDone(match, 2);
    match.replay("q2player4", 1);
    // The second winner goes into its own key and must not overwrite the first.
    EXPECT_EQ(s.getString("winningUser"), "user3");
    EXPECT_EQ(s.getString("winningUser2"), "user2");
    EXPECT_TRUE(match.controller().isWinnerModalOpened);
    EXPECT_EQ(s.getString("winnerModalOpenedFrom"), "userLost");
    // The match is over with this landing, so the second winner gets the modal and no crown on the
    // board.
    EXPECT_FALSE(match.game.object("User2WinnerImage").activeSelf());
}

// Here the number of leavers comes from the controller's flags instead of an argument. With four
// players and one gone the first winner does not end the match, but with two gone it does.
TEST(Winners, OnlineLeaversShortenTheMatch) {
    struct Case {
        int players;
        int left;  // seats 2.. whose players left
        bool ends;
    };
    const Case cases[] = {{4, 2, true}, {4, 1, false}, {3, 1, true}, {3, 2, false}, {2, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, " + std::to_string(c.left) + " gone");
        Match match({.gameType = "PWF", .players = c.players, .teams = "none"});
        auto& ctl = match.controller();
        // The flags are set from the front of this list, so one leaver means user2 and two mean
        // user2 and user4. The finishing seat is therefore not among those marked as gone.
        bool* flags[3] = {&ctl.isRealUser2Left, &ctl.isRealUser4Left, &ctl.isRealUser3Left};
        for (int i = 0; i < c.left; ++i) *flags[i] = true;
        // A two-player match seats user1 and user3, and here user3 finishes; in the larger matches
        // quadrant 1 does.
        const int q = c.players == 2 ? 3 : 1;
        nearlyDone(match, q);
        match.replay(token(q, 4), 1);
        EXPECT_EQ(ctl.isWinnerModalOpened, c.ends);
    }
}

}  // namespace
