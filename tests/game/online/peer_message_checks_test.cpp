#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "game/match/peer_command_check.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/match_message.hpp"
#include "game/shared/seats.hpp"
#include "tests/game/online/message_room.hpp"

namespace {

using game::MatchMessage;
using online_testing::MessageRoom;
using testing_support::kHome;
using Text = std::pair<std::string, std::string>;  // reported sender, text

Text roll(const std::string& from, const std::string& score) {
    return {from, MatchMessage::flatObject({{"message_type", "dice_roll"}, {"turnFor", "user1"}, {"sender", from},
                                            {"oppositeUserId", from}, {"diceScore", score}, {"device_id", "x"}})};
}
Text roll(const std::string& from, int score) { return roll(from, std::to_string(score)); }
Text move(const std::string& type, const std::string& from, const std::string& token, const std::string& steps) {
    return {from, MatchMessage::flatObject({{"message_type", type}, {"turnFor", "user1"}, {"sender", from},
                                            {"oppositeUserId", from}, {"steps", steps}, {"currentPlayerName", token}})};
}
Text step(const std::string& from, const std::string& token, int steps) {
    return move("step_movement", from, token, std::to_string(steps));
}
Text leave(const std::string& from, const std::string& token) { return move("initial_movement", from, token, "0"); }
Text pass(const std::string& from, const std::string& to) {
    return {from, MatchMessage::turnChange("user1", from, to, "x")};
}

// Texts a peer must not get into the match. Four players, own "a"; "c" sits at "user3" and
// is on turn; its tokens: 1 on its start square, 2 two squares before home, 3 home, 4 in base.
TEST(PeerMessageChecks, RefusedTextsLeaveTheBoardAsItWasAndTheNextTextWorks) {
    struct Case {
        const char* what;
        std::vector<Text> before;  // accepted first
        Text refused;
    };
    const Case cases[] = {
        {"a forged sender", {}, {"d", roll("c", 3).second}},
        {"a sender outside the room", {}, roll("z", 3)},
        {"a member out of turn", {}, roll("b", 3)},
        {"a roll about another member", {}, {"c", MatchMessage::diceRoll("user1", "c", "b", 3, "x")}},
        {"a score of 7", {}, roll("c", 7)},
        {"a score of 0", {}, roll("c", 0)},
        {"a move without a roll", {}, step("c", "q3player1", 3)},
        {"steps other than the roll", {roll("c", 3)}, step("c", "q3player1", 4)},
        {"a walk of a token in its base", {roll("c", 3)}, step("c", "q3player4", 3)},
        {"out of the base without a six", {roll("c", 3)}, leave("c", "q3player4")},
        {"out of the base on a five", {roll("c", 5)}, leave("c", "q3player4")},
        {"out of the base for a token on the board", {roll("c", 6)}, leave("c", "q3player1")},
        {"a walk of a finished token", {roll("c", 3)}, step("c", "q3player3", 3)},
        {"more steps than squares left", {roll("c", 3)}, step("c", "q3player2", 3)},
        {"a second move by one roll", {roll("c", 3), step("c", "q3player1", 3)}, step("c", "q3player1", 3)},
        {"a move out of turn", {roll("c", 3)}, step("b", "q2player1", 3)},
        {"a move about another member", {roll("c", 3)},
         {"c", MatchMessage::movement("step_movement", "user1", "c", "d", 3, "q3player1")}},
        {"a turn change naming no member", {}, pass("c", "z")},
        {"a turn change out of turn", {}, pass("b", "b")},
        {"a turn change from outside the room", {}, pass("z", "z")},
        {"no JSON", {}, {"c", "dice_roll 3"}},
        {"a cut text", {}, {"c", roll("c", 3).second.substr(0, 30)}},
        {"a number value", {}, {"c", R"({"message_type":"dice_roll","turnFor":"user1","sender":"c","oppositeUserId":"c","diceScore":3})"}},
        {"a missing key", {}, {"c", R"({"message_type":"dice_roll","turnFor":"user1","sender":"c","oppositeUserId":"c"})"}},
        {"a score that is no integer", {}, roll("c", "3.0")},
        {"a score in words", {}, roll("c", "three")},
        {"steps that are no integer", {roll("c", 3)}, move("step_movement", "c", "q3player1", " 3")},
        {"a token name out of range", {roll("c", 3)}, step("c", "q5player1", 3)},
        {"a token name without its quadrant", {roll("c", 3)}, step("c", "player1", 3)},
        {"an unknown type", {}, {"c", R"({"message_type":"dice_rolled","sender":"c"})"}},
        {"no type", {}, {"c", R"({"sender":"c"})"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRoom m;
        m.put("q3player1", {3, 1, 2});
        m.put("q3player2", {3, 2, 5});
        m.put("q3player3", kHome);
        m.turnFor("user3");
        for (const auto& [from, text] : c.before) m.deliver(from, text);
        m.game.runFor(2.0);
        ASSERT_EQ(m.droppedLines(), 0);
        const std::string board = m.board();

        m.deliver(c.refused.first, c.refused.second);
        m.game.runFor(2.0);
        EXPECT_EQ(m.board(), board);
        EXPECT_EQ(m.droppedLines(), 1);
        EXPECT_TRUE(m.game.log().contains("onMsg: dropped, "));

        // The texts after it are not disturbed.
        m.deliver("c", MatchMessage::turnChange("user4", "c", "d", "x"));
        EXPECT_EQ(m.turn(), "user4");
        m.deliver("d", roll("d", 5).second);
        m.game.runFor(2.0);
        EXPECT_EQ(m.face(4), "Numbers/Side5");
        EXPECT_EQ(m.droppedLines(), 1);
    }
}

// The member list changes after the first text was checked (the room seated anew): the
// next texts are checked against the list as it is then, membership and seats alike.
TEST(PeerMessageChecks, TextsAreCheckedAgainstTheMemberListAsItIsNow) {
    struct Case {
        const char* what;
        std::vector<std::string> before, after;
        std::string gone;    // no member any more: its roll is dropped
        std::string roller;  // rolls at `seat` now
        int seat;
    };
    const Case cases[] = {
        {"a member replaced", {"a", "b", "c", "d"}, {"a", "b", "e", "d"}, "c", "e", 3},
        {"the own place moved", {"a", "b", "c", "d"}, {"b", "a", "c", "d"}, "", "c", 2},
        {"a member added to a shorter list", {"a", "b", "c"}, {"a", "b", "c", "d"}, "", "d", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRoom m({.members = c.before});
        m.turnFor("user3");
        m.roll("b", 3);  // out of turn: checked, and dropped
        ASSERT_EQ(m.droppedLines(), 1);

        m.game.app().state<game::AppState>().allUsers = c.after;
        m.turnFor(std::string(game::Seats::name(c.seat)));
        if (!c.gone.empty()) {
            m.roll(c.gone, 3);
            EXPECT_EQ(m.droppedLines(), 2);
        }
        const int dropped = m.droppedLines();
        m.roll(c.roller, 3);
        m.game.runFor(2.0);
        EXPECT_EQ(m.droppedLines(), dropped);
        EXPECT_EQ(m.face(c.seat), "Numbers/Side3");
    }
}

// A text's sender sits where the controller seats it: round the local player in online play
// with a room client, everyone at seat 1 without one or outside online play; only the first
// "numOfPlayers" members and the own id are members.
TEST(PeerMessageChecks, ASenderSitsWhereTheControllerSeatsIt) {
    struct Case {
        const char* what;
        int players;
        std::string own, gameType;
        bool roomClient;
        std::vector<int> seats;  // of "a", "b", "c", "d" and "z"; 0: no member
    };
    const Case cases[] = {
        {"four, own first", 4, "a", "OMP", true, {1, 2, 3, 4, 0}},
        {"four, own third", 4, "c", "PWF", true, {3, 4, 1, 2, 0}},
        {"three, own second: the fourth member counts not", 3, "b", "OMP", true, {4, 1, 2, 0, 0}},
        {"two: the other member faces the own seat", 2, "b", "OMP", true, {3, 1, 0, 0, 0}},
        {"no room client", 4, "b", "OMP", false, {1, 1, 1, 1, 0}},
        {"not an online game", 4, "b", "vsUser", true, {1, 1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRoom m({.players = c.players, .own = c.own});
        if (!c.roomClient) m.controller().m_orlaxo = nullptr;
        m.game.store().setString("gameType", c.gameType);
        const game::PeerCommandCheck check(m.controller(), c.own);
        const char* ids[] = {"a", "b", "c", "d", "z"};
        for (int i = 0; i < 5; ++i) {
            const auto place = check.placeOf(ids[i]);
            EXPECT_EQ(place.seat, c.seats[i]) << ids[i];
            EXPECT_EQ(place.member, c.seats[i] != 0) << ids[i];
            EXPECT_EQ(place.own, ids[i] == c.own) << ids[i];
        }
    }
}

// A dropped text is logged with its reason, shown up to 300 characters, whether it was
// handled at once or waited for the seating; so is a winner's text with its sender.
TEST(PeerMessageChecks, ADroppedTextIsLoggedWithItsReasonUpToALength) {
    const auto unknown = [](size_t size) {
        std::string text = R"({"message_type":"dice_rolled","sender":"c","pad":")";
        text.append(size - text.size() - 2, 'p');
        return text + "\"}";
    };
    struct Case {
        const char* what;
        bool seated;
        std::string from, text, line;
    };
    const Case cases[] = {
        {"short", true, "c", unknown(60), "onMsg: dropped, an unknown message type: " + unknown(60)},
        {"300 characters", true, "c", unknown(300), "onMsg: dropped, an unknown message type: " + unknown(300)},
        {"longer", true, "c", unknown(301),
         "onMsg: dropped, an unknown message type: " + unknown(301).substr(0, 300) + "..."},
        {"kept until seated", false, "c", unknown(301),
         "onMsg: dropped, an unknown message type: " + unknown(301).substr(0, 300) + "..."},
        {"another member's name, kept", false, "d", roll("c", 3).second,
         "onMsg: dropped, a sender other than the room's: " + roll("c", 3).second},
        {"a winner's text, kept", false, "c", MatchMessage::winnerModal("user3", "c", "b", "x"),
         "onMsg: winner_modal from c not acted on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRoom m({.seated = c.seated});
        m.deliver(c.from, c.text);
        if (!c.seated) m.seat();
        m.game.runFor(1.0);
        std::vector<std::string> lines;
        for (const auto& l : m.game.log().lines())
            if (l.starts_with("onMsg: ")) lines.push_back(l);
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
}

// A walk that ends exactly at home is the longest one allowed.
TEST(PeerMessageChecks, AWalkMayEndAtHomeButNotBeyond) {
    struct Case {
        game::BoardAddress at;
        int roll;
        bool moves;
    };
    const Case cases[] = {
        {{3, 2, 5}, 2, true},  {{3, 2, 5}, 3, false}, {{3, 2, 1}, 6, true}, {{3, 2, 2}, 6, false},
        {{2, 1, 6}, 6, true},  {{3, 3, 1}, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.line) + "," + std::to_string(c.at.position) + " by " + std::to_string(c.roll));
        MessageRoom m;
        m.put("q3player1", c.at);
        m.turnFor("user3");
        m.roll("c", c.roll);
        m.step("c", "q3player1", c.roll);
        m.game.runFor(3.0);
        EXPECT_EQ(!(m.addressOf("q3player1") == c.at), c.moves);
        EXPECT_EQ(m.droppedLines(), c.moves ? 0 : 1);
    }
}

// A member who has left no longer sits in the room: a turn change naming it is dropped, and
// the sender's next change (its device passes the turn on once it learns of the leave) is
// followed.
TEST(PeerMessageChecks, ATurnChangeNamingAMemberWhoLeftIsDropped) {
    struct Case {
        int players;
        std::vector<std::string> members;
        std::string leaver;
    };
    const Case cases[] = {{4, {"a", "b", "c", "d"}, "d"}, {3, {"a", "b", "c"}, "b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        MessageRoom m({.players = c.players, .members = c.members});
        m.controller().isRoomSeated = m.controller().isGamePlayStarted = true;
        m.turnFor("user3");
        m.protocol.onUserLeft(c.leaver);
        m.game.runFor(1.0);
        ASSERT_EQ(m.turn(), "user3");

        m.passTurn("c", c.leaver);
        EXPECT_EQ(m.turn(), "user3");
        EXPECT_EQ(m.droppedLines(), 1);
        m.passTurn("c", "a");
        EXPECT_EQ(m.turn(), "user1");
        EXPECT_EQ(m.droppedLines(), 1);
    }
}

// The member on turn leaves: this device passes the turn on itself and drops the passes over
// the leaver that the others' devices send. A peer that rolls has sent its pass by then, if
// it sent one: its next change is followed.
TEST(PeerMessageChecks, APeerThatRollsAfterALeaversPassHasItsNextChangeFollowed) {
    MessageRoom m;
    m.controller().isRoomSeated = m.controller().isGamePlayStarted = true;
    m.put("q3player1", {3, 2, 5});
    m.turnFor("user2");
    m.protocol.onUserLeft("b");
    m.game.runFor(1.0);
    ASSERT_EQ(m.turn(), "user3");

    m.passTurn("d", "c");  // d's pass over the leaver, made here already
    EXPECT_EQ(m.turn(), "user3");
    EXPECT_EQ(m.droppedLines(), 1);
    m.roll("c", 2);
    m.step("c", "q3player1", 2);
    m.game.runFor(3.0);
    m.passTurn("c", "d");
    EXPECT_EQ(m.turn(), "user4");
    EXPECT_EQ(m.droppedLines(), 1);
}

// The squares a token has left, from its start square to home, are the steps it then walks
// there, on every arm.
TEST(PeerMessageChecks, SquaresLeftAreTheStepsToHomeAllAlongThePath) {
    for (int q = 1; q <= 4; ++q) {
        SCOPED_TRACE(q);
        MessageRoom m;
        const std::string name = testing_support::token(q, 1);
        m.put(name, {q, 1, 2});
        std::vector<int> left;
        while (m.addressOf(name) != kHome && left.size() < 60) {
            left.push_back(game::PeerCommandCheck::squaresLeft(m.record(name)));
            m.replay(name, 1);
        }
        ASSERT_EQ(left.size(), 56u);
        for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i], 56 - static_cast<int>(i)) << i;
    }
}

// Texts that come before this device has seated the room wait for the seating, in order.
TEST(PeerMessageChecks, EarlyTextsAreHandledInOrderOnceTheRoomIsSeated) {
    MessageRoom m({.seated = false});
    m.turnFor("user2");
    m.profile("b", "Bob");
    m.profile("c", "Cid");
    m.profile("d", "Dan");
    m.roll("b", 3);
    m.passTurn("b", "c");
    m.roll("c", 4);
    m.game.runFor(2.0);
    EXPECT_EQ(m.heading(2), "Player2");
    EXPECT_FALSE(m.controller().isUser2InitialDataSet);
    EXPECT_EQ(m.turn(), "user2");
    EXPECT_EQ(m.droppedLines(), 0);

    m.seat();
    m.game.runFor(2.0);
    EXPECT_EQ(m.heading(2), "Bob");
    EXPECT_EQ(m.heading(3), "Cid");
    EXPECT_EQ(m.heading(4), "Dan");
    EXPECT_TRUE(m.controller().isOpenGamePlay);
    EXPECT_EQ(m.startDelays, 1);
    EXPECT_EQ(m.face(2), "Numbers/Side3");
    EXPECT_EQ(m.face(3), "Numbers/Side4");
    EXPECT_EQ(m.turn(), "user3");
    EXPECT_EQ(m.droppedLines(), 0);

    // Once seated, a text is handled as it comes.
    m.passTurn("c", "a");
    EXPECT_EQ(m.turn(), "user1");
}

// A burst of texts (a device that got them late) plays out as the sender played it: each
// waits until the peer's move before it has settled on this board.
TEST(PeerMessageChecks, ABurstOfTextsWaitsForEachReplayedMoveToSettle) {
    MessageRoom m;
    m.turnFor("user3");
    for (const auto& [from, text] : {roll("c", 6), leave("c", "q3player4"), pass("c", "c"), roll("c", 3),
                                     step("c", "q3player4", 3), pass("c", "a")})
        m.deliver(from, text);
    // The turn comes here only once the walk is over.
    EXPECT_EQ(m.turn(), "user3");
    m.game.runFor(0.5);
    EXPECT_EQ(m.turn(), "user3");
    m.game.runFor(2.0);
    EXPECT_EQ(m.addressOf("q3player4"), (game::BoardAddress{3, 1, 5}));
    EXPECT_EQ(m.turn(), "user1");
    EXPECT_EQ(m.droppedLines(), 0);
}

// A leave waits behind the texts that came before it: the leaver's last walk ends, then
// its seat is cleared and the turn passes on.
TEST(PeerMessageChecks, ALeaveWaitsForTheWalkBeforeIt) {
    MessageRoom m;
    m.controller().isRoomSeated = m.controller().isGamePlayStarted = true;
    m.put("q3player1", {3, 1, 2});
    m.turnFor("user3");
    m.roll("c", 3);
    m.step("c", "q3player1", 3);
    m.protocol.onUserLeft("c");
    EXPECT_FALSE(m.controller().isRealUser3Left);
    m.game.runFor(3.0);
    EXPECT_TRUE(m.controller().isRealUser3Left);
    EXPECT_EQ(m.addressOf("q3player1"), (game::BoardAddress{0, 0, 0}));
    EXPECT_EQ(m.turn(), "user4");
}

// The texts and leaves that wait reuse the buffers of those handled before: long profiles
// held until the seating, then a walk with a text, a leave and a text behind it, each read
// as it came.
TEST(PeerMessageChecks, WaitingTextsAndLeavesAfterOthersReadAsTheyCame) {
    MessageRoom m({.seated = false});
    m.controller().isRoomSeated = m.controller().isGamePlayStarted = true;
    const std::string longName(200, 'n');
    m.profile("b", longName);
    m.profile("c", "Cid");
    m.profile("d", longName);
    m.seat();
    ASSERT_EQ(m.heading(2), longName);
    ASSERT_EQ(m.heading(3), "Cid");
    m.put("q3player1", {3, 1, 2});
    m.put("q4player1", {4, 1, 2});
    m.turnFor("user3");
    m.roll("c", 3);
    m.step("c", "q3player1", 3);
    m.roll("d", 2);  // waits: "c" is still on turn here, so it is out of turn then
    m.protocol.onUserLeft("c");
    m.roll("d", 4);
    m.step("d", "q4player1", 4);
    EXPECT_FALSE(m.controller().isRealUser3Left);
    m.game.runFor(4.0);
    EXPECT_TRUE(m.controller().isRealUser3Left);
    EXPECT_EQ(m.addressOf("q3player1"), (game::BoardAddress{0, 0, 0}));
    EXPECT_EQ(m.addressOf("q4player1"), (game::BoardAddress{4, 1, 6}));
    EXPECT_EQ(m.face(4), "Numbers/Side4");
    EXPECT_EQ(m.droppedLines(), 1);
    EXPECT_TRUE(m.game.log().contains("onMsg: dropped, out of turn: " +
                                      MatchMessage::diceRoll("user1", "d", "d", 2, "x")));
}

}  // namespace
