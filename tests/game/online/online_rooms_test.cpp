// Instances that meet through the real scenes on one local room service: strangers' rooms,
// friends' rooms with the main scene's room-code check, and the seats every device agrees on.
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/scene.hpp"
#include "game/mainscene/accounts/guest_login_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "platform/rooms/room_service.hpp"
#include "tests/game/online/online_rooms_fixture.hpp"
#include "tests/game/online/recording_rooms.hpp"

namespace online_testing {
namespace {

using platform::RoomRequest;

std::vector<std::size_t> all(std::size_t n) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(i);
    return out;
}

TEST(OnlineRooms, TwoToFourStrangersMeetInOneRoomAndAgreeOnTheSeats) {
    for (int players = 2; players <= 4; ++players) {
        SCOPED_TRACE(std::to_string(players) + " players");
        Devices d(players);
        for (std::size_t i = 0; i < d.size(); ++i) {
            d.play(i, "OMP", players, 500);
            d.runFor(0.3);  // the first has made the room the later ones find
        }
        ASSERT_TRUE(d.until([&] {
            for (std::size_t i = 0; i < d.size(); ++i)
                if (!d.seated(i)) return false;
            return true;
        }));
        d.expectOneRoom(all(d.size()));
        for (std::size_t i = 0; i < d.size(); ++i)  // no way back once the room is complete
            EXPECT_FALSE(d.instance(i).component<engine::Button>("WaitingBackButton").interactable);
        EXPECT_EQ(d.rooms().rooms().size(), 1u);
        for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d.statics(i).roomid, d.rooms().rooms()[0].id);
    }
}

TEST(OnlineRooms, AFullRoomIsPassedAndTheNextStrangerOpensANewOne) {
    Devices d(3);
    d.play(0, "OMP", 2, 500);
    d.runFor(0.3);
    d.play(1, "OMP", 2, 500);
    ASSERT_TRUE(d.until([&] { return d.seated(0) && d.seated(1); }));
    d.play(2, "OMP", 2, 500);
    d.runFor(3);
    d.expectOneRoom({0, 1});
    EXPECT_FALSE(d.seated(2));
    EXPECT_EQ(d.members(2), std::vector<std::string>{d.name(2)});
    EXPECT_NE(d.statics(2).roomid, d.statics(0).roomid);
    EXPECT_EQ(d.rooms().rooms().size(), 2u);
    EXPECT_TRUE(d.shown(2, "WaitingModalPanel"));
    EXPECT_TRUE(d.instance(2).component<engine::Button>("WaitingBackButton").interactable);
}

TEST(OnlineRooms, ARefusedJoinWalksOnAndALaterStrangerTakesTheFirstRoom) {
    Devices d(3);
    d.play(0, "OMP", 2, 500);
    d.runFor(0.3);
    d.rooms().refuseNext(RoomRequest::Join, d.instance(1).app(), platform::RoomResult::ResourceMoved);
    d.play(1, "OMP", 2, 500);
    d.runFor(3);
    EXPECT_FALSE(d.seated(0));
    EXPECT_FALSE(d.seated(1));
    ASSERT_EQ(d.rooms().rooms().size(), 2u);  // the refused one opened its own
    d.play(2, "OMP", 2, 500);
    ASSERT_TRUE(d.until([&] { return d.seated(2); }));
    d.runFor(0.5);
    d.expectOneRoom({0, 2});
    EXPECT_FALSE(d.seated(1));
}

