/*
 * Checks how a turn passes: who plays next, how the new turn is shown, and which die is pressed
 * without a tap. Changing the turn reads the last rolls, the last moved token and the last capture
 * from the store and writes the next seat and the shifted history back. Updating the turn then
 * shows that seat, after a delay against the computer and at the next frame in other matches, and
 * may lead to an automatic press. The store keys are the shared state, so the tests set them by
 * hand before each call instead of playing up to the position.
 */
#include <gtest/gtest.h>

#include "engine/key_value_store.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace {

using match_testing::Match;
using testing_support::kHome;

// One position before a turn change and the seat expected after it. The scores go from newest to
// oldest, with the current one belonging to "seat", "d1" to "prev" and "d2" to "prevToPrev".
struct TurnCase {
    const char* what;
    int players;
    std::string seat;
    int d, d1;
    std::string prev;
    int d2;
    std::string prevToPrev;
    std::string moved;  // "lastMovedPlayerName"
    bool home;          // the moved token is home
    std::string diedBy; // seat of this turn's capture, or "none"
    std::string next;
};

// The rows pin the priority of the rules. A token brought home or a capture by the seat on turn
// keeps the turn with any score, even on a third six in a row. Without those, the third six passes
// the turn, and an earlier six keeps it only after a move, after the seat's own previous six, or
// at the first turn change of the match.
TEST(NextTurn, FirstMatchingRowDecides) {
    // Sixes count as a row only for one seat: 6 after user2's 6 passes user3's turn on to user4,
    // while 6 after user3's own 6 keeps it. In the same way, a capture credited to user3 gives
    // user1 nothing.
    const TurnCase cases[] = {
        {"token home on a 3", 4, "user1", 3, 2, "user4", 5, "user3", "q1player2", true, "none", "user1"},
        {"capture on a 2", 4, "user1", 2, 4, "user4", 5, "user3", "q1player2", false, "user1", "user1"},
        {"capture of another seat", 4, "user1", 2, 4, "user4", 5, "user3", "q1player2", false, "user3", "user2"},
        {"plain 4", 4, "user2", 4, 1, "user1", 6, "user1", "q2player1", false, "none", "user3"},
        {"plain 5 without a move", 4, "user4", 5, 3, "user3", 2, "user2", "none", false, "none", "user1"},
        {"third six", 4, "user1", 6, 6, "user1", 6, "user1", "q1player1", false, "none", "user2"},
        {"third six that captures", 4, "user1", 6, 6, "user1", 6, "user1", "q1player1", false, "user1", "user1"},
        {"third six that brings a token home", 4, "user1", 6, 6, "user1", 6, "user1", "q1player3", true, "none", "user1"},
        {"second six without a move", 4, "user3", 6, 6, "user3", 2, "user2", "none", false, "none", "user3"},
        {"second six after another seat's six", 4, "user3", 6, 6, "user2", 6, "user2", "none", false, "none", "user4"},
        {"six that moved", 4, "user2", 6, 3, "user1", 4, "user4", "q2player4", false, "none", "user2"},
        {"first turn change, six without a move", 4, "user1", 6, 0, "none", 0, "none", "none", false, "none", "user1"},
        {"later six without a move", 4, "user2", 6, 2, "user1", 5, "user4", "none", false, "none", "user3"},
        {"two players pass to user3", 2, "user1", 3, 1, "user3", 2, "user1", "q1player1", false, "none", "user3"},
        {"two players back to user1", 2, "user3", 1, 3, "user1", 2, "user3", "q3player1", false, "none", "user1"},
        {"three players wrap", 3, "user3", 2, 3, "user2", 2, "user1", "q3player1", false, "none", "user1"},
        {"four players wrap", 4, "user4", 2, 3, "user3", 2, "user2", "q4player1", false, "none", "user1"},
    };
    for (const auto& k : cases) {
        // A new match per row starts from a clean history, so only the keys written below can
        // decide the result.
        Match m({.gameType = "vsUser", .players = k.players});
        auto& s = m.game.store();
        s.setString("turnFor", k.seat);
        s.setInt("diceScore", k.d), s.setInt("diceScorePrev", k.d1), s.setInt("diceScorePrevToPrev", k.d2);
        s.setString("turnForPrev", k.prev), s.setString("turnForPrevToPrev", k.prevToPrev);
        s.setString("lastMovedPlayerName", k.moved);
        // Reached only in rows that name a real token, as no row combines "none" with a token at
        // home.
        if (k.home) m.put(k.moved, kHome);
        s.setString("isLastPlayerDied", k.diedBy == "none" ? "false" : "true");
        s.setString("lastPlayerDiedByUser", k.diedBy);
        m.controller().changeTurn();
        EXPECT_EQ(s.getString("turnFor"), k.next) << k.what;
        // The history moves by one step even if the seat keeps the turn. For the plain 4, scores
        // 4, 1, 6 become 4 and 1 in the two previous slots, and the oldest drops out.
        EXPECT_EQ(s.getString("turnForPrev"), k.seat) << k.what;
        EXPECT_EQ(s.getString("turnForPrevToPrev"), k.prev) << k.what;
        EXPECT_EQ(s.getInt("diceScorePrev"), k.d) << k.what;
        EXPECT_EQ(s.getInt("diceScorePrevToPrev"), k.d1) << k.what;
    }
}

