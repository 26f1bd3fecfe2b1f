/*
 * Drives a LocalRoomService through several clients, most with an App of their own, and checks the
 * answers and notices they get. A request takes effect in the shared service at the call, while
 * its answer and the notices to others are queued until the receiving client is pumped. So a test
 * makes calls, steps with frames() or runFor(), then compares the recorded lines, where an answer
 * carries its result code and 0 is success. Delays and room ids come from a seed, which makes a
 * run repeatable. The RoomServiceOf tests build their own harnesses instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "tests/platform/rooms/room_fixture.hpp"

using platform::LocalRoomService;
using platform::RoomProperties;
using platform::RoomRequest;
using platform::RoomResult::ConnectionError;
using platform::RoomResult::ResourceNotFound;
using rooms_testing::Node;
using rooms_testing::RoomsTest;

namespace {

using Lines = std::vector<std::string>;

// The lines about one room's events: joins, leaves and chat.
Lines roomEvents(const Node& n) {
    // Answers to the node's own requests stay out, since their prefixes differ: "join 0" does not
    // begin with "joined ", nor "sent chat 0" with "chat ". What remains can be compared between
    // nodes that made different requests.
    Lines out;
    for (const auto& l : n.rec.lines)
        if (l.rfind("joined ", 0) == 0 || l.rfind("left ", 0) == 0 || l.rfind("chat ", 0) == 0) out.push_back(l);
    return out;
}

}  // namespace

TEST_F(RoomsTest, ConnectsOnlyWhenTheAnswerIsDeliveredAndDisconnects) {
    Node& a = add();
    // The call only queues an answer, and isConnected() turns true when that answer is delivered.
    // disconnect() differs: isConnected() is false right after the call, before "disconnect 0" has
    // arrived.
    a.client->connect("ann");
    EXPECT_FALSE(a.client->isConnected());
    EXPECT_TRUE(a.rec.lines.empty());
    frames(1);
    EXPECT_EQ(a.rec.lines, Lines{"connect 0"});
    EXPECT_TRUE(a.client->isConnected());

    a.client->initUDP();
    a.client->disconnect();
    EXPECT_FALSE(a.client->isConnected());
    frames(1);
    EXPECT_EQ(a.rec.lines, (Lines{"connect 0", "udp 0", "disconnect 0"}));

    // The name is free again, for this client or another.
    Node& b = connected("ann");
    EXPECT_TRUE(b.client->isConnected());

    // A connection lost while being made fails once, through its own answer; one lost after
    // it was made is told once.
    Node& c = add();
    c.client->connect("cid");
    // Gives true although the connect is not yet answered: the name counts as a connection from
    // the connect() call on.
    EXPECT_TRUE(service->loseConnection("cid"));
    frames(1);
    EXPECT_EQ(c.rec.lines, Lines{"connect 5"});
    EXPECT_FALSE(c.client->isConnected());
    c.client->connect("cid");
    frames(1);
    EXPECT_TRUE(service->loseConnection("cid"));
    frames(1);
    EXPECT_EQ(c.rec.lines, (Lines{"connect 5", "connect 0", "connect 5"}));
    EXPECT_FALSE(c.client->isConnected());
}

TEST_F(RoomsTest, AnotherLiveConnectionsNameAnEmptyNameAndASecondNameAreRefused) {
    connected("ann");
    Node& b = add();
    b.client->connect("ann");
    b.client->connect("");
    frames(1);
    EXPECT_EQ(b.rec.lines, (Lines{"connect 4", "connect 4"}));
    EXPECT_FALSE(b.client->isConnected());

    // Asking again while connecting or connected: the same name is answered like the first,
    // another is refused and changes nothing.
    Node& c = add();
    c.client->connect("cid");
    c.client->connect("cid");
    // Three requests are queued in one frame: the first starts the connection, the repeat gets the
    // same 0, and this one gets 4 without ending the connection under "cid". The repeat after the
    // frame shows that asking while connected gives 0 again.
    c.client->connect("other");
    frames(1);
    c.client->connect("cid");
    frames(1);
    EXPECT_EQ(c.rec.lines, (Lines{"connect 0", "connect 0", "connect 4", "connect 0"}));
    EXPECT_TRUE(c.client->isConnected());
}

TEST_F(RoomsTest, EveryRequestWhileNotConnectedIsAConnectionError) {
    Node& owner = connected("owner");
    // A real room, so that the 5 in the answers comes from the missing connection and not from an
    // unknown room, which gives 2.
    const std::string room = createRoom(owner, "r", 2);
    Node& a = add();
    struct Case {
        std::function<void(platform::RoomClient&)> request;
        std::string answer;
    };
    const Case cases[] = {
        {[](auto& c) { c.initUDP(); }, "udp 5"},
        {[](auto& c) { c.disconnect(); }, "disconnect 5"},
        {[](auto& c) { c.getRoomsWithProperties({}); }, "matched 5 0"},
        {[](auto& c) { c.createRoom("x", "a", 2, {}); }, "create 5"},
        {[&](auto& c) { c.subscribeRoom(room); }, "subscribe 5 " + room},
        {[&](auto& c) { c.unsubscribeRoom(room); }, "unsubscribe 5 " + room},
        {[&](auto& c) { c.joinRoom(room); }, "join 5 " + room},
        {[&](auto& c) { c.leaveRoom(room); }, "leave 5 " + room},
        {[&](auto& c) { c.getLiveRoomInfo(room); }, "info 5"},
        {[](auto& c) { c.sendChat("hi"); }, "sent chat 5"},
        {[](auto& c) { c.sendUpdatePeers({1}, false); }, "sent update 5"},
    };
    // Before any connect, and while the connect is not yet answered.
    for (bool connecting : {false, true}) {
        for (const auto& c : cases) {
            if (connecting && c.answer == "disconnect 5") continue;  // it ends the connecting instead
            a.rec.lines.clear();
            // While connecting, each case is a whole cycle: connect, request, disconnect, one
            // frame. Without the disconnect the frame would complete the connection, and the next
            // case would run connected.
            if (connecting) a.client->connect("ann");
            c.request(*a.client);
            if (connecting) a.client->disconnect();
            frames(1);
            ASSERT_FALSE(a.rec.lines.empty());
            // The connect was asked for first and its line comes first, so the request's own line
            // stands at index 1; without a connect it is at 0.
            EXPECT_EQ(a.rec.lines[connecting ? 1 : 0], c.answer) << "connecting " << connecting;
        }
    }
    ASSERT_TRUE(service->liveRoom(room));
    EXPECT_FALSE(service->liveRoom(room)->members);
}

TEST_F(RoomsTest, EveryInstanceSeesOneMemberOrderAndOneEventOrder) {
    // Delays of up to 0.3 let the nodes get one event in different frames, so equal lists show
    // that the service fixes the order and not the moment of arrival.
    service->setLatency(0.01, 0.3);
    const Lines names{"ann", "bob", "cid", "dan"};
    for (const auto& n : names) connected(n);
    const std::string room = createRoom(*nodes[0], "table", 4);
    for (auto& n : nodes) n->client->subscribeRoom(room);
    runFor(0.5);
    // Joins, chat and a leave interleaved over frames, from every instance.
    nodes[2]->client->joinRoom(room);
    frames(1);
    nodes[0]->client->joinRoom(room);
    nodes[3]->client->joinRoom(room);
    frames(3);
    nodes[0]->client->sendChat("one");
    nodes[1]->client->joinRoom(room);
    nodes[2]->client->sendChat("two");
    frames(1);
    nodes[3]->client->leaveRoom(room);
    // Bob chats one frame after asking to join, when the answer may still be on its way:
    // membership starts at the call, not with the delivery of its answer.
    nodes[1]->client->sendChat("three");
    runFor(1);
    for (auto& n : nodes) n->client->getLiveRoomInfo(room);
    runFor(1);

    // This is the order of the calls above. The member list follows the joins as well: cid, ann,
    // dan, bob, and dan's leave closes it up to cid, ann, bob.
    const Lines expected{"joined " + room + " cid", "joined " + room + " ann", "joined " + room + " dan",
                         "chat " + room + " ann: one", "joined " + room + " bob", "chat " + room + " cid: two",
                         "left " + room + " dan", "chat " + room + " bob: three"};
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(roomEvents(*nodes[i]), expected) << names[i];
        ASSERT_TRUE(nodes[i]->rec.info.members) << names[i];
        EXPECT_EQ(*nodes[i]->rec.info.members, (Lines{"cid", "ann", "bob"})) << names[i];
    }
}

TEST_F(RoomsTest, SameSeedAndFrameOrderGiveTheSameRun) {
    // Builds a whole fixture for one seed inside the test. TestBody() is pure virtual in gtest's
    // Test, so the subclass needs an empty one before it can be created as a local.
    auto run = [](uint64_t seed) {
        struct Run : RoomsTest {
            explicit Run(uint64_t s) : RoomsTest(s) {}
            void TestBody() override {}
        } t(seed);
        t.service->setLatency(0.0, 0.2);
        Node& a = t.connected("ann");
        Node& b = t.connected("bob");
        const std::string room = t.createRoom(a, "r", 2);
        a.client->subscribeRoom(room);
        a.client->joinRoom(room);
        b.client->joinRoom(room);
        t.runFor(0.3);
        b.client->sendChat("x");
        a.client->sendUpdatePeers({1, 2}, false);
        t.runFor(0.5);
        std::vector<std::string> all;
        // The frame number goes before each line, so two runs are equal only when the calls also
        // came in the same frames.
        for (auto& n : t.nodes)
            for (size_t i = 0; i < n->rec.lines.size(); ++i)
                all.push_back(std::to_string(n->rec.frames[i]) + " " + n->rec.lines[i]);
        t.nodes.clear();
        return all;
    };
    const auto first = run(3);
    EXPECT_EQ(run(3), first);
    EXPECT_NE(run(4), first);  // other delays, other room ids
}

TEST_F(RoomsTest, RoomIdsAreUniqueTenDigitNumbersFromTheSeed) {
    Node& a = connected("ann");
    std::set<std::string> ids;
    for (int i = 0; i < 20; ++i) ids.insert(createRoom(a, "r", 2));
    EXPECT_EQ(ids.size(), 20u);
    for (const auto& id : ids) {
        EXPECT_EQ(id.size(), 10u) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    }
    // With ten digits each, text order is number order, so these are the two smallest ids, and a
    // counter would put them exactly 1 apart. It takes stoll because ten digits can pass
    // 2147483647, the top of a 32-bit int.
    EXPECT_NE(std::stoll(*ids.begin()) + 1, std::stoll(*std::next(ids.begin())));  // not a counter
}

TEST_F(RoomsTest, ChatReachesMembersAndSubscribersSenderIncludedUpdatesOnlyTheOtherMembers) {
    Node& a = connected("ann");
    Node& b = connected("bob");
    Node& watcher = connected("sub");
    Node& outsider = connected("out");
    const std::string room = createRoom(a, "r", 3);
    a.client->joinRoom(room);
    b.client->joinRoom(room);
    b.client->subscribeRoom(room);  // a member who also subscribes gets each chat once
    watcher.client->subscribeRoom(room);
    frames(1);
    a.client->sendChat("hello");
    a.client->sendUpdatePeers({7, 8}, true);
    frames(1);
    const std::string chat = "chat " + room + " ann: hello";
    // The sender's answer, its own chat, then the answer to the update, in the order asked.
    EXPECT_EQ(Lines(a.rec.lines.end() - 3, a.rec.lines.end()), (Lines{"sent chat 0", chat, "sent update 0"}));
    for (Node* n : {&a, &b, &watcher}) EXPECT_EQ(n->rec.only("chat "), Lines{chat});
    EXPECT_FALSE(outsider.rec.has(chat));

    EXPECT_EQ(a.rec.only("sent update"), Lines{"sent update 0"});
    ASSERT_EQ(b.rec.updates.size(), 1u);
    EXPECT_EQ(b.rec.updates[0], (std::vector<std::uint8_t>{7, 8}));
    EXPECT_EQ(b.rec.only("update "), Lines{"update tcp"});  // neither has its UDP set up
    // Updates go by membership alone: the subscriber who got the chat gets none, and the sender
    // gets only the answer to its request.
    for (Node* n : {&a, &watcher, &outsider}) EXPECT_TRUE(n->rec.updates.empty());

    // Outside a room, nothing to send to.
    outsider.client->sendChat("anyone?");
    outsider.client->sendUpdatePeers({1}, false);
    frames(1);
    EXPECT_EQ(outsider.rec.only("sent "), (Lines{"sent chat 4", "sent update 4"}));
}

TEST_F(RoomsTest, SearchFindsRoomsWithEveryGivenPropertyEqualOldestFirst) {
    Node& a = connected("ann");
    // The cast picks the kind of value. A property can hold a 64-bit integer or a text, and a
    // search compares the kind as well as the content, so this 100 and the text "100" of the third
    // room do not match each other.
    const std::string two100 = createRoom(a, "a", 2, {{"seats", std::int64_t{2}}, {"stake", std::int64_t{100}}});
    const std::string four100 = createRoom(a, "b", 4, {{"seats", std::int64_t{4}}, {"stake", std::int64_t{100}}});
    const std::string text100 = createRoom(a, "c", 2, {{"seats", std::int64_t{2}}, {"stake", std::string("100")}});
    // Has one property more than the first room. A search for seats 2 and stake 100 still finds
    // it, since properties not asked for do not count, and for the same reason the empty search
    // finds all four rooms.
    const std::string two100b = createRoom(a, "d", 2, {{"seats", std::int64_t{2}}, {"stake", std::int64_t{100}}, {"x", std::string("y")}});
    struct Case {
        RoomProperties asked;
        Lines found;
    };
    const Case cases[] = {
        {{{"seats", std::int64_t{2}}, {"stake", std::int64_t{100}}}, {two100, two100b}},
        {{{"stake", std::int64_t{100}}}, {two100, four100, two100b}},
        {{{"stake", std::string("100")}}, {text100}},  // another kind is another value
        {{{"seats", std::int64_t{3}}}, {}},
        {{{"missing", std::int64_t{2}}}, {}},
        {{}, {two100, four100, text100, two100b}},
    };
    a.client->getLiveRoomInfo(two100b);
    frames(1);
    EXPECT_EQ(a.rec.info.properties,
              (RoomProperties{{"seats", std::int64_t{2}}, {"stake", std::int64_t{100}}, {"x", std::string("y")}}));
    for (const auto& c : cases) {
        a.rec.lines.clear();
        a.client->getRoomsWithProperties(c.asked);
        frames(1);
        EXPECT_EQ(a.rec.lines, Lines{"matched 0 " + std::to_string(c.found.size())});
        Lines ids;
        for (const auto& r : a.rec.matched) ids.push_back(r.id);
        EXPECT_EQ(ids, c.found);
    }
}

TEST_F(RoomsTest, RoomRequestsAnswerTheirErrors) {
    Node& a = connected("ann");
    Node& b = connected("bob");
    Node& c = connected("cid");
    const std::string room = createRoom(a, "r", 2);
    const std::string other = createRoom(a, "o", 2);
    const std::string none = "1234";

    a.client->getLiveRoomInfo(room);
    frames(1);
    EXPECT_EQ(a.rec.info.room, (platform::RoomData{room, "owner", "r", 2}));
    EXPECT_FALSE(a.rec.info.members);  // empty room: absent, not an empty list

    a.client->joinRoom(room);
    b.client->joinRoom(room);
    frames(1);
    // Ann and bob fill the two places, so cid gets 6. The requests from here to the bad createRoom
    // are answered in one frame, for each client in the order it asked.
    c.client->joinRoom(room);    // full
    c.client->joinRoom(none);    // no such room
    a.client->joinRoom(other);   // already in a room
    a.client->joinRoom(room);
    c.client->leaveRoom(room);   // not a member
    c.client->leaveRoom(none);
    c.client->subscribeRoom(none);
    c.client->unsubscribeRoom(none);
    c.client->getLiveRoomInfo(none);
    c.client->createRoom("bad", "cid", 0, {});
    frames(1);
    EXPECT_EQ(c.rec.lines.back(), "create 4");
    const Lines answers{"join 6 " + room, "join 2 " + none, "leave 4 " + room, "leave 2 " + none,
                        "subscribe 2 " + none, "unsubscribe 2 " + none, "info 2", "create 4"};
    EXPECT_EQ(Lines(c.rec.lines.end() - answers.size(), c.rec.lines.end()), answers);
    // The room is full when ann asks for it again, yet the answer is 4 and not 6: already being in
    // a room decides before the lack of a free place does.
    EXPECT_EQ(a.rec.only("join "), (Lines{"join 0 " + room, "join 4 " + other, "join 4 " + room}));
    EXPECT_EQ(*service->liveRoom(room)->members, (Lines{"ann", "bob"}));
    EXPECT_FALSE(service->liveRoom(other)->members);
}

TEST_F(RoomsTest, JoinAndLeaveNoticesReachSubscribersTheMemberToo) {
    Node& a = connected("ann");
    Node& b = connected("bob");
    const std::string room = roomOfTwo(a, b, false);  // bob not subscribed: no notices for him
    b.client->leaveRoom(room);
    a.client->leaveRoom(room);
    frames(1);
    // For the one who acts, the answer comes before the notice: "join 0" then "joined", "leave 0"
    // then "left". Ann still hears of her own leave, because notices follow the subscription and
    // not membership.
    EXPECT_EQ(a.rec.lines, (Lines{"connect 0", "create 0", "subscribe 0 " + room, "join 0 " + room,
                                  "joined " + room + " ann", "joined " + room + " bob", "left " + room + " bob",
                                  "leave 0 " + room, "left " + room + " ann"}));
    EXPECT_EQ(b.rec.lines, (Lines{"connect 0", "join 0 " + room, "leave 0 " + room}));

    // Unsubscribed: no more notices. The empty room stays, and can be found.
    a.client->unsubscribeRoom(room);
    b.client->joinRoom(room);
    a.client->getRoomsWithProperties({});
    frames(1);
    EXPECT_EQ(a.rec.only("joined ").size(), 2u);
    EXPECT_EQ(a.rec.matched.size(), 1u);
}

TEST_F(RoomsTest, AMemberWhoLeavesByAnyWayIsReportedAsLeft) {
    enum class Way { Leave, Disconnect, Dropped, DroppedByApp, Destroyed, AppGone };
    for (Way way : {Way::Leave, Way::Disconnect, Way::Dropped, Way::DroppedByApp, Way::Destroyed, Way::AppGone}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Lives until the end of its round, so in the AppGone case the client still exists while
        // its App is gone and the checks below run.
        std::unique_ptr<platform::RoomClient> orphan;
        // Drops the clients of the round before, which frees their names in the service that the
        // rounds share, so each way starts with new connections and a new room.
        nodes.clear();
        Node& a = connected("ann");
        Node& b = connected("bob");
        const std::string room = roomOfTwo(a, b, true);
        switch (way) {
            case Way::Leave: b.client->leaveRoom(room); break;
            case Way::Disconnect: b.client->disconnect(); break;
            case Way::Dropped: EXPECT_TRUE(service->loseConnection("bob")); break;
            case Way::DroppedByApp: EXPECT_EQ(service->loseConnection(b.game.app()), 1); break;
            case Way::Destroyed: b.client.reset(); break;
            case Way::AppGone:  // the client outlives its App: it is closed with it
                // The client must be moved out before the node is reset; otherwise it would die
                // with the node and this round would only repeat Destroyed.
                orphan = std::move(b.client);
                nodes[1].reset();
                break;
        }
        frames(1);
        EXPECT_EQ(a.rec.lines.back(), "left " + room + " bob");
        EXPECT_EQ(*service->liveRoom(room)->members, Lines{"ann"});
        // In these two ways the service ends the connection, and bob is told of it. The condition
        // also guards b: after AppGone the reference points to a destroyed node, and after
        // Destroyed its client is null.
        if (way == Way::Dropped || way == Way::DroppedByApp) {
            EXPECT_EQ(b.rec.lines.back(), "connect 5");
            EXPECT_FALSE(b.client->isConnected());
            b.client->joinRoom(room);
            frames(1);
            EXPECT_EQ(b.rec.lines.back(), "join 5 " + room);
        }
        // The room's other member keeps using it.
        a.client->sendChat("still here");
        frames(1);
        EXPECT_EQ(a.rec.lines.back(), "chat " + room + " ann: still here");
    }
    EXPECT_FALSE(service->loseConnection("nobody"));
}

TEST_F(RoomsTest, FailedConnectsOfAnApp) {
    Node& a = add();
    Node& b = add();
    // Two failures for a's App alone, one used up by each connect: rounds 0 and 1 fail and round 2
    // succeeds. The connects of b go through meanwhile and use up none.
    service->failNextConnects(a.game.app(), 2);
    for (int i = 0; i < 3; ++i) {
        a.client->connect("ann");
        b.client->connect("bob" + std::to_string(i));
        frames(1);
        // b takes a new name in each round, and a connected client is refused a second name, so it
        // has to disconnect first. a needs no such step, as a failed connect leaves it
        // unconnected.
        if (i < 2) b.client->disconnect();
        frames(1);
    }
    EXPECT_EQ(a.rec.lines, (Lines{"connect 5", "connect 5", "connect 0"}));
    EXPECT_EQ(b.rec.only("connect"), (Lines{"connect 0", "connect 0", "connect 0"}));
}

TEST_F(RoomsTest, RefusedSubscribesAndJoins) {
    Node& a = connected("ann");
    Node& b = connected("bob");
    const std::string room = createRoom(a, "r", 4);
    const std::string other = createRoom(a, "o", 4);
    // Each refusal is used up by one request and gives its own code. refuseNext() goes by App and
    // refuseNextOfRoom() by room, so bob's first join gets 6 and the second 0, while the other
    // room turns away the first join that asks for it.
    service->refuseNext(RoomRequest::Join, b.game.app(), 6);
    service->refuseNext(RoomRequest::Subscribe, b.game.app(), 4);
    service->refuseNextOfRoom(RoomRequest::Join, other, 3);
    service->refuseNextOfRoom(RoomRequest::Subscribe, other, 8);
    a.client->joinRoom(room);       // another App: not refused
    b.client->subscribeRoom(room);  // refused
    b.client->joinRoom(room);       // refused
    b.client->subscribeRoom(room);
    b.client->joinRoom(room);
    frames(1);
    EXPECT_EQ(a.rec.only("join "), Lines{"join 0 " + room});
    EXPECT_EQ(b.rec.only("subscribe"), (Lines{"subscribe 4 " + room, "subscribe 0 " + room}));
    EXPECT_EQ(b.rec.only("join "), (Lines{"join 6 " + room, "join 0 " + room}));
    EXPECT_EQ(*service->liveRoom(room)->members, (Lines{"ann", "bob"}));

    // A client can be in one room at a time, so without this leave the second join of the other
    // room could not end in 0.
    a.client->leaveRoom(room);
    frames(1);
    a.client->subscribeRoom(other);
    a.client->joinRoom(other);
    a.client->subscribeRoom(other);
    a.client->joinRoom(other);
    frames(1);
    EXPECT_EQ(a.rec.only("subscribe"), (Lines{"subscribe 8 " + other, "subscribe 0 " + other}));
    EXPECT_EQ(a.rec.only("join "), (Lines{"join 0 " + room, "join 3 " + other, "join 0 " + other}));
}

TEST_F(RoomsTest, HeldDeliveriesComeAtTheDelayInOrder) {
    Node& a = connected("ann");
    Node& b = connected("bob");
    const std::string room = createRoom(a, "r", 2);
    a.client->subscribeRoom(room);
    a.client->joinRoom(room);
    b.client->joinRoom(room);
    service->holdDeliveries(a.game.app(), 0.5);
    const double start = a.game.time();
    b.client->sendChat("later");
    runFor(0.45);
    EXPECT_EQ(a.rec.only("join "), Lines{});  // queued before the hold: held too
    EXPECT_FALSE(b.rec.only("join ").empty());  // another App's deliveries are not held
    runFor(0.1);
    EXPECT_EQ(a.rec.lines.back(), "chat " + room + " bob: later");
    EXPECT_EQ(a.rec.only("join "), Lines{"join 0 " + room});
    const auto at = std::find(a.rec.lines.begin(), a.rec.lines.end(), "join 0 " + room) - a.rec.lines.begin();
    const double deliveredAt = a.game.app().clock().timeOfFrame(a.rec.frames[at]);
    // The answer must land on the first frame at or after the due time: 1e-6 forgives rounding,
    // and 0.005 is the length of one frame.
    EXPECT_GE(deliveredAt + 1e-6, start + 0.5);
    EXPECT_LT(deliveredAt, start + 0.5 + 0.005);
    // In their order: the join answer, both joins, then the chat.
    EXPECT_EQ(Lines(a.rec.lines.end() - 5, a.rec.lines.end()),
              (Lines{"subscribe 0 " + room, "join 0 " + room, "joined " + room + " ann", "joined " + room + " bob",
                     "chat " + room + " bob: later"}));
    // The hold has passed: the next delivery comes at the next pump.
    b.client->sendChat("now");
    frames(1);
    EXPECT_EQ(a.rec.lines.back(), "chat " + room + " bob: now");
}

// Texts of every length in flight at once, some held back on one App while the others get
// theirs and send more: each recipient gets every text whole, in the one order of the room.
TEST_F(RoomsTest, ChatTextsInFlightTogetherArriveWholeInOneOrder) {
    service->setLatency(0.0, 0.1);
    const Lines names{"ann", "bob", "cid"};
    for (const auto& n : names) connected(n);
    const std::string room = createRoom(*nodes[0], "r", 3);
    for (auto& n : nodes) n->client->joinRoom(room);
    runFor(0.5);
    const std::vector<std::string> texts = {std::string(200, 'a'), "b", "", std::string(40, 'c'), "dd",
                                            std::string(500, 'e'), "f", std::string(16, 'g')};
    Lines expected;
    for (size_t i = 0; i < texts.size(); ++i) {
        // In frames of 0.005 the hold lasts 60. The pauses 20, 0, 10, 20 and 0 put the last text
        // 50 frames after this point, so the texts from here on are all sent before cid's App gets
        // the first of them.
        if (i == 2) service->holdDeliveries(nodes[2]->game.app(), 0.3);
        const size_t from = i % names.size();
        nodes[from]->client->sendChat(texts[i]);
        expected.push_back("chat " + room + " " + names[from] + ": " + texts[i]);
        frames(static_cast<int>(i % 3) * 10);
    }
    runFor(1);
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->rec.only("chat "), expected) << names[i];
}

TEST_F(RoomsTest, AListenerMayCallItsClientItsRequestIsAnsweredInALaterPump) {
    struct Chain : rooms_testing::Recorder {
        using Recorder::Recorder;
        platform::RoomClient* client = nullptr;
        // The base call comes first, so the answer is on record before the new request is made.
        // That request is queued from inside a pump and must wait for the next one, so the first
        // frame shows "connect 0" alone.
        void onConnectDone(int r) override {
            Recorder::onConnectDone(r);
            client->createRoom("chained", "ann", 2, {});
        }
    };
    Node& a = add();
    Chain chain(a.pumping, a.game.app());
    chain.client = a.client.get();
    a.client->setListener(&chain);
    a.client->connect("ann");
    frames(1);
    EXPECT_EQ(chain.lines, Lines{"connect 0"});
    frames(1);
    EXPECT_EQ(chain.lines, (Lines{"connect 0", "create 0"}));
    EXPECT_EQ(chain.outsidePump, 0);
    // The listener is a local and is destroyed before the fixture's node, so the client must let
    // go of it here. The disconnect that follows is answered with no listener set.
    a.client->setListener(nullptr);  // callbacks dropped
    a.client->disconnect();
    frames(1);
}

// A listener may let its client go from any callback, also from a pump it runs itself inside
// one: the deliveries after that callback are dropped and the others are told of the leave.
TEST_F(RoomsTest, AListenerMayDestroyItsClientFromInsideACallback) {
    struct Dropper : rooms_testing::Recorder {
        using Recorder::Recorder;
        // Points at the node's own client pointer, so reset() destroys the client in the middle of
        // its callback, and a null *owner tells later callbacks that it has gone.
        std::unique_ptr<platform::RoomClient>* owner = nullptr;
        std::string at;  // "sent" or "chat"
        bool pumpFirst = false;
        void drop() {
            // This can nest. The first chat calls pump(), which delivers the second chat, whose
            // own drop() pumps an empty queue and resets the client. Back in the outer drop(),
            // reset() on the now empty pointer does nothing.
            if (pumpFirst) (*owner)->pump();
            owner->reset();
        }
        void onSendChatDone(int r) override {
            Recorder::onSendChatDone(r);
            if (at == "sent" && *owner) drop();
        }
        void onChatReceived(const std::string& sender, const std::string& roomId, const std::string& text) override {
            Recorder::onChatReceived(sender, roomId, text);
            if (at == "chat" && *owner) drop();
        }
    };
    struct Case {
        std::string at;
        bool pumpFirst;
        int delivered;  // of bob's four deliveries
    };
    // The queue holds sent, chat one, sent, chat two. Dropping at the first sent lets 1 through
    // and at the first chat 2; with a pump of its own, the remaining two come out before the
    // client goes, which makes 4.
    for (const Case& c : {Case{"sent", false, 1}, Case{"chat", false, 2}, Case{"chat", true, 4}}) {
        SCOPED_TRACE(c.at + (c.pumpFirst ? " after a pump of its own" : ""));
        nodes.clear();
        Node& a = connected("ann");
        Node& b = connected("bob");
        const std::string room = roomOfTwo(a, b, false);
        Dropper dropper(b.pumping, b.game.app());
        dropper.owner = &b.client;
        dropper.at = c.at;
        dropper.pumpFirst = c.pumpFirst;
        b.client->setListener(&dropper);
        b.client->sendChat("one");
        b.client->sendChat("two");
        frames(2);
        const Lines all{"sent chat 0", "chat " + room + " bob: one", "sent chat 0", "chat " + room + " bob: two"};
        EXPECT_EQ(dropper.lines, Lines(all.begin(), all.begin() + c.delivered));
        EXPECT_FALSE(b.client);
        EXPECT_EQ(a.rec.lines.back(), "left " + room + " bob");
        EXPECT_EQ(*service->liveRoom(room)->members, Lines{"ann"});
    }
}

TEST_F(RoomsTest, TheAppsPumpKeepsIdleFrameSkippingShortOfEachDelivery) {
    service->setLatency(0.75, 0.75);
    Node& a = add();
    a.game.addScene("Empty", [](engine::Scene&) {});
    a.game.load("Empty");
    a.client->connect("ann");
    const double due = a.game.time() + 0.75;
    EXPECT_NEAR(a.client->nextDue(), due, 1e-9);
    // Asks to skip as far as 100, but the clock stops short of the answer due 0.75 after the
    // request. The single frame that follows reaches the due time, and a.pump() hands the answer
    // out.
    EXPECT_TRUE(a.game.app().skipIdleFrames(100));
    a.game.runFrames(1);
    a.pump();
    EXPECT_EQ(a.rec.lines, Lines{"connect 0"});
    EXPECT_GE(a.game.time() + 1e-6, due);
    EXPECT_LT(a.game.time() - 0.005, due);
    EXPECT_EQ(a.client->nextDue(), engine::Pump::idle);

    // With its client gone the App skips freely, and a client of its own comes back.
    a.client.reset();
    EXPECT_TRUE(a.game.app().skipIdleFrames(a.game.time() + 10));
    a.game.runFrames(1);
    EXPECT_NEAR(a.game.time(), 10.75, 0.01);
}

TEST(RoomServiceOf, AnAppWithoutAProvidedServiceGetsALocalOneOfItsOwn) {
    testing_support::Harness one, two;
    auto& first = platform::RoomService::of(one.app());
    EXPECT_EQ(&platform::RoomService::of(one.app()), &first);
    EXPECT_NE(&platform::RoomService::of(two.app()), &first);
    auto ca = first.createClient("k", "s");
    auto cb = platform::RoomService::of(two.app()).createClient("k", "s");
    ca->connect("same");
    cb->connect("same");  // another service: the name is free there
    struct Flag : platform::RoomListener {
        int result = -1;
        void onConnectDone(int r) override { result = r; }
    } fa, fb;
    ca->setListener(&fa);
    cb->setListener(&fb);
    one.runFrames(1);
    two.runFrames(1);
    ca->pump();
    cb->pump();
    EXPECT_EQ(fa.result, 0);
    EXPECT_EQ(fb.result, 0);

    // A provided service replaces it; attaching one service to both joins them.
    auto shared = std::make_shared<LocalRoomService>(1);
    shared->attach(one.app());
    shared->attach(one.app());  // again: the same
    shared->attach(two.app());
    auto sa = platform::RoomService::of(one.app()).createClient("k", "s");
    auto sb = platform::RoomService::of(two.app()).createClient("k", "s");
    sa->setListener(&fa);
    sb->setListener(&fb);
    sa->connect("same");
    sb->connect("same");
    one.runFrames(1);
    two.runFrames(1);
    sa->pump();
    sb->pump();
    EXPECT_EQ(fa.result, 0);
    // Both Apps now share one service and so one set of names: the second "same" is refused with
    // 4, where it got 0 before.
    EXPECT_EQ(fb.result, 4);
}

// An App attached to another service is due only for that one's deliveries, also once the
// first service has gone; its old pump outlives the first hub.
TEST(RoomServiceOf, AnAppMovedToAnotherServiceIsDueOnlyForTheNewOnesDeliveries) {
    testing_support::Harness game;
    auto first = std::make_shared<LocalRoomService>(1);
    // The two services get different delays, 0.5 here and 2 below, so the App's due time tells
    // which of them it waits for.
    first->setLatency(0.5, 0.5);
    first->attach(game.app());
    auto old = platform::RoomService::of(game.app()).createClient("k", "s");
    old->connect("ann");
    EXPECT_NEAR(game.app().nextDueTime(), game.time() + 0.5, 1e-9);

    auto second = std::make_shared<LocalRoomService>(2);
    second->setLatency(2, 2);
    second->attach(game.app());  // the first one's client is closed
    // The first client's queued answer no longer counts for the App, so nothing is due although
    // its 0.5 has not passed.
    EXPECT_EQ(game.app().nextDueTime(), engine::Pump::idle);
    auto now = platform::RoomService::of(game.app()).createClient("k", "s");
    now->connect("bob");
    EXPECT_NEAR(game.app().nextDueTime(), game.time() + 2, 1e-9);
    old.reset();
    first.reset();
    EXPECT_NEAR(game.app().nextDueTime(), game.time() + 2, 1e-9);
    game.runFrames(1);
    EXPECT_NEAR(game.app().nextDueTime(), game.time() + 1.995, 1e-9);
}

// A caller that keeps each App's due time, bringing it forward to a queued delivery's and
// asking again on any other change, always holds the App's real due time: every change to
// its deliveries outside its pump is reported, and a queued one changes nothing else.
TEST_F(RoomsTest, EveryChangeToAnAppsDeliveriesBetweenItsPumpsIsReported) {
    service->setLatency(0.02, 0.2);
    Node& a = connected("ann");
    Node& b = connected("bob");
    const std::string room = createRoom(a, "table", 2);
    std::map<const engine::App*, double> kept;
    auto askAll = [&] {
        for (auto& n : nodes)
            if (n) kept[&n->game.app()] = n->game.app().nextDueTime();
    };
    int reports = 0;
    service->onDeliveriesChanged([&](const engine::App& app, std::optional<double> queuedDue) {
        ++reports;
        double& k = kept[&app];
        // A newly queued delivery can only bring the due time forward, so the smaller of the two
        // is right without asking. Other changes can move it back: a hold puts it later and a
        // closed client takes deliveries away, and there min would keep a time that no longer
        // holds.
        k = queuedDue ? std::min(k, *queuedDue) : app.nextDueTime();
    });
    askAll();
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a request's answer", [&] { b.client->subscribeRoom(room); }},
        {"a join seen by another", [&] { b.client->joinRoom(room); }},
        {"chat to both", [&] { a.client->sendChat("hi"); }},
        {"held back", [&] { service->holdDeliveries(b.game.app(), 1.0); }},
        {"answers while held", [&] { b.client->sendChat("later"); }},
        {"a lost connection", [&] { service->loseConnection("ann"); }},
        {"a client gone with deliveries queued", [&] {
             // Queues an answer first, so that the client goes while something is still due.
             b.client->getLiveRoomInfo(room);
             b.client.reset();
         }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        const int before = reports;
        step();
        EXPECT_GT(reports, before);
        for (auto& n : nodes) {
            if (n) {
                EXPECT_EQ(kept[&n->game.app()], n->game.app().nextDueTime());
            }
        }
        // Deliveries made by the pumps change the due times too, but reports are only promised for
        // changes between pumps, so the kept times are asked for again before the next step.
        frames(3);
        askAll();
    }
    // A frame in which nothing is queued reports nothing.
    runFor(2);
    // Two seconds outlast both the hold of 1.0 and the greatest delay of 0.2, so the queues have
    // emptied and the count must stand still from here.
    const int settled = reports;
    frames(5);
    EXPECT_EQ(reports, settled);
}