// Strangers who search at once on a slow service meet rooms that fill and change while they
// enter them. Each device ends in the room it names, waiting or seated, and makes at most one.
TEST(OnlineRooms, StrangersOnASlowServiceEachEndInTheRoomTheyNameAndMakeNoRoomAfterRoom) {
    for (int players : {2, 3, 4}) {
        for (std::uint64_t seed : {2u, 3u, 5u}) {
            SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed));
            Devices d(2 * players, seed);
            d.rooms().setLatency(0.0, 0.4);
            for (std::size_t i = 0; i < d.size(); ++i) {
                d.play(i, "OMP", players, 500);
                d.runFor(0.05 * static_cast<double>(seed % 4));
            }
            d.runFor(8);
            EXPECT_LE(d.rooms().rooms().size(), d.size());
            for (std::size_t i = 0; i < d.size(); ++i) {
                const auto room = d.rooms().liveRoom(d.statics(i).roomid);
                ASSERT_TRUE(room && room->members) << "device " << i;
                EXPECT_NE(std::ranges::find(*room->members, d.name(i)), room->members->end()) << "device " << i;
            }
        }
    }
}

TEST(OnlineRooms, StrangersLeaveAFriendsRoomWithTheSameChoicesAlone) {
    Devices d(2);
    d.play(0, "PWF", 2, 500, "createRoom");
    d.runFor(2);
    const std::string code = d.store(0).getString("roomCode");
    ASSERT_FALSE(code.empty());
    d.play(1, "OMP", 2, 500);
    d.runFor(3);
    EXPECT_NE(d.statics(1).roomid, code);
    EXPECT_EQ(d.members(0), std::vector<std::string>{d.name(0)});
    EXPECT_EQ(d.rooms().liveRoom(code)->members, std::vector<std::string>{d.name(0)});
    EXPECT_FALSE(d.seated(0));
    EXPECT_FALSE(d.seated(1));
}

// ---- friends: the creator in the play scene, the joiners through the main scene's check ----

struct Friends : Devices {
    explicit Friends(int count) : Devices(count) {}

    // Device 0 opens a friends' room; its code.
    std::string open(int players, int stake) {
        play(0, "PWF", players, stake, "createRoom");
        EXPECT_TRUE(until([&] { return shown(0, "WaitingModalPanelPWF"); }));
        return store(0).getString("roomCode");
    }
    // Device i in the main menu checks a typed code.
    void check(std::size_t i, const std::string& typed, const std::string& coins = "500") {
        menu(i);
        ask(i, typed, coins);
    }
    void menu(std::size_t i) {
        load(i, "MainScene");
        ASSERT_TRUE(until([&] { return shown(i, "MainCanvas"); }));
        runFor(0.3);
    }
    // The join tab of the friends' create/join panel: a typed code, then its join button.
    void ask(std::size_t i, const std::string& typed, const std::string& coins = "500") {
        store(i).setString("coins", coins);
        ASSERT_TRUE(joinByCode(i, typed));
        runFrames(1);
    }
    // Until the check has ended: a message, or the play scene.
    void checked(std::size_t i) {
        ASSERT_TRUE(until([&] { return scene(i).name() == "PlayScene" || !message(i).empty(); }));
    }
    // Device i, its menu's connection opened by a first code refused, asks about `code` while
    // the room service holds its answers back for 3 s; until the room is asked.
    void askWhileHeld(std::size_t i, const std::string& code) {
        check(i, "no-such-room");
        checked(i);
        instance(i).click("CancelNoInternetButton");
        runFor(0.5);

        rooms().holdDeliveries(instance(i).app(), 3);
        ask(i, code);
        ASSERT_TRUE(until([&] { return statics(i).roomid == code; }));  // probed, the room asked
    }
};

TEST(OnlineFriends, JoinersCheckTheCodeTypedWithSpacesAndEveryDeviceEndsInOneSeatedRoom) {
    for (int players = 2; players <= 4; ++players) {
        SCOPED_TRACE(std::to_string(players) + " players");
        Friends f(players);
        const std::string code = f.open(players, 500);
        for (std::size_t i = 1; i < f.size(); ++i) {
            f.check(i, "  " + code + " ");
            f.checked(i);
            ASSERT_EQ(f.scene(i).name(), "PlayScene") << f.message(i);
            // The room's own choices, not the ones stored before.
            EXPECT_EQ(f.store(i).getInt("betAmount"), 500);
            EXPECT_EQ(f.store(i).getInt("numOfPlayers"), players);
            EXPECT_EQ(f.statics(i).roomid, "  " + code + " ");
        }
        ASSERT_TRUE(f.until([&] {
            for (std::size_t i = 0; i < f.size(); ++i)
                if (!f.seated(i)) return false;
            return true;
        }));
        f.expectOneRoom(all(f.size()));
    }
}

