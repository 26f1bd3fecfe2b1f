// The seats of a complete room on this device, and the first turn, once per match.
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/game/online/online_fixture.hpp"

namespace online_testing {
namespace {

using platform::RoomResult::Success;
using Members = std::vector<std::string>;

// A friends' room of `players` created and joined on this device, whose other members are
// "u0".."u3" with this device's user at `position`; the seat ids start as "old".
struct JoinedRoom : OnlinePlay {
    JoinedRoom(const std::string& mode, int players, int position)
        : OnlinePlay({.gameType = mode, .players = players, .stake = 200, .pwfGameType = "createRoom"}) {
        connected();
        const auto room = OnlinePlay::room("R", mode == "OMP" ? "matchmaking_room" : "pwf_room");
        listener().onCreateRoomDone(Success, room);
        listener().onSubscribeRoomDone(Success, room);
        listener().onJoinRoomDone(Success, room);
        match().oppositeUser1Id = match().oppositeUser2Id = match().oppositeUser3Id = "old";
        for (int i = 0; i < players; ++i) members.push_back(i == position ? username() : "u" + std::to_string(i));
        requests();
    }
    // A user-joined notice and the live-room answer it asks for.
    void joined(const Members& now) {
        listener().onUserJoinedRoom(OnlinePlay::room("R"), now.back());
        listener().onGetLiveRoomInfoDone(Success, info("R", now));
    }
    std::vector<std::string> seats() { return {match().oppositeUser1Id, match().oppositeUser2Id, match().oppositeUser3Id}; }
    std::string turn() { return game.store().getString("turnFor"); }
    Members members;
};

TEST(RoomSeats, EachCountAndPositionSeatsTheMembersRoundTheBoardAndTheFirstMemberPlaysFirst) {
    struct Case {
        int players, position;
        std::vector<std::string> seats;  // oppositeUser1Id..3Id: seats "user2".."user4"
        std::string firstTurn;           // the seat of member 0 on this board
    };
    const Case cases[] = {
        {2, 0, {"old", "u1", "old"}, "user1"},  {2, 1, {"old", "u0", "old"}, "user3"},
        {3, 0, {"u1", "u2", "old"}, "user1"},   {3, 1, {"u2", "old", "u0"}, "user4"},
        {3, 2, {"old", "u0", "u1"}, "user3"},   {4, 0, {"u1", "u2", "u3"}, "user1"},
        {4, 1, {"u2", "u3", "u0"}, "user4"},    {4, 2, {"u3", "u0", "u1"}, "user3"},
        {4, 3, {"u0", "u1", "u2"}, "user2"},
    };
    for (const std::string mode : {"PWF", "OMP"})
        for (const Case& c : cases) {
            SCOPED_TRACE(mode + " " + std::to_string(c.players) + " players, position " + std::to_string(c.position));
            JoinedRoom room(mode, c.players, c.position);
            // Not complete before the last member: the list is kept, nothing seated.
            const Members partial(room.members.begin(), room.members.end() - 1);
            room.joined(partial);
            EXPECT_EQ(room.allUsers(), partial);
            EXPECT_EQ(room.seats(), (std::vector<std::string>{"old", "old", "old"}));
            EXPECT_FALSE(room.match().isRoomSeated);

            room.joined(room.members);
            EXPECT_TRUE(room.match().isRoomSeated);
            EXPECT_EQ(room.allUsers(), room.members);
            EXPECT_EQ(room.listener().myId, room.username());
            auto expected = c.seats;
            for (auto& id : expected)
                if (id != "old") id = room.members[static_cast<size_t>(id[1] - '0')];
            EXPECT_EQ(room.seats(), expected);
            EXPECT_EQ(room.turn(), c.firstTurn);
            // This device's profile goes to the room once it is seated.
            const auto sent = room.requests();
            EXPECT_NE(std::find_if(sent.begin(), sent.end(),
                                   [](const std::string& r) { return r.starts_with("chat {\"message_type\":\"initial_data\""); }),
                      sent.end());
        }
}

TEST(RoomSeats, AnOwnIdMissingFromTheRoomIsSeatedAsTheFirstMember) {
    JoinedRoom room("PWF", 4, 0);
    room.game.app().state<game::RoomClientStatics>().username = "stranger";
    room.joined({"u0", "u1", "u2", "u3"});
    EXPECT_EQ(room.seats(), (std::vector<std::string>{"u1", "u2", "u3"}));
}

TEST(RoomSeats, ARoomIsSeatedOnceLaterAnswersChangeNeitherMembersNorSeatsNorTheTurn) {
    for (const std::string mode : {"PWF", "OMP"}) {
        SCOPED_TRACE(mode);
        JoinedRoom room(mode, 3, 1);
        room.joined(room.members);
        const auto seats = room.seats();
        room.game.store().setString("turnFor", "user2");  // the match has moved on
        const auto debug = room.controller().getDebug();

        room.joined({"late", room.members[0], room.members[1]});
        room.joined({room.members[0], room.members[1], room.members[2], "late"});
        EXPECT_EQ(room.allUsers(), room.members);
        EXPECT_EQ(room.seats(), seats);
        EXPECT_EQ(room.turn(), "user2");
        EXPECT_EQ(room.controller().getDebug(), debug);  // no second "initial_data"
    }
}

TEST(RoomSeats, MoreMembersThanPlayersOnlyReplaceTheList) {
    JoinedRoom room("OMP", 2, 0);
    room.joined({room.members[0], "u1", "u2"});
    EXPECT_EQ(room.allUsers(), (Members{room.members[0], "u1", "u2"}));
    EXPECT_EQ(room.seats(), (std::vector<std::string>{"old", "old", "old"}));
    EXPECT_TRUE(room.requests() == (std::vector<std::string>{"info R"}));
}

}  // namespace
}  // namespace online_testing
