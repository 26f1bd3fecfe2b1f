/*
 * Checks how a turn passes from seat to seat: who is next, which widgets show it, when a
 * computer's die is pressed, and how a match is left or won. The store links the steps: it holds
 * the seat on turn, the recent rolls and their seats, the last moved token and the last capture.
 * changeTurn() works out the next seat from these, and updateTurn() shows the seat on turn and
 * starts a computer's roll. Tests therefore write the store first, call the method, and let time
 * run where a roll or walk must end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "tests/game/match_variant/variant_fixture.hpp"

namespace {

using variant_testing::kHome;
using variant_testing::VariantMatch;

constexpr engine::Color k255{255, 255, 255, 255};

// A seat plays again after a capture of its own, a token brought home, or a six. A six without a
// move counts only if the seat's previous roll was also a six or no roll is on record, and a third
// six in a row counts only with a capture or a token home.
TEST(VariantTurn, ChangeTurnTakesTheRingAndTheFiveConditions) {
    // d, d1 and d2 are the rolls from newest to oldest; prev and prevToPrev name the seats that
    // made d1 and d2.
    struct Case {
        const char* what;
        std::string mode;
        int players;
        std::string seat;
        int d, d1;
        std::string prev;
        int d2;
        std::string prevToPrev;
        std::string moved;   // "lastMovedPlayerName"
        bool home;           // the moved token is home
        std::string diedBy;  // the seat of this turn's capture, or "none"
        std::string next;    // "" : nothing is written
    };
    // The ring is 1, 2, 3, 4 for four players, 1, 2, 3 for three and 1, 3 for two. A seat outside
    // it, an online kind or a count of five leaves the turn and its history as they were.
    const Case cases[] = {
        {"a six that moved", "vsUser", 4, "user2", 6, 3, "user1", 4, "user4", "q2player4", false, "none", "user2"},
        {"a second six in a row, no move", "vsUser", 4, "user3", 6, 6, "user3", 2, "user2", "none", false, "none", "user3"},
        {"a six with no history yet", "vsComp", 4, "user1", 6, 0, "none", 0, "none", "none", false, "none", "user1"},
        {"a later six without a move", "vsComp", 4, "user2", 6, 2, "user1", 5, "user4", "none", false, "none", "user3"},
        {"a six after another seat's six", "vsUser", 4, "user3", 6, 6, "user2", 6, "user2", "none", false, "none", "user4"},
        {"a third six in a row", "vsUser", 4, "user1", 6, 6, "user1", 6, "user1", "q1player1", false, "none", "user2"},
        {"a third six that brings a token home", "vsUser", 4, "user1", 6, 6, "user1", 6, "user1", "q1player3", true, "none", "user1"},
        {"a third six that captures", "vsComp", 4, "user1", 6, 6, "user1", 6, "user1", "q1player1", false, "user1", "user1"},
        {"a 3 that brings a token home", "vsComp", 3, "user2", 3, 2, "user1", 5, "user3", "q2player2", true, "none", "user2"},
        {"a 2 that captures", "vsUser", 4, "user1", 2, 4, "user4", 5, "user3", "q1player2", false, "user1", "user1"},
        {"a capture recorded for another seat", "vsUser", 4, "user1", 2, 4, "user4", 5, "user3", "q1player2", false, "user3", "user2"},
        {"a plain 5 without a move", "vsUser", 4, "user4", 5, 3, "user3", 2, "user2", "none", false, "none", "user1"},
        {"two players: user1 to user3", "vsComp", 2, "user1", 3, 1, "user3", 2, "user1", "q1player1", false, "none", "user3"},
        {"two players: user3 to user1", "vsUser", 2, "user3", 1, 3, "user1", 2, "user3", "q3player1", false, "none", "user1"},
        {"three players wrap", "vsUser", 3, "user3", 2, 3, "user2", 2, "user1", "q3player1", false, "none", "user1"},
        {"two players: user2 is off the ring", "vsUser", 2, "user2", 3, 1, "user1", 2, "user3", "none", false, "none", ""},
        {"three players: user4 is off the ring", "vsComp", 3, "user4", 3, 1, "user1", 2, "user3", "none", false, "none", ""},
        {"an online kind", "OMP", 4, "user1", 3, 1, "user4", 2, "user3", "none", false, "none", ""},
        {"a count of five", "vsUser", 5, "user1", 3, 1, "user4", 2, "user3", "none", false, "none", ""},
    };
    for (const Case& k : cases) {
        // Set-up runs with plain values and the row's are written over them, so odd ones such as
        // five players reach only changeTurn().
        VariantMatch m({.gameType = "vsUser", .players = 4});
        auto& s = m.game.store();
        s.setString("gameType", k.mode);
        s.setInt("numOfPlayers", k.players);
        s.setString("turnFor", k.seat);
        s.setInt("diceScore", k.d), s.setInt("diceScorePrev", k.d1), s.setInt("diceScorePrevToPrev", k.d2);
        s.setString("turnForPrev", k.prev), s.setString("turnForPrevToPrev", k.prevToPrev);
        s.setString("lastMovedPlayerName", k.moved);
        // In a name like q2player4 index 1 is the seat and index 8 the token, so a row with home
        // set must name a token.
        if (k.home) m.put(k.moved[1] - '0', k.moved[8] - '0', kHome);
        s.setString("isLastPlayerDied", k.diedBy == "none" ? "false" : "true");
        s.setString("lastPlayerDiedByUser", k.diedBy);
        m.c().changeTurn();
        const bool writes = !k.next.empty();
        // The history moves back one place even when the same seat plays on: in the first row
        // user2's 6 becomes the previous roll and user1's 3 the one before it.
        EXPECT_EQ(s.getString("turnFor"), writes ? k.next : k.seat) << k.what;
        EXPECT_EQ(s.getString("turnForPrev"), writes ? k.seat : k.prev) << k.what;
        EXPECT_EQ(s.getString("turnForPrevToPrev"), writes ? k.prev : k.prevToPrev) << k.what;
        EXPECT_EQ(s.getInt("diceScorePrev"), writes ? k.d : k.d1) << k.what;
        EXPECT_EQ(s.getInt("diceScorePrevToPrev"), writes ? k.d1 : k.d2) << k.what;
    }
}

TEST(VariantTurn, UpdateTurnPressesOnlyAComputerSeatsDie) {
    {
        VariantMatch m({.gameType = "vsComp", .players = 2});
        m.game.store().setString("turnFor", "user3");
        m.c().updateTurn();
        EXPECT_TRUE(m.c().dice(3)->interactable == false);  // the roll locked the dice at its start
        EXPECT_TRUE(m.c().turnArrow(3)->activeSelf());
        // Long enough for the die to finish. The number is random, so only the seat in front of it
        // is compared.
        m.game.runFor(0.7);
        ASSERT_EQ(m.rolls.size(), 1u);
        EXPECT_EQ(m.rolls[0].substr(0, 6), "user3:");
    }
    {
        VariantMatch m({.gameType = "vsUser", .players = 4});
        m.game.store().setString("turnFor", "user2");
        m.c().updateTurn();
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(m.c().dice(n)->interactable, n == 2) << n;
        m.game.runFor(1);
        EXPECT_TRUE(m.rolls.empty());
    }
    {
        // The click action runs whether or not the die may be clicked.
        VariantMatch m({.gameType = "vsComp", .players = 4});
        // Seat 1 is on turn after set-up, so die 4 is locked, and updateTurn() is not called to
        // unlock it.
        ASSERT_FALSE(m.c().dice(4)->interactable);
        m.game.store().setString("turnFor", "user4");
        m.c().checkAutoMovementForComp();
        m.game.runFor(0.7);
        ASSERT_EQ(m.rolls.size(), 1u);
        EXPECT_EQ(m.rolls[0].substr(0, 6), "user4:");
    }
    {
        VariantMatch m({.gameType = "vsComp", .players = 4});
        m.game.store().setInt("numOfPlayers", 5);
        m.game.store().setString("turnFor", "user2");
        m.c().checkAutoMovementForComp();
        m.game.runFor(0.7);
        EXPECT_TRUE(m.rolls.empty());
    }
}

TEST(VariantTurn, ATurnThatIsNoSeatChangesNoWidget) {
    VariantMatch m({.gameType = "vsComp", .players = 4});
    // A name that is no seat leaves the widgets as seat 1's turn set them; nothing is cleared
    // first.
    m.game.store().setString("turnFor", "user9");
    m.c().updateTurn();
    EXPECT_TRUE(m.c().dice(1)->interactable);
    EXPECT_TRUE(m.c().turnArrow(1)->activeSelf());
    m.game.runFor(1);
    EXPECT_TRUE(m.rolls.empty());
}

TEST(VariantTurn, DisablingTheDiceLocksThemAndOnlyTheFullEndOfARollClearsTheMarkers) {
    VariantMatch m({.gameType = "vsUser", .players = 4});
    auto& c = m.c();
    // Locks the dice but leaves the arrow and the panel's animation, so the seat on turn stays
    // marked.
    c.disableOnlyAllDices();
    EXPECT_FALSE(c.dice(1)->interactable);
    EXPECT_TRUE(c.turnArrow(1)->activeSelf());
    EXPECT_TRUE(c.panel(1)->get<engine::Animator>()->enabled);

    m.game.store().setInt("diceScore", 7);  // a roll above six offers nothing
    // This call also goes on to act on the stored roll, so with an ordinary score the turn could
    // pass before the checks below.
    c.disableAllDices();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_FALSE(c.dice(n)->interactable);
        EXPECT_FALSE(c.turnArrow(n)->activeSelf());
        EXPECT_FALSE(c.panel(n)->get<engine::Animator>()->enabled);
        EXPECT_EQ(c.panel(n)->get<engine::Image>()->color, k255);
    }
    EXPECT_EQ(m.turn(), "user1");
}

TEST(VariantTurn, TheBackKeyTogglesTheQuitPopupAndItsQuitButtonLoadsTheMainScene) {
    VariantMatch m;
    auto& quit = m.game.object("QuitGamePanel");
    ASSERT_FALSE(quit.activeSelf());
    // Held down the key toggles nothing; its release does, once.
    for (const bool shown : {true, false}) {
        m.game.pressBack();
        m.game.runFrames(3);
        // While the key is down the popup keeps its earlier state, the opposite of shown.
        EXPECT_EQ(quit.activeSelf(), !shown);
        m.game.releaseBack();
        m.game.runFrames(3);
        EXPECT_EQ(quit.activeSelf(), shown);
    }
    // Drops the clicks of the loop above, so the count below covers the two taps alone.
    m.game.audio().clear();
    m.game.tapBack();
    EXPECT_TRUE(quit.activeSelf());
    m.game.tapBack();
    EXPECT_FALSE(quit.activeSelf());
    EXPECT_EQ(m.game.audio().count("Audio/buttonclick1"), 2);
    EXPECT_FALSE(m.c().isBackClicked);
    EXPECT_NE(m.c().panelOpener2, nullptr);

    // A parameter of an earlier way back does not reach the main scene.
    game::CustomSceneManager::setParam(m.game.app(), "fromWhere", "quitGame");
    // The second tap closed the popup; it has to be open again before its button can be clicked.
    m.game.tapBack();
    ASSERT_TRUE(m.game.click("QuitGameButton"));
    m.game.runFrames(2);
    EXPECT_EQ(m.game.app().scenes().currentName(), "MainScene");
    EXPECT_EQ(game::CustomSceneManager::getParam(m.game.app(), "fromWhere"), "");
}

TEST(VariantTurn, QuittingWhileADieRollsOrATokenWalksLeavesForTheMainScene) {
    struct Case {
        const char* what;
        std::string mode;
        std::string seat;  // on turn when the back key is pressed
        double after;      // seconds into its roll or walk
    };
    // Both times fall in the middle: a roll is given 0.7 seconds in the tests above, and five
    // squares at 0.4 seconds each take about 2.
    const Case cases[] = {
        {"a computer's die rolling", "vsComp", "user2", 0.2},
        {"a token walking", "vsUser", "user2", 0.5},
    };
    for (const Case& k : cases) {
        VariantMatch m({.gameType = k.mode, .players = 4});
        if (k.mode == "vsComp") {
            m.game.store().setString("turnFor", k.seat);
            m.c().updateTurn();
        } else {
            // Alone on the board, the token walks at once and needs no tap.
            m.put(2, 1, {2, 1, 3});
            m.rolled(k.seat, 5);
        }
        m.game.runFor(k.after);
        m.game.tapBack();
        ASSERT_TRUE(m.game.click("QuitGameButton")) << k.what;
        // Runs past the time the roll or walk would have ended, so a late step of either would
        // come while the main scene is loaded.
        m.game.runFor(3);
        EXPECT_EQ(m.game.app().scenes().currentName(), "MainScene") << k.what;
    }
}

TEST(VariantTurn, AMoveEndsInTheNextTurnAndTheWinningMoveStopsTheCycle) {
    VariantMatch m({.gameType = "vsUser", .players = 4});
    auto& c = m.c();
    m.put(2, 1, {2, 1, 4});
    m.rolled("user2", 3);  // the one token on the board walks at once
    EXPECT_EQ(m.turn(), "user2");
    m.game.runFor(1.3);
    EXPECT_EQ(m.lastMoved(), "q2player1");
    EXPECT_EQ(m.turn(), "user3");
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(c.dice(n)->interactable, n == 3) << n;

    for (int t = 1; t <= 3; ++t) m.put(3, t, kHome);
    // Square 5 of the home column plus 2 is 7, home, so this fourth token wins the match.
    m.put(3, 4, {3, 2, 5});
    m.rolled("user3", 2);
    m.game.runFor(1);
    EXPECT_TRUE(m.record(3, 4).isCompeleted);
    EXPECT_EQ(m.game.store().getString("winningUser"), "user3");
    EXPECT_TRUE(c.isMatchOver());
    // The turn stays with the winner, but no die is unlocked for another roll.
    EXPECT_EQ(m.turn(), "user3");
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(c.dice(n)->interactable) << n;
    // In this kind updateTurn() would normally unlock the die of the seat on turn; once the match
    // is over it stays locked.
    c.updateTurn();
    EXPECT_FALSE(c.dice(3)->interactable);
}

}  // namespace