// A room a test makes directly on the service, with any name and properties.
std::string makeRoom(Devices& d, const std::string& name, const platform::RoomProperties& properties) {
    struct Made : platform::RoomListener {
        std::string id;
        void onCreateRoomDone(int, const platform::RoomData& room) override { id = room.id; }
    };
    auto made = std::make_shared<Made>();
    auto client = platform::RoomService::of(d.instance(0).app()).createClient("k", "s");
    client->setListener(made.get());
    client->connect("maker");
    for (int i = 0; i < 3; ++i) {
        d.runFrames(1);
        client->pump();
    }
    client->createRoom(name, "maker", 4, properties);
    for (int i = 0; i < 3; ++i) {
        d.runFrames(1);
        client->pump();
    }
    return made->id;  // the room stays when its maker goes
}

TEST(OnlineFriends, TheCodeCheckRefusesWhatCannotBeJoinedAndPassesAnEqualBalance) {
    struct Case {
        std::string what, roomName;
        platform::RoomProperties properties;
        std::string coins, message;  // "" : the play scene loads
    };
    using P = platform::RoomProperties;
    const Case cases[] = {
        {"stake above the balance", "pwf_room", P{{"numOfPlayers", 2}, {"betAmount", 500}}, "499",
         "Insufficient Coins To Join This Room!"},
        {"stake equal to the balance", "pwf_room", P{{"numOfPlayers", 2}, {"betAmount", 500}}, "500", ""},
        {"stake as text", "pwf_room", P{{"numOfPlayers", 3}, {"betAmount", std::string("200")}}, "500", ""},
        {"no stake: the stored one", "pwf_room", P{{"numOfPlayers", 2}}, "100", ""},
        {"a stake off the ladder", "pwf_room", P{{"numOfPlayers", 2}, {"betAmount", 150}}, "500",
         "Either Invalid Room Code OR Room Does Not Exist"},
        {"a stake that is no number", "pwf_room", P{{"numOfPlayers", 2}, {"betAmount", std::string("1e2")}}, "500",
         "Either Invalid Room Code OR Room Does Not Exist"},
        {"five players", "pwf_room", P{{"numOfPlayers", 5}, {"betAmount", 100}}, "500",
         "Either Invalid Room Code OR Room Does Not Exist"},
        {"a strangers' room", "matchmaking_room", P{{"numOfPlayers", 2}, {"betAmount", 100}}, "500",
         "Either Invalid Room Code OR Room Does Not Exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Friends f(2);
        const std::string id = makeRoom(f, c.roomName, c.properties);
        ASSERT_FALSE(id.empty());
        f.check(1, id, c.coins);
        f.checked(1);
        EXPECT_EQ(f.message(1), c.message);
        if (c.message.empty()) {
            EXPECT_EQ(f.scene(1).name(), "PlayScene");
        } else {
            EXPECT_EQ(f.scene(1).name(), "MainScene");
            EXPECT_FALSE(f.shown(1, "CheckingRoomPanel"));
            EXPECT_EQ(f.store(1).getInt("betAmount"), 100);  // nothing stored
        }
    }
}

TEST(OnlineFriends, AMissingRoomAndAGivenUpConnectionEndTheCheckWithAMessage) {
    Friends f(2);
    f.check(1, "no-such-room");
    f.checked(1);
    EXPECT_EQ(f.message(1), "Either Invalid Room Code OR Room Does Not Exist");
    EXPECT_FALSE(f.shown(1, "CheckingRoomPanel"));

    // A second check in the same scene asks at once on the open connection.
    f.instance(1).click("CancelNoInternetButton");
    f.runFor(0.5);
    const std::string code = makeRoom(f, "pwf_room", {{"numOfPlayers", 2}, {"betAmount", 100}});
    f.ask(1, code);
    f.checked(1);
    EXPECT_EQ(f.scene(1).name(), "PlayScene");

    Friends g(2);
    g.rooms().failNextConnects(g.instance(1).app(), 10);
    g.check(1, "any");
    g.checked(1);
    EXPECT_EQ(g.message(1), "You got disconnected from Server due to poor internet connection! Try Again");
    EXPECT_FALSE(g.shown(1, "CheckingRoomPanel"));
    EXPECT_EQ(g.scene(1).name(), "MainScene");
}

TEST(OnlineFriends, AConnectionLostBetweenTwoChecksIsMadeAgainByTheNext) {
    Friends f(2);
    const std::string code = f.open(2, 100);
    f.check(1, "no-such-room");
    f.checked(1);
    ASSERT_EQ(f.message(1), "Either Invalid Room Code OR Room Does Not Exist");
    f.instance(1).click("CancelNoInternetButton");
    f.runFor(0.5);

    // The main menu's open connection drops while the player types the next code.
    ASSERT_EQ(f.rooms().loseConnection(f.instance(1).app()), 1);
    ASSERT_TRUE(f.until([&] { return !f.message(1).empty(); }));
    EXPECT_EQ(f.message(1), "You got disconnected from Server due to poor internet connection! Try Again");
    f.instance(1).click("CancelNoInternetButton");
    f.runFor(0.5);

    f.ask(1, code);
    f.checked(1);
    EXPECT_EQ(f.scene(1).name(), "PlayScene") << f.message(1);
}

// A second code tapped while the first one's room is asked about is the one checked and the
// one joined: the first room's answer, with its own stake, lets nobody into the second room.
TEST(OnlineFriends, ACodeTappedWhileAnotherIsCheckedIsTheOneCheckedAndJoined) {
    Friends f(2);
    const std::string cheap = makeRoom(f, "pwf_room", {{"numOfPlayers", 2}, {"betAmount", 100}});
    const std::string dear = makeRoom(f, "pwf_room", {{"numOfPlayers", 2}, {"betAmount", 5000}});
    f.askWhileHeld(1, cheap);
    f.instance(1).component<engine::InputField>("roomCodeText").setText(dear);
    ASSERT_TRUE(f.click(1, "JoinRoomButton"));
    ASSERT_TRUE(f.until([&] { return f.statics(1).roomid == dear || f.scene(1).name() != "MainScene"; }));
    ASSERT_EQ(f.scene(1).name(), "MainScene") << "the first answer came before the second tap's probe";
    f.checked(1);
    EXPECT_EQ(f.message(1), "Insufficient Coins To Join This Room!");
    EXPECT_EQ(f.scene(1).name(), "MainScene");
    EXPECT_EQ(f.store(1).getInt("betAmount"), 100);
}

// Back from the create/join panel while the code's room is asked about: the answer lets the
// player into no room, and the first friends' panel stays without the checking overlay.
TEST(OnlineFriends, BackWhileACodeIsCheckedJoinsNoRoom) {
    Friends f(2);
    const std::string room = makeRoom(f, "pwf_room", {{"numOfPlayers", 2}, {"betAmount", 100}});
    f.askWhileHeld(1, room);
    ASSERT_TRUE(f.shown(1, "CheckingRoomPanel"));
    ASSERT_TRUE(f.click(1, "PWF2BackButton"));
    f.runFor(5);
    ASSERT_EQ(f.scene(1).name(), "MainScene");
    EXPECT_TRUE(f.shown(1, "PWFPanel1"));
    EXPECT_FALSE(f.shown(1, "PWFPanel2"));
    EXPECT_FALSE(f.shown(1, "CheckingRoomPanel"));
}

// Back from the create/join panel while the menu's room connection is still being made, and
// on to the strangers' panels: once made, that connection serves no code check and enters no
// room, so a stranger who plays next is not seated with the menu's client.
TEST(OnlineFriends, AConnectionMadeAfterBackEntersNoRoom) {
    Friends f(2);
    f.menu(1);
    f.rooms().holdDeliveries(f.instance(1).app(), 3);
    f.ask(1, "1234567890");
    ASSERT_TRUE(f.until([&] { return f.statics(1).isRoomCheckingFromMainScene; }));  // probed, connecting
    ASSERT_TRUE(f.click(1, "PWF2BackButton"));
    f.runFor(0.5);
    // The strangers' pickers write their choices.
    f.store(1).setString("gameType", "OMP");
    f.store(1).setInt("numOfPlayers", 2);
    f.store(1).setInt("betAmount", 100);
    f.runFor(6);
    EXPECT_TRUE(f.rooms().rooms().empty());
    EXPECT_EQ(f.message(1), "");

    f.play(0, "OMP", 2, 100);
    f.runFor(5);
    EXPECT_FALSE(f.seated(0));
}

// Back from the create/join panel while the code's room is asked about, then a room of the
// player's own at another stake: the late answer leaves the stake and player count as chosen.
TEST(OnlineFriends, AnAnswerAfterBackLeavesTheNextChoicesAsTheyStand) {
    Friends f(2);
    const std::string room = makeRoom(f, "pwf_room", {{"numOfPlayers", 4}, {"betAmount", 100}});
    f.askWhileHeld(1, room);
    ASSERT_TRUE(f.click(1, "PWF2BackButton"));
    f.runFor(0.5);
    f.store(1).setInt("numOfPlayers", 2);  // as the first friends' panel shows it
    ASSERT_TRUE(f.click(1, "PWF1NextButton"));
    f.runFor(0.5);
    ASSERT_TRUE(f.click(1, "increaseAmount"));
    ASSERT_EQ(f.text(1, "EntryAmountTextPWF"), "200");
    f.runFor(5);
    ASSERT_EQ(f.scene(1).name(), "MainScene");
    EXPECT_EQ(f.store(1).getInt("betAmount"), 200);
    EXPECT_EQ(f.store(1).getInt("numOfPlayers"), 2);
    ASSERT_TRUE(f.click(1, "CreateRoomButton"));
    ASSERT_TRUE(f.until([&] { return f.scene(1).name() == "PlayScene" && f.shown(1, "WaitingModalPanelPWF"); }));
    const auto made = f.rooms().liveRoom(f.store(1).getString("roomCode"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->properties.at("betAmount"), platform::RoomPropertyValue{std::int64_t{200}});
    EXPECT_EQ(made->room.maxUsers, 2);
}

// The account refresh is refused while the code's room is asked about: the login canvas shows,
// and the answer lets the refused account into no room.
TEST(OnlineFriends, ARefreshRefusedWhileACodeIsCheckedJoinsNoRoom) {
    Friends f(2);
    const std::string room = makeRoom(f, "pwf_room", {{"numOfPlayers", 2}, {"betAmount", 100}});
    f.askWhileHeld(1, room);
    ASSERT_TRUE(f.shown(1, "CheckingRoomPanel"));
    f.backend().reply("guest_login_new.php", {200, R"({"res":"failed","message":"Session Expired"})"});
    f.instance(1).component<game::GuestLoginController>("GuestLoginController").DoGuestLoginMethodNew(false);
    ASSERT_TRUE(f.until([&] { return f.shown(1, "LoginCanvas"); }));
    f.runFor(5);
    ASSERT_EQ(f.scene(1).name(), "MainScene") << "the refused account joined the room";
    EXPECT_TRUE(f.shown(1, "LoginCanvas"));
    EXPECT_FALSE(f.instance(1).object("CheckingRoomPanel").activeSelf()) << "left for the next account's menu";
}

TEST(OnlineFriends, ARefusedJoinInThePlaySceneLeadsBackToTheMenus) {
    Friends f(2);
    const std::string code = f.open(2, 100);
    f.check(1, code);
    f.checked(1);
    ASSERT_EQ(f.scene(1).name(), "PlayScene");
    f.rooms().refuseNext(RoomRequest::Join, f.instance(1).app(), platform::RoomResult::ResourceMoved);
    ASSERT_TRUE(f.until([&] { return !f.disconnected(1).empty(); }));
    EXPECT_EQ(f.disconnected(1), "Unable To Join This Room!");
    EXPECT_FALSE(f.shown(1, "ConnectingToServerPanel"));
    EXPECT_EQ(f.members(0), std::vector<std::string>{f.name(0)});
    ASSERT_TRUE(f.click(1, "DisconnectedMenuButton"));
    ASSERT_TRUE(f.until([&] { return f.scene(1).name() == "MainScene"; }));
}

// Only the creator can start a friends' match: a room its creator has left never starts, so
// a joiner gives it up and finds its way back to the menus.
TEST(OnlineFriends, JoinersGiveUpARoomItsCreatorHasLeft) {
    {
        SCOPED_TRACE("the creator left before anyone joined");
        Friends f(2);
        const std::string code = f.open(2, 100);
        ASSERT_TRUE(f.click(0, "WaitingPWFBackButton"));
        ASSERT_TRUE(f.until([&] { return f.scene(0).name() == "MainScene"; }));
        f.check(1, code);
        f.checked(1);
        ASSERT_EQ(f.scene(1).name(), "PlayScene");
        ASSERT_TRUE(f.until([&] { return f.shown(1, "NoInternetPanel"); }, 5));
        EXPECT_EQ(f.text(1, "NoConnectionHeading"), "Either Invalid Room Code or Room Does Not Exist!");
        EXPECT_FALSE(f.rooms().liveRoom(code)->members);
        ASSERT_TRUE(f.click(1, "CancelNoInternetButton"));
        ASSERT_TRUE(f.until([&] { return f.scene(1).name() == "MainScene"; }));
    }
    {
        SCOPED_TRACE("the creator left while a joiner waited");
        Friends f(3);
        const std::string code = f.open(3, 100);
        f.check(1, code);
        f.checked(1);
        ASSERT_TRUE(f.until([&] { return f.shown(1, "WaitingModalPanelPWF"); }));
        ASSERT_TRUE(f.click(0, "WaitingPWFBackButton"));
        ASSERT_TRUE(f.until([&] { return !f.disconnected(1).empty(); }, 5));
        EXPECT_EQ(f.disconnected(1), "A Player Left Before The Game Started!");
        EXPECT_FALSE(f.rooms().liveRoom(code)->members);
        ASSERT_TRUE(f.click(1, "DisconnectedMenuButton"));
        ASSERT_TRUE(f.until([&] { return f.scene(1).name() == "MainScene"; }));
    }
}

// A joiner who goes before the start only frees its place: the others wait on in the room,
// which the next friends to join complete.
TEST(OnlineFriends, AJoinerLeavingBeforeTheStartOnlyFreesItsPlace) {
    Friends f(4);
    const std::string code = f.open(4, 100);
    for (std::size_t i : {1, 2}) {
        f.check(i, code);
        f.checked(i);
        ASSERT_TRUE(f.until([&] { return f.shown(i, "WaitingModalPanelPWF"); }));
    }
    ASSERT_TRUE(f.click(2, "WaitingPWFBackButton"));
    ASSERT_TRUE(f.until([&] { return f.scene(2).name() == "MainScene"; }));
    f.runFor(3);
    for (std::size_t i : {0, 1}) {
        SCOPED_TRACE("device " + std::to_string(i));
        EXPECT_EQ(f.disconnected(i), "");
        EXPECT_TRUE(f.shown(i, "WaitingModalPanelPWF"));
    }
    EXPECT_EQ(f.rooms().liveRoom(code)->members, (std::vector<std::string>{f.name(0), f.name(1)}));

    for (std::size_t i : {3, 2}) {
        f.check(i, code);
        f.checked(i);
    }
    ASSERT_TRUE(f.until([&] {
        for (std::size_t i = 0; i < f.size(); ++i)
            if (!f.seated(i)) return false;
        return true;
    }));
    f.expectOneRoom(all(f.size()));
}

TEST(OnlineFriends, TheMainScenesRoomClientQuitsOnTheBackKey) {
    Friends f(1);
    f.load(0, "MainScene");
    f.runFrames(2);
    f.instance(0).pressBack();
    f.runFrames(1);
    EXPECT_TRUE(f.instance(0).application().quitRequested());
}

}  // namespace
}  // namespace online_testing

