// The strangers' room search and the friends' rooms in the play scene, on one instance
// whose room service's answers the tests play.
#include <gtest/gtest.h>

#include "tests/game/online/online_fixture.hpp"

namespace online_testing {
namespace {

using platform::RoomResult::ResourceNotFound;
using platform::RoomResult::Success;
using Requests = std::vector<std::string>;
using Members = std::vector<std::string>;

// A strangers' match for `players`, connected, its search sent.
struct Strangers : OnlinePlay {
    // Every strangers' test starts here, with the search already sent. requests() hands over what
    // was sent since it was last called and empties the list; reading it here means that each test
    // sees only its own requests. Calls whose result is not used serve the same purpose.
    explicit Strangers(int players = 2) : OnlinePlay({.gameType = "OMP", .players = players, .stake = 500}) {
        connected();
        EXPECT_EQ(requests(), (Requests{"initUDP", "rooms betAmount=500 numOfPlayers=" + std::to_string(players)}));
    }
    // The request expected for a new strangers' room. It takes the player count from the store
    // twice: as the room's size and as the property that a search matches on.
    std::string create() {
        return "create matchmaking_room " + username() + " " + std::to_string(game.store().getInt("numOfPlayers")) +
               " betAmount=500 numOfPlayers=" + std::to_string(game.store().getInt("numOfPlayers"));
    }
    void found(std::vector<platform::RoomData> rooms) { listener().onGetMatchedRoomsDone(Success, rooms); }
    // Passing nullopt makes an answer without a member list, which is how an empty room is
    // reported, as opposed to a list with names.
    void answer(const std::string& id, std::optional<Members> members) {
        listener().onGetLiveRoomInfoDone(Success, info(id, std::move(members)));
    }
};

TEST(Strangers, NoRoomOrOnlyFriendsRoomsCreatesAMatchmakingRoomAndItsCreatorJoinsIt) {
    for (bool friendsRoom : {false, true}) {
        Strangers play;
        // A friends' room among the results must be passed over, so a list holding just that one
        // leads to the same request as an empty list.
        play.found(friendsRoom ? std::vector{OnlinePlay::room("f1", "pwf_room")} : std::vector<platform::RoomData>{});
        EXPECT_EQ(play.requests(), Requests{play.create()}) << friendsRoom;

        // Each step waits for the answer to the one before: created, then subscribed, then joined.
        // Creating a room does not put its creator in it, so the join is sent like for any other
        // member.
        play.listener().onCreateRoomDone(Success, OnlinePlay::room("m1"));
        EXPECT_EQ(play.statics().roomid, "m1");
        EXPECT_EQ(play.requests(), Requests{"subscribe m1"});
        play.listener().onSubscribeRoomDone(Success, OnlinePlay::room("m1"));
        EXPECT_EQ(play.requests(), Requests{"join m1"});
        play.listener().onJoinRoomDone(Success, OnlinePlay::room("m1"));
        EXPECT_TRUE(play.statics().hasJoinedRoom);
        EXPECT_EQ(play.listener().state, 1);
        // The own join notice also asks for the room's info, and the answer fills the member list.
        // With one of two places taken the device sends nothing more.
        play.listener().onUserJoinedRoom(OnlinePlay::room("m1"), play.username());
        EXPECT_EQ(play.requests(), Requests{"info m1"});
        play.answer("m1", Members{play.username()});
        EXPECT_EQ(play.allUsers(), Members{play.username()});
        EXPECT_TRUE(play.requests().empty());  // waits in its room
    }
}

TEST(Strangers, FullCandidatesAreWalkedInOrderAndARoomIsCreatedAfterTheLast) {
    Strangers play;
    play.found({OnlinePlay::room("a"), OnlinePlay::room("f", "pwf_room"), OnlinePlay::room("b")});
    // Only matchmaking rooms become candidates, in the order in which they were found; "f" is left
    // out and never asked about.
    EXPECT_EQ(play.listener().allRoomIds, (Members{"a", "b"}));
    EXPECT_EQ(play.requests(), Requests{"info a"});
    // Two members fill a room for two, so the walk goes on to the next candidate. After the last
    // one, "b", there is none left and a room is created.
    play.answer("a", Members{"x", "y"});
    EXPECT_EQ(play.requests(), Requests{"info b"});
    EXPECT_FALSE(play.statics().roomAvailable);
    play.answer("b", Members{"z", "w"});
    EXPECT_EQ(play.requests(), Requests{play.create()});
}

// Covers the shortest walk, where the first candidate is also the last: no further info request
// may come before the create.
TEST(Strangers, OneFullRoomCreatesAtOnce) {
    Strangers play;
    play.found({OnlinePlay::room("a")});
    play.requests();
    play.answer("a", Members{"x", "y"});
    EXPECT_EQ(play.requests(), Requests{play.create()});
}

TEST(Strangers, ARoomWithAFreePlaceIsTakenAndASearchAnswerMeanwhileIsIgnored) {
    Strangers play(3);
    play.found({OnlinePlay::room("a"), OnlinePlay::room("b")});
    play.requests();
    // One member in a room for three leaves places free. The room is taken right here, before the
    // subscription is confirmed, and "b" is not asked about.
    play.answer("a", Members{"x"});
    EXPECT_TRUE(play.statics().roomAvailable);
    EXPECT_EQ(play.statics().roomid, "a");
    EXPECT_EQ(play.requests(), Requests{"subscribe a"});

    // With a room taken, a second search result must not restart the walk; otherwise the device
    // could end up subscribed to two rooms.
    play.found({OnlinePlay::room("c")});
    EXPECT_TRUE(play.requests().empty());

    play.listener().onSubscribeRoomDone(Success, OnlinePlay::room("a"));
    play.listener().onJoinRoomDone(Success, OnlinePlay::room("a"));
    // Both answers were played before this read, so it also shows that a successful join sends no
    // request by itself.
    EXPECT_EQ(play.requests(), Requests{"join a"});
}

TEST(Strangers, AnEmptyCandidateIsTakenAndAnEarlierSubscriptionIsDroppedFirst) {
    Strangers play;
    play.found({OnlinePlay::room("a"), OnlinePlay::room("b")});
    play.requests();
    play.answer("a", std::nullopt);
    // Nothing was subscribed before, so an empty room needs the subscription alone; the
    // unsubscribe comes first only when an earlier subscription had succeeded.
    EXPECT_EQ(play.requests(), Requests{"subscribe a"});
    play.listener().onSubscribeRoomDone(Success, OnlinePlay::room("a"));
    play.requests();
    play.listener().onJoinRoomDone(platform::RoomResult::ResourceMoved, OnlinePlay::room("a"));
    // The refused join comes after a successful subscription, so that one is undone before the
    // next candidate is examined, and the room no longer counts as available.
    EXPECT_EQ(play.requests(), (Requests{"unsubscribe a", "info b"}));
    EXPECT_FALSE(play.statics().roomAvailable);
    play.answer("b", std::nullopt);
    EXPECT_EQ(play.requests(), (Requests{"unsubscribe b", "subscribe b"}));
}

TEST(Strangers, ARefusedJoinOrSubscriptionMovesToTheNextCandidate) {
    // Two different failures run through the same steps, because the walk must go on whatever the
    // reason was.
    for (int failure : {platform::RoomResult::ResourceMoved, ResourceNotFound}) {
        Strangers play(4);
        play.found({OnlinePlay::room("a"), OnlinePlay::room("b")});
        play.requests();
        play.answer("a", Members{"x"});
        play.requests();
        play.listener().onSubscribeRoomDone(failure, OnlinePlay::room("a"));
        // A refused subscription leaves nothing to undo, so the next candidate is asked about at
        // once. The refused join further down has to unsubscribe from "b" first.
        EXPECT_EQ(play.requests(), Requests{"info b"}) << failure;
        // Two members of four still leave room, so "b" is taken. It is also the last candidate,
        // which is why its refusal ends in a create.
        play.answer("b", Members{"x", "y"});
        play.listener().onSubscribeRoomDone(Success, OnlinePlay::room("b"));
        play.requests();
        play.listener().onJoinRoomDone(failure, OnlinePlay::room("b"));
        EXPECT_EQ(play.requests(), (Requests{"unsubscribe b", play.create()})) << failure;
        // Popups would show after a frame. None may appear here, because for strangers a refusal
        // is part of the search and not an error for the player.
        play.game.runFrames(1);
        EXPECT_EQ(play.message(), "");
        EXPECT_EQ(play.disconnected(), "");
    }
}

// The taken room fills while this device enters it: a stranger's join notice asks for the
// room, then the own join is refused. Only the refusal moves on; the full answer that
// follows it makes no second room and walks no second candidate.
TEST(Strangers, ARoomThatFillsWhileBeingEnteredMovesOnOnce) {
    for (bool twoCandidates : {false, true}) {
        SCOPED_TRACE(twoCandidates ? "two candidates" : "one candidate");
        Strangers play;
        play.found(twoCandidates ? std::vector{OnlinePlay::room("a"), OnlinePlay::room("b")}
                                 : std::vector{OnlinePlay::room("a")});
        play.requests();
        play.answer("a", Members{"x"});
        play.listener().onSubscribeRoomDone(Success, OnlinePlay::room("a"));
        play.listener().onUserJoinedRoom(OnlinePlay::room("a"), "z");
        // The read covers three answers: the free place led to the subscription, its success to
        // the join, and the stranger's notice to the info request, whose answer is now still to
        // come.
        EXPECT_EQ(play.requests(), (Requests{"subscribe a", "join a", "info a"}));
        play.listener().onJoinRoomDone(platform::RoomResult::ResourceMoved, OnlinePlay::room("a"));
        // The refusal alone picks the way on: to "b" if there is one, to a new room if not.
        EXPECT_EQ(play.requests(), (Requests{"unsubscribe a", twoCandidates ? "info b" : play.create()}));

        // The late answer shows "a" full with "x" and "z". Taken as the answer for the current
        // candidate, it would skip "b" or create a second room.
        play.answer("a", Members{"x", "z"});
        EXPECT_TRUE(play.requests().empty());
        if (twoCandidates) {
            // The late answer did not use up the candidate: "b" is still being examined and is
            // taken for its free place.
            play.answer("b", Members{"y"});
            EXPECT_EQ(play.requests(), Requests{"subscribe b"});
            EXPECT_EQ(play.statics().roomid, "b");
        }
    }
}

// A join refused for another reason leaves a place free: a stranger's notice from that room,
// already on its way, asks for it again while the next candidate is examined. Its answer,
// with a free place or none left, is for a room passed: only the next candidate is taken.
TEST(Strangers, ALateAnswerForARoomPassedTakesNoRoomBesideTheNextCandidate) {
    for (bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "the passed room emptied" : "the passed room has a free place");
        Strangers play(3);
        play.found({OnlinePlay::room("a"), OnlinePlay::room("b")});
        play.requests();
        play.answer("a", Members{"x"});
        play.listener().onSubscribeRoomDone(Success, OnlinePlay::room("a"));
        // This failure does not say that the room is full, so "a" may well have a free place when
        // it is heard of again.
        play.listener().onJoinRoomDone(platform::RoomResult::BadRequest, OnlinePlay::room("a"));
        play.listener().onUserJoinedRoom(OnlinePlay::room("a"), "w");
        // The info request for "a" goes out after the one for "b", so two answers are open at the
        // same time and have to be told apart by their room.
        EXPECT_EQ(play.requests(), (Requests{"subscribe a", "join a", "unsubscribe a", "info b", "info a"}));

        play.answer("b", Members{"y"});
        EXPECT_EQ(play.requests(), Requests{"subscribe b"});
        // Either form would be good enough to take a room if it came from the current candidate:
        // two members of three, or no members at all.
        play.answer("a", emptied ? std::nullopt : std::optional(Members{"x", "w"}));
        EXPECT_TRUE(play.requests().empty());
        EXPECT_EQ(play.statics().roomid, "b");
        // Shows that the entry to "b" goes on undisturbed after the late answer, up to the join.
        play.listener().onSubscribeRoomDone(Success, OnlinePlay::room("b"));
        EXPECT_EQ(play.requests(), Requests{"join b"});
    }
}

TEST(Strangers, AFailedSearchOrAnswerChangesNothing) {
    Strangers play;
    play.listener().onGetMatchedRoomsDone(platform::RoomResult::BadRequest, {});
    // The members in a failed answer are not used: "x" does not get into the member list, and no
    // room is taken or created.
    play.listener().onGetLiveRoomInfoDone(platform::RoomResult::BadRequest, OnlinePlay::info("a", Members{"x"}));
    EXPECT_TRUE(play.requests().empty());
    EXPECT_TRUE(play.allUsers().empty());
}

// ---- friends' rooms in the play scene ----

TEST(FriendsRoom, TheCreatorMakesAPrivateRoomWhoseIdIsTheCode) {
    OnlinePlay play({.gameType = "PWF", .players = 3, .stake = 2000, .pwfGameType = "createRoom"});
    play.connected();
    // A friends' match does not search. Once connected, the creator asks for a "pwf_room" of the
    // chosen size and stake straight away.
    EXPECT_EQ(play.requests(),
              (Requests{"initUDP", "create pwf_room " + play.username() + " 3 betAmount=2000 numOfPlayers=3"}));
    play.listener().onCreateRoomDone(Success, OnlinePlay::room("K7Q", "pwf_room"));
    // The service chooses the id. It is kept in the store as the code for the friends and in
    // roomid for the following requests.
    EXPECT_EQ(play.game.store().getString("roomCode"), "K7Q");
    EXPECT_EQ(play.statics().roomid, "K7Q");
    EXPECT_EQ(play.requests(), Requests{"subscribe K7Q"});
    play.listener().onSubscribeRoomDone(Success, OnlinePlay::room("K7Q", "pwf_room"));
    EXPECT_EQ(play.requests(), Requests{"join K7Q"});
    play.listener().onJoinRoomDone(Success, OnlinePlay::room("K7Q", "pwf_room"));
    play.game.runFrames(1);
    // The connecting panel gives way to the waiting screen only after the join, which is the last
    // of the three steps.
    EXPECT_FALSE(play.shown("ConnectingToServerPanel"));
    EXPECT_TRUE(play.shown("WaitingModalPanelPWF"));
}

TEST(FriendsRoom, TheJoinerSubscribesTheTrimmedCodeAndAMissingRoomSaysSo) {
    for (bool atJoin : {false, true}) {
        OnlinePlay play({.gameType = "PWF", .pwfGameType = "joinRoom", .roomCode = " K7Q "});
        // The code is set with its spaces in both places that could supply it, so the trimmed
        // "K7Q" in the request shows that the spaces were removed on the way.
        play.statics().roomid = " K7Q ";
        play.connected();
        EXPECT_EQ(play.requests(), (Requests{"initUDP", "subscribe K7Q"}));
        // The service may report a missing room at the subscription or only at the join. Both must
        // lead to the same message, which a player who typed a code can act on.
        if (atJoin) {
            play.listener().onSubscribeRoomDone(Success, OnlinePlay::room("K7Q", "pwf_room"));
            EXPECT_EQ(play.requests(), Requests{"join K7Q"});
            play.listener().onJoinRoomDone(ResourceNotFound, OnlinePlay::room("K7Q", "pwf_room"));
        } else {
            play.listener().onSubscribeRoomDone(ResourceNotFound, OnlinePlay::room("K7Q", "pwf_room"));
        }
        play.game.runFrames(1);
        EXPECT_FALSE(play.shown("ConnectingToServerPanel"));
        EXPECT_EQ(play.message(), "Either Invalid Room Code or Room Does Not Exist!") << atJoin;
        // The message must also offer a way out: its button leads back to the main menu, with half
        // a second for the scene to load.
        ASSERT_TRUE(play.game.click("CancelNoInternetButton"));
        play.game.runFor(0.5);
        EXPECT_EQ(play.game.scene().name(), "MainScene");
    }
}

// Nothing hangs: a friends' room that cannot be made or entered leads back to the menus.
TEST(FriendsRoom, ARoomThatCannotBeCreatedOrEnteredShowsTheDisconnectedPopup) {
    struct Case {
        std::string pwfGameType;
        std::string step;
        int result;
        std::string heading;
    };
    // A room not found counts as a wrong code only for the joiner. For the creator, who typed
    // none, the same result at the join gives the general heading. The heading speaks of creating
    // only when the create itself failed.
    const Case cases[] = {
        {"createRoom", "create", platform::RoomResult::BadRequest, "Unable To Create This Room!"},
        {"createRoom", "subscribe", platform::RoomResult::BadRequest, "Unable To Join This Room!"},
        {"createRoom", "join", ResourceNotFound, "Unable To Join This Room!"},
        {"joinRoom", "subscribe", platform::RoomResult::BadRequest, "Unable To Join This Room!"},
        {"joinRoom", "join", platform::RoomResult::ResourceMoved, "Unable To Join This Room!"},
    };
    for (const Case& c : cases) {
        OnlinePlay play({.gameType = "PWF", .pwfGameType = c.pwfGameType, .roomCode = "K7Q"});
        play.statics().roomid = "K7Q";
        play.connected();
        const auto room = OnlinePlay::room("K7Q", "pwf_room");
        // Plays the steps before the failing one as successes, then the failing one with its
        // result. A joiner has no create step, so its first answer is the one to the subscription.
        if (c.step == "create") {
            play.listener().onCreateRoomDone(c.result, room);
        } else {
            if (c.pwfGameType == "createRoom") play.listener().onCreateRoomDone(Success, room);
            if (c.step == "subscribe") {
                play.listener().onSubscribeRoomDone(c.result, room);
            } else {
                play.listener().onSubscribeRoomDone(Success, room);
                play.listener().onJoinRoomDone(c.result, room);
            }
        }
        // Nothing was read since the start, so the list holds the connection's requests as well
        // and is long enough for the two last entries to be taken. Whichever step failed, the
        // device ends by leaving the room and then unsubscribing from it, even when the room was
        // never made.
        const auto sent = play.requests();
        EXPECT_EQ(sent.end()[-2], "leave K7Q") << c.pwfGameType << " " << c.step;
        EXPECT_EQ(sent.end()[-1], "unsubscribe K7Q");
        play.game.runFrames(1);
        EXPECT_FALSE(play.shown("ConnectingToServerPanel"));
        EXPECT_EQ(play.disconnected(), c.heading) << c.pwfGameType << " " << c.step;
        ASSERT_TRUE(play.game.click("DisconnectedMenuButton"));
        play.game.runFor(0.5);
        EXPECT_EQ(play.game.scene().name(), "MainScene");
    }
}

}  // namespace
}  // namespace online_testing