// With two players the ring is user1 and user3, so user2 and user4 have no successor in it. A seat
// outside the ring, an unknown match kind or an unsupported player count must leave the history
// alone too, not just the seat.
TEST(NextTurn, OutsideTheRingOrAnUnknownMatchNothingChanges) {
    struct Case {
        std::string gameType;
        int players;
        std::string seat;
    };
    const Case cases[] = {{"vsUser", 2, "user2"}, {"vsComp", 2, "user4"}, {"vsUser", 3, "user4"}, {"vsUser", 4, "none"},
                          {"arcade", 4, "user1"}, {"vsUser", 5, "user1"}, {"vsUser", 0, "user1"}};
    for (const auto& k : cases) {
        Match m({.gameType = k.gameType, .players = k.players});
        auto& s = m.game.store();
        s.setString("turnFor", k.seat);
        // A 3 with no move and no capture earns no extra turn, so the seat stays only because no
        // successor exists. The score must not reach the previous slot either.
        s.setInt("diceScore", 3);
        s.setString("lastMovedPlayerName", "none");
        m.controller().changeTurn();
        EXPECT_EQ(s.getString("turnFor"), k.seat) << k.gameType << k.players << k.seat;
        EXPECT_EQ(s.getString("turnForPrev"), "none");
        EXPECT_EQ(s.getInt("diceScorePrev"), 0);
    }
}

// The frame steps are chosen around the 0.4 s delay: 0.39 s shows nothing yet, and another 0.01 s
// shows the seat and presses its die at once.
TEST(ShowTurn, ComputerSeatShownAfterFourTenthsAndItsDiePressed) {
    Match m({.gameType = "vsComp", .players = 2});
    auto& c = m.controller();
    auto& s = m.game.store();
    m.game.runFor(0.4);
    EXPECT_TRUE(c.DiceUser1->interactable);  // the first turn, the human's
    EXPECT_TRUE(c.User1TurnArrowMain->activeSelf());
    // Longer than the 0.4 s delay plus the 0.66 s roll, so a mistaken press would have run to its
    // end and set the key checked next to "none".
    m.game.runFor(2.0);
    EXPECT_EQ(s.getString("diceType"), "DiceUser1");  // never pressed for the human

    s.setString("turnFor", "user3");
    c.updateTurn();
    m.game.runFor(0.39);
    EXPECT_FALSE(c.User3TurnArrowMain->activeSelf());
    m.game.runFor(0.01);
    EXPECT_TRUE(c.User3TurnArrowMain->activeSelf());
    EXPECT_FALSE(c.User1TurnArrowMain->activeSelf());
    EXPECT_TRUE(c.Panel3->get<engine::Animator>()->enabled);
    EXPECT_FALSE(c.Panel1->get<engine::Animator>()->enabled);
    EXPECT_FALSE(c.DiceUser3->interactable);  // pressed: the roll locked the dice
    // The time a roll takes; its end clears the die key and stores the score.
    m.game.runFor(0.66);
    EXPECT_EQ(s.getString("diceType"), "none");
    EXPECT_EQ(s.getInt("diceScore"), 6);  // the seat's first roll
}

TEST(ShowTurn, OtherMatchKindsShowTheTurnAtTheNextFrameAndPressNothing) {
    Match m({.gameType = "vsUser", .players = 4});
    auto& c = m.controller();
    m.game.store().setString("turnFor", "user4");
    c.updateTurn();
    // The call only schedules the display, so the arrow is still off until a frame has run.
    EXPECT_FALSE(c.User4TurnArrowMain->activeSelf());
    m.game.runFrames(1);
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_EQ(c.dice(seat)->interactable, seat == 4);
        EXPECT_EQ(c.turnArrow(seat)->activeSelf(), seat == 4);
        EXPECT_EQ(c.panel(seat)->get<engine::Image>()->color, engine::Color::white());
    }
    // Time enough for a whole roll, yet the die key keeps its value from the reset: on a shared
    // device each player taps the die.
    m.game.runFor(2.0);
    EXPECT_EQ(m.game.store().getString("diceType"), "DiceUser1");

    m.game.store().setString("turnFor", "nobody");
    c.updateTurn();
    m.game.runFrames(1);
    EXPECT_TRUE(c.DiceUser4->interactable);  // no seat: nothing shown again
}

