/*
 * Exercises how rolls, token moves and turn changes act on a match depending on their origin: the
 * local user, the computer or a peer. Local and computer actions are expected to change the match
 * and reach the room client, while a peer's action is applied or shown but sends nothing back.
 * Each case starts from a fresh OnlineMatch, issues a command, advances the simulated clock where
 * the command needs time, then compares the recorded messages, the stored turn and the board. The
 * messages and the turn are checked together, because a peer's roll or move must leave the turn
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/key_value_store.hpp"
#include "game/board/player_controller.hpp"
#include "game/match/match_commands.hpp"
#include "game/shared/app_state.hpp"
#include "tests/game/match/match_fixture.hpp"

namespace {

using game::Origin;
using match_testing::Match;
using match_testing::RecordingRoom;
using Sent = std::vector<std::string>;

// An online match of two (seats 1 and 3) whose room client records what is sent, once
// the connection has been asked for.
struct OnlineMatch : Match {
    explicit OnlineMatch(int players = 2) : Match({.gameType = "PWF", .players = players}) {
        game.app().state<game::AppState>().allUsers = {"a", "b", "c", "d"};
        controller().m_orlaxo = &room;
        controller().myId = "a";
        // Lets the start-up work finish first, so that anything it sends is wiped by the clear
        // below and the turn set afterwards is not overwritten by it.
        game.runFor(1.0);
        room.sent.clear();
        game.store().setString("turnFor", "user1");
    }
    std::string turn() { return game.store().getString("turnFor"); }
    RecordingRoom room;
};

// The same face ends up on the die for all three origins. What differs is the rest: a peer's 3
// leaves diceScore at 0 and the turn at user1, so showing a roll must stay separate from playing
// it.
TEST(MatchCommands, ALocalRollIsSentOnceAndPlayedOnAPeersIsOnlyShown) {
    struct Case {
        const char* what;
        Origin origin;
        Sent sent;
        std::string turn;
        int stored;
    };
    // Seat 1 rolls a 3 with nothing on the board: played here, the turn passes to seat 3.
    const Case cases[] = {
        {"the user's", Origin::LocalUser, {"dice_roll", "turn_change:user3"}, "user3", 3},
        {"the computer's", Origin::Computer, {"dice_roll", "turn_change:user3"}, "user3", 3},
        {"a peer's", Origin::Peer, {}, "user1", 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        OnlineMatch m;
        m.game.store().setString("isFirstTurnUser1", "no");
        if (k.origin != Origin::Peer) m.rollFor("user1", 3);
        m.commands().roll(1, k.origin, 3);
        m.game.runFor(0.9);
        // Comparing the whole vector fixes both count and order: a message sent twice, or a turn
        // change ahead of its roll, fails.
        EXPECT_EQ(m.room.sent, k.sent);
        EXPECT_EQ(m.turn(), k.turn);
        EXPECT_EQ(m.game.store().getInt("diceScore"), k.stored);
        EXPECT_EQ(m.controller().DiceUser1->gameObject().get<engine::Image>()->sprite, "Numbers/Side3");
    }
}

TEST(MatchCommands, APeersSixOffersNoTokenAndRollsForNoSeatAreRefused) {
    OnlineMatch m;
    auto& s = m.game.store();
    // The sound count below serves as evidence that a roll ran, so sound has to be on.
    s.setString("soundMuted", "false");
    m.commands().roll(1, Origin::Peer, 6);
    m.game.runFor(0.9);
    EXPECT_TRUE(m.enabled(1).empty());
    EXPECT_TRUE(m.moves.empty());
    EXPECT_EQ(s.getString("isFirstTurnUser1"), "no");  // the peer's first roll is spent too
    const size_t sounds = m.game.audio().count("Audio/dicesound1");
    EXPECT_EQ(sounds, 1u);
    // Seats run from 1 to 4, so these are the values just outside each end and a negative one. A
    // refused roll must not even play the sound, whichever origin it has.
    for (int seat : {0, 5, -1}) {
        m.commands().roll(seat, Origin::LocalUser);
        m.commands().roll(seat, Origin::Peer, 4);
    }
    m.game.runFor(0.9);
    EXPECT_EQ(m.game.audio().count("Audio/dicesound1"), sounds);
    EXPECT_EQ(s.getInt("diceScore"), 0);
    EXPECT_TRUE(m.room.sent.empty());
}

// Three entry points lead to the same walk from position 3 to 6. Only the middle one includes a
// roll, hence its extra dice_roll. The peer's walk moves the token too, yet the turn stays with
// user1.
TEST(MatchCommands, EachWayAMoveEntersSendsALocalMoveOnceAndAPeersNever) {
    struct Case {
        const char* what;
        Sent sent;
        std::string turn;
    };
    const Case cases[] = {
        {"tapped by the user", {"step_movement:q1player1:3", "turn_change:user3"}, "user3"},
        {"chosen for the seat", {"dice_roll", "step_movement:q1player1:3", "turn_change:user3"}, "user3"},
        {"a peer's", {}, "user1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        OnlineMatch m;
        auto& c = m.controller();
        c.moveRequest = nullptr;  // the controller's choice goes to the real token mover
        m.put("q1player1", {1, 1, 3});
        // The tap below passes a button and no step count, so the 3 has to be in the store
        // beforehand.
        m.game.store().setInt("diceScore", 3);
        auto& mover = m.game.component<game::PlayerController>("q1player1");
        const std::string what = k.what;
        if (what == "tapped by the user") {
            mover.MovePlayerWithoutClick(m.button(1, 1));
        } else if (what == "chosen for the seat") {
            c.isTimerExpired = true;  // the seat's only running token is moved for it
            m.rolled("user1", 3);
        } else {
            m.commands().move(mover, m.button(1, 1), game::TokenMove::walk(3), Origin::Peer);
        }
        m.game.runFor(1.21);
        EXPECT_EQ(m.room.sent, k.sent);
        EXPECT_EQ(m.record(1, 1).quadrantLinePosition, 6);
        EXPECT_EQ(m.turn(), k.turn);
    }
}

// The token belongs to seat 3 while the turn is user1's, so the peer case can show that the turn
// is untouched. Both origins must put the token at the same place, line position 2 of quadrant 3.
TEST(MatchCommands, ATokenOutOfItsBaseIsSentOnlyWhenTheMoveIsLocal) {
    for (Origin origin : {Origin::LocalUser, Origin::Peer}) {
        OnlineMatch m;
        m.game.store().setInt("diceScore", 6);
        m.commands().move(m.game.component<game::PlayerController>("q3player2"), m.button(3, 2),
                          game::TokenMove::outOfBase(), origin);
        m.game.runFrames(2);
        EXPECT_EQ(m.record(3, 2).quadrant, 3);
        EXPECT_EQ(m.record(3, 2).quadrantLinePosition, 2);
        if (origin == Origin::Peer) {
            EXPECT_TRUE(m.room.sent.empty());
            EXPECT_EQ(m.turn(), "user1");
        } else {
            // Fatal on purpose: calling front() on an empty vector is undefined, so the test must
            // stop here if nothing was sent.
            ASSERT_FALSE(m.room.sent.empty());
            EXPECT_EQ(m.room.sent.front(), "initial_movement:q3player2:0");
            EXPECT_EQ(m.room.sent.size(), 2u);  // and the turn change that follows
        }
    }
}

TEST(MatchCommands, APeersTurnChangeIsStoredAsItCameAndNotSent) {
    struct Case {
        Origin origin;
        int seat;
        std::string turn;
        Sent sent;
        // Rows that leave out the trailing fields get four players with seat 3 gone, so a row with
        // everybody present has to write 0 for left.
        int players = 4;
        int left = 3;  // the seat whose player left, 0 for none
        std::string winner = "none";
        std::string myId = "a";
    };
    // Four online, the player of seat 3 has left: a local change passes over the seat.
    const Case cases[] = {
        {Origin::LocalUser, 3, "user4", {"turn_change:user4"}},
        {Origin::Computer, 3, "user4", {"turn_change:user4"}},
        {Origin::Peer, 3, "user3", {}},
        {Origin::Peer, 2, "user2", {}},
        {Origin::LocalUser, 0, "user1", {}},
        {Origin::Peer, 5, "user1", {}},
        // Nobody gone and no winner: nothing is passed over.
        {Origin::Computer, 3, "user3", {"turn_change:user3"}, 4, 0},
        {Origin::Computer, 2, "user2", {"turn_change:user2"}, 3, 0},
        // The winner's seat is passed over.
        {Origin::Computer, 3, "user4", {"turn_change:user4"}, 4, 0, "user3"},
        {Origin::Computer, 2, "user3", {"turn_change:user3"}, 3, 0, "user2"},
        // Three players at room position 2: the ring's "user2" sits at seat 3 here.
        {Origin::Computer, 2, "user3", {"turn_change:user2"}, 3, 0, "none", "c"},
        {Origin::Computer, 3, "user4", {"turn_change:user4"}, 3, 0, "user3", "c"},
    };
    for (const auto& k : cases) {
        OnlineMatch m(k.players);
        m.controller().myId = k.myId;
        // Only seat 3 is handled, so a row with another non-zero value would run as if nobody had
        // left.
        if (k.left == 3) m.controller().isRealUser3Left = true;
        if (k.winner != "none") m.game.store().setString("winningUser", k.winner);
        // The clock is not advanced afterwards, so the stored turn and the message must both be in
        // place when changeTurn returns.
        m.commands().changeTurn(k.seat, k.origin);
        EXPECT_EQ(m.turn(), k.turn) << k.seat << " of " << k.players << ", winner " << k.winner;
        EXPECT_EQ(m.room.sent, k.sent) << k.seat << " of " << k.players << ", winner " << k.winner;
    }
}

}  // namespace