namespace online_testing {
namespace {

// ---- the connection on the local service ----

TEST(OnlineConnection, NineFailedConnectsThenAConnectionAndAConnectionLostLaterGivesUpAtOnce) {
    Devices d(1);
    d.rooms().failNextConnects(d.instance(0).app(), 9);
    d.play(0, "OMP", 2, 100);
    ASSERT_TRUE(d.until([&] { return d.statics(0).hasConnected; }));
    EXPECT_EQ(d.listener(0).retryAttempts, 9);
    EXPECT_EQ(d.store(0).getString("isOrlaxoConnected"), "true");
    d.runFor(1);
    EXPECT_TRUE(d.shown(0, "WaitingModalPanel"));
    EXPECT_EQ(d.disconnected(0), "");

    ASSERT_EQ(d.rooms().loseConnection(d.instance(0).app()), 1);
    ASSERT_TRUE(d.until([&] { return !d.disconnected(0).empty(); }, 2));
    EXPECT_EQ(d.disconnected(0), "You got disconnected from Server due to poor internet connection! Try Again");
    EXPECT_EQ(d.listener(0).retryAttempts, 9);  // no retry
}

TEST(OnlineConnection, TenFailedConnectsShowTheDisconnectedPopup) {
    Devices d(1);
    d.rooms().failNextConnects(d.instance(0).app(), 10);
    d.play(0, "PWF", 2, 100, "createRoom");
    ASSERT_TRUE(d.until([&] { return !d.disconnected(0).empty(); }));
    EXPECT_EQ(d.listener(0).retryAttempts, 10);
    EXPECT_TRUE(d.rooms().rooms().empty());
}

TEST(OnlineConnection, TheJoinStartsNoCheckWithoutAnInternetConnection) {
    Friends f(1);
    f.menu(0);
    f.backend().reply("probe", {500, ""});
    f.ask(0, "K7Q");
    f.checked(0);
    EXPECT_EQ(f.message(0), "Oops, no Internet Connection!");
    EXPECT_FALSE(f.shown(0, "CheckingRoomPanel"));
    EXPECT_EQ(f.statics(0).username, "");  // never initialised
}

}  // namespace
}  // namespace online_testing

namespace online_testing {
namespace {

TEST(OnlineConnection, AFailedAnswerToTheCodeCheckEndsItWithTheDisconnectedMessage) {
    Friends f(1);
    auto rooms = std::make_shared<RecordingRooms>();
    platform::RoomService::provide(f.instance(0).app(), rooms);
    f.menu(0);
    f.ask(0, " K7Q ");
    ASSERT_TRUE(f.until([&] { return !rooms->live.empty(); }));
    RecordingRooms::Client& client = *rooms->live.front();
    client.connected = true;
    f.listener(0).onConnectDone(platform::RoomResult::Success);
    EXPECT_EQ(client.take().back(), "info K7Q");
    EXPECT_TRUE(f.shown(0, "CheckingRoomPanel"));
    f.listener(0).onGetLiveRoomInfoDone(platform::RoomResult::BadRequest, {{"K7Q", "o", "pwf_room", 2}, std::nullopt, {}});
    f.runFrames(1);
    EXPECT_FALSE(f.shown(0, "CheckingRoomPanel"));
    EXPECT_EQ(f.message(0), "You got disconnected from Server due to poor internet connection! Try Again");
    EXPECT_EQ(f.scene(0).name(), "MainScene");
}

}  // namespace
}  // namespace online_testing