// The turn arrow follows whichever seat is on turn, but the only die that can be tapped here is
// seat 1's, the local player's.
TEST(ShowTurn, OnlineOnlyTheLocalDieAndTheTimerRestartsOnceStarted) {
    Match m({.gameType = "PWF", .players = 4});
    auto& c = m.controller();
    auto& s = m.game.store();
    s.setString("turnFor", "user2");
    c.updateTurn();
    m.game.runFrames(1);
    EXPECT_FALSE(c.DiceUser1->interactable);
    EXPECT_FALSE(c.DiceUser2->interactable);
    EXPECT_TRUE(c.User2TurnArrowMain->activeSelf());
    EXPECT_FALSE(c.autoMoveBarUser2->activeSelf());  // no timer before play starts

    // This key opens the way for the timer. It is "false" after the reset, which is why the first
    // update above started no bar.
    s.setString("isUpdateTurnCalledFromTurnChange", "true");
    s.setString("turnFor", "user1");
    c.updateTurn();
    m.game.runFrames(1);
    EXPECT_TRUE(c.DiceUser1->interactable);
    EXPECT_TRUE(c.autoMoveBarUser1->activeSelf());
    EXPECT_FALSE(c.autoMoveBarUser2->activeSelf());
    // 450 ticks of 0.032 s, each ending on a 5 ms frame.
    m.game.runFor(12.0);
    auto* bar = c.autoMoveBarUser1->get<engine::Image>();
    // A 0.032 s tick ends on the next 5 ms frame, so it takes 0.035 s. After 12 s about 342 of 450
    // ticks are done; a bar falling evenly from full has about 108 / 450 = 0.24 left.
    EXPECT_LT(bar->fillAmount(), 0.3f);
    EXPECT_EQ(bar->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(c.isTimerExpired);
    // All 450 ticks need 450 * 0.035 = 15.75 s, so the timer is still running at 12 s and has
    // expired at 16 s.
    m.game.runFor(4.0);
    EXPECT_TRUE(c.isTimerExpired);
}

TEST(EndOfRoll, LocksTheDiceAndStopsEveryPendingDisplay) {
    Match m({.gameType = "vsComp", .players = 4});
    auto& c = m.controller();
    auto& s = m.game.store();
    // Lets the first turn appear, so that there is a lit seat for the end of the roll to switch
    // off.
    m.game.runFor(0.4);
    s.setString("turnFor", "user2");
    c.updateTurn();
    // A second call while the first is still waiting: both displays are pending when the roll ends
    // 0.2 s later. If just the newest were stopped, the other would still light seat 2 and press
    // its die.
    c.updateTurn();
    m.game.runFor(0.2);
    s.setInt("diceScore", 7);  // a value no move choice acts on
    c.commands().rollEnded(2, game::Origin::Computer);
    m.game.runFor(2.0);
    EXPECT_EQ(s.getString("diceType"), "DiceUser1");  // the computer's die was never pressed
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_FALSE(c.dice(seat)->interactable);
        EXPECT_FALSE(c.turnArrow(seat)->activeSelf());
        EXPECT_FALSE(c.panel(seat)->get<engine::Animator>()->enabled);
    }
}

}  // namespace

namespace {

// Calls the automatic press directly, without the display delay. Offline it serves the computer's
// seats and never seat 1; online it presses for the seat on turn, seat 1 included. Shared-device
// matches, unknown seats and player counts of 0, 1 or 5 press nothing.
TEST(PressDie, OnlyTheSeatOnTurnAndNeverTheHumanOffline) {
    struct Case {
        std::string gameType;
        int players;
        std::string turnFor;
        int pressed;  // seat whose die rolls, 0 for none
    };
    const Case cases[] = {
        {"vsComp", 4, "user1", 0}, {"vsComp", 4, "user2", 2}, {"vsComp", 4, "user3", 3}, {"vsComp", 4, "user4", 4},
        {"vsComp", 2, "user3", 3}, {"vsComp", 4, "none", 0},  {"PWF", 4, "user1", 1},    {"OMP", 3, "user1", 1},
        {"OMP", 4, "user4", 4},    {"PWF", 2, "nobody", 0},   {"vsUser", 4, "user2", 0}, {"vsComp", 0, "user2", 0},
        {"vsComp", 5, "user2", 0}, {"OMP", 1, "user1", 0},
    };
    for (const auto& k : cases) {
        Match m({.gameType = k.gameType, .players = k.players});
        auto& c = m.controller();
        // The press is detected by its sound, so the sound must be on.
        m.game.store().setString("soundMuted", "false");
        m.game.store().setString("turnFor", k.turnFor);
        c.checkAutoMovementForComp();
        std::vector<int> pressed;  // a roll starts with its die's sound
        for (int seat = 1; seat <= 4; ++seat)
            if (c.dice(seat)->gameObject().get<engine::AudioSource>()->isPlaying()) pressed.push_back(seat);
        // Comparing whole lists also catches a second die rolling along with the right one.
        EXPECT_EQ(pressed, k.pressed ? std::vector<int>{k.pressed} : std::vector<int>{})
            << k.gameType << " " << k.players << " " << k.turnFor;
    }
}

}  // namespace
