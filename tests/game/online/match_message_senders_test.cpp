/*
 * Checks the texts a device sends during an online match: which member id each one names, its
 * exact JSON, and when it is sent, only logged or not built. The first test calls the two id
 * functions directly with a table of player counts and positions. The second fills the store and
 * the controller as a match would and compares every sender's return value with what the room got
 * and what was logged. The last one starts from a local roll and follows it through the match's
 * commands to the texts that go out.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/match/match_commands.hpp"
#include "game/online/match_messages.hpp"
#include "game/shared/player.hpp"
#include "tests/game/online/message_room.hpp"

namespace {

using game::MatchMessageProtocol;
using online_testing::MessageRoom;
using Texts = std::vector<std::string>;

// The ids stand for the members at "user2", "user3" and "user4", in that order. With two players
// only "user3" gives the opponent, i2, and other seats give the own id. With three, a turn also
// depends on the own position: at position 2 "user2" gives i2 and "user3" gives i3. A move takes
// no position, so it stays at i1 and i2 and answers "none" for "user4". Player counts of 0 and 5
// answer "none" throughout.
TEST(MatchMessageSenders, OppositeUserIdsByCountAndPosition) {
    const std::array<std::string, 3> ids = {"i1", "i2", "i3"};
    struct Case {
        int players, position;
        std::array<const char*, 4> turn;  // for "user1".."user4"
        std::array<const char*, 4> move;
    };
    const Case cases[] = {
        {2, 0, {"own", "own", "i2", "own"}, {"own", "own", "i2", "own"}},
        {2, 1, {"own", "own", "i2", "own"}, {"own", "own", "i2", "own"}},
        {3, 0, {"own", "i1", "i2", "i3"}, {"own", "i1", "i2", "none"}},
        {3, 1, {"own", "i1", "i3", "i3"}, {"own", "i1", "i2", "none"}},
        {3, 2, {"own", "i2", "i3", "i3"}, {"own", "i1", "i2", "none"}},
        {4, 0, {"own", "i1", "i2", "i3"}, {"own", "i1", "i2", "i3"}},
        {4, 3, {"own", "i1", "i2", "i3"}, {"own", "i1", "i2", "i3"}},
        {5, 0, {"none", "none", "none", "none"}, {"none", "none", "none", "none"}},
        {0, 0, {"none", "none", "none", "none"}, {"none", "none", "none", "none"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, position " + std::to_string(c.position));
        for (int s = 1; s <= 4; ++s) {
            const std::string seat = "user" + std::to_string(s);
            EXPECT_EQ(MatchMessageProtocol::turnOppositeUserId(seat, c.players, c.position, "own", ids), c.turn[s - 1])
                << seat;
            EXPECT_EQ(MatchMessageProtocol::moveOppositeUserId(seat, c.players, "own", ids), c.move[s - 1]) << seat;
        }
        // Seat names outside "user1" to "user4" give "none" here. With two players the table shows
        // the own id for seats other than "user3", so that count is left out.
        if (c.players >= 3) {
            EXPECT_EQ(MatchMessageProtocol::turnOppositeUserId("user5", c.players, c.position, "own", ids), "none");
            EXPECT_EQ(MatchMessageProtocol::moveOppositeUserId("", c.players, "own", ids), "none");
        }
    }
}

// The senders read the store, the seat ids and the member list as the match leaves them.
TEST(MatchMessageSenders, EachSenderSendsItsTextAndLogsIt) {
    MessageRoom m({.players = 3, .members = {"b", "c", "a"}, .own = "a"});  // position 2
    auto& s = m.game.store();
    // The quotes inside the name must come out escaped in the JSON, in both texts that carry it.
    s.setString("u_f_name", "Ann \"A\"");
    s.setString("profile_picture", "4");
    s.setString("fb_name", "fbA");
    s.setString("fb_image", "imgA");
    s.setString("online_login_type", "guest");
    s.setString("is_fb_pic_updated", "true");
    s.setString("turnFor", "user1");
    s.setInt("diceScore", 5);
    auto& c = m.controller();
    // The expected ids below rest on this seating, so the test stops here if it differs: with the
    // own member last of three, seat "user2" is empty.
    ASSERT_EQ(c.oppositeUser2Id, "b");  // seat "user3"
    ASSERT_EQ(c.oppositeUser3Id, "c");  // seat "user4"
    auto& p = m.protocol;
    // Only the token's name goes into a movement text, so a record without a place on the board is
    // enough.
    game::Player token;
    token.name = "q1player3";

    // Numbers travel as strings, such as "5", and the movement texts carry no device id, unlike
    // the others. The order of the keys is part of the comparison.
    const Texts expected = {
        R"({"message_type":"initial_data","sender":"a","u_f_name":"Ann \"A\"","profile_picture":"4","fb_name":"fbA","fb_image":"imgA","online_login_type":"guest","is_fb_pic_updated":"true","device_id":"dev"})",
        R"({"message_type":"start_game","sender":"a","u_f_name":"Ann \"A\"","profile_picture":"4","device_id":"dev"})",
        R"({"message_type":"dice_roll","turnFor":"user1","sender":"a","oppositeUserId":"a","diceScore":"5","device_id":"dev"})",
        // At position 2 the next member, "b", sits at "user3".
        R"({"message_type":"turn_change","turnFor":"user2","sender":"a","oppositeUserId":"b","device_id":"dev"})",
        R"({"message_type":"turn_change","turnFor":"user3","sender":"a","oppositeUserId":"c","device_id":"dev"})",
        R"({"message_type":"step_movement","turnFor":"user1","sender":"a","oppositeUserId":"a","steps":"5","currentPlayerName":"q1player3"})",
        R"({"message_type":"initial_movement","turnFor":"user1","sender":"a","oppositeUserId":"a","steps":"0","currentPlayerName":"q1player3"})",
    };
    // A braced list evaluates its calls from left to right, so the texts are sent in the order in
    // which they are expected.
    Texts returned = {p.SendInitialDataMessage(),
                      p.SendStartGameMessage(),
                      p.SendMessageDiecRoll(),
                      p.SendRealTimeChangeTurnUpdates("user2"),
                      p.SendRealTimeChangeTurnUpdates("user3"),
                      p.SendMessagePlayerMovement(token, 5, "step_movement"),
                      p.SendMessagePlayerMovement(token, 0, "initial_movement")};
    EXPECT_EQ(returned, expected);
    EXPECT_EQ(m.sent, expected);
    // Each logged whole, on its own line, whatever was logged before it.
    Texts logged;
    // The log holds other lines as well; those that start with "json=" are the senders'.
    for (const auto& line : m.game.log().lines())
        if (line.starts_with("json=")) logged.push_back(line);
    Texts expectedLines;
    for (const auto& t : expected) expectedLines.push_back("json=" + t);
    EXPECT_EQ(logged, expectedLines);

    // The winner's message is built and logged, never sent.
    const std::string winner = p.SendWinnerModalRealTimeMessage("user4");
    EXPECT_EQ(winner, R"({"message_type":"winner_modal","winning_user2":"user4","sender":"a","oppositeUserId":"c","device_id":"dev"})");
    EXPECT_TRUE(m.game.log().contains("json=" + winner));
    EXPECT_EQ(m.sent.size(), expected.size());

    // Outside the online game types the match's own messages are not built; the two that
    // the callers guard still are.
    s.setString("gameType", "vsComp");
    // Emptied so that the counts below cover only what is sent after the game type changed.
    m.sent.clear();
    EXPECT_EQ(p.SendMessageDiecRoll(), "");
    EXPECT_EQ(p.SendRealTimeChangeTurnUpdates("user2"), "");
    EXPECT_EQ(p.SendMessagePlayerMovement(token, 5, "step_movement"), "");
    EXPECT_EQ(p.SendWinnerModalRealTimeMessage("user2"), "");
    EXPECT_EQ(m.sent.size(), 0u);
    p.SendInitialDataMessage();
    p.SendStartGameMessage();
    EXPECT_EQ(m.sent.size(), 2u);
}

// A local roll and the turn passed afterwards leave through the match's command path.
TEST(MatchMessageSenders, ALocalRollAndItsTurnChangeGoOutWithTheOwnAndTheNextId) {
    MessageRoom m({.players = 2, .members = {"b", "a"}, .own = "a"});
    // Lets the match settle and then forgets what it sent on its own, so that only the roll's
    // texts are compared.
    m.game.runFor(1.0);
    m.sent.clear();
    m.turnFor("user1");
    m.game.store().setString("isFirstTurnUser1", "no");
    // Fixes the die at 3. No token was put on the board, and the roll is followed by a turn
    // change: in a match of two to "user3", with the id of "b".
    m.rollFor("user1", 3);
    m.commands().roll(1, game::Origin::LocalUser);
    m.game.runFor(1.0);
    const Texts expected = {
        R"({"message_type":"dice_roll","turnFor":"user1","sender":"a","oppositeUserId":"a","diceScore":"3","device_id":"dev"})",
        R"({"message_type":"turn_change","turnFor":"user3","sender":"a","oppositeUserId":"b","device_id":"dev"})",
    };
    EXPECT_EQ(m.sent, expected);
}

}  // namespace
