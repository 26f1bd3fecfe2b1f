// Connecting, the retries after connection errors, the user name, leaving, the back key
// and the quit, on one play scene whose room service's answers the tests play.
#include <algorithm>
#include <gtest/gtest.h>

#include <regex>

#include "engine/app.hpp"
#include "tests/game/online/online_fixture.hpp"

namespace online_testing {
namespace {

using platform::RoomResult::ConnectionError;

TEST(RoomConnection, ConnectsUnderATickNameWithTheBuiltInKeysThatNeverReachTheLog) {
    // The scene has already asked to connect by the time the fixture is built, so the name and the
    // first request can be checked without running another frame.
    OnlinePlay play;
    const std::string name = play.username();
    EXPECT_TRUE(std::regex_match(name, std::regex("[0-9]{18}_asha"))) << name;
    EXPECT_EQ(play.statics().myId, name);
    EXPECT_EQ(play.match().myId, name);
    // requests() hands over what the client was asked since the previous call and empties the
    // list; a bare call elsewhere in these tests drops earlier requests so that the next check
    // sees new ones alone.
    EXPECT_EQ(play.requests(), std::vector<std::string>{"connect " + name});
    EXPECT_EQ(play.game.store().getString("isOrlaxoConnected"), "false");
    EXPECT_TRUE(play.shown("ConnectingToServerPanel"));

    auto& settings = game::BuildSettings::of(play.game.app());
    ASSERT_EQ(play.rooms->keys.size(), 1u);
    EXPECT_EQ(play.rooms->keys[0].first, settings.get("apiKey2")) << "the application key first";
    EXPECT_EQ(play.rooms->keys[0].second, settings.get("secretKey2")) << "the secret key second";
    EXPECT_NE(settings.get("apiKey2"), settings.get("secretKey2"));
    // Both keys go through the controller's own Log on purpose: the loop below would prove little
    // if nothing had tried to write them.
    play.controller().Log("keys " + play.controller().apiKey2 + " " + play.controller().secretKey2);
    for (const auto& line : play.game.log().lines()) {
        EXPECT_EQ(line.find(settings.roomApiKey()), std::string::npos) << line;
        EXPECT_EQ(line.find(settings.roomSecretKey()), std::string::npos) << line;
    }

    // A second initialisation keeps the live client and connects it under a new name.
    play.game.runFor(0.5);
    // Half a second has run since the first connect, so the digits in front of "_asha" can differ.
    // The key count staying at 1 shows that no second client was built.
    play.controller().initializeServer();
    EXPECT_EQ(play.rooms->keys.size(), 1u);
    EXPECT_EQ(play.requests(), std::vector<std::string>{"connect " + play.username()});
    EXPECT_NE(play.username(), name);
}

TEST(RoomConnection, ConnectionErrorsRetryAtOnceUntilTheTenthThenTheDisconnectedPopup) {
    OnlinePlay play;
    play.requests();
    // No frame runs inside this loop, so a retry has to be issued within the error callback
    // itself. Errors 1 to 9 give one connect apiece, and the popup text stays empty.
    for (int error = 1; error <= 9; ++error) {
        play.listener().onConnectDone(ConnectionError);
        EXPECT_EQ(play.requests(), std::vector<std::string>{"connect " + play.username()}) << "error " << error;
        EXPECT_EQ(play.disconnected(), "");
    }
    // The tenth error is the limit: no connect follows. The popup is read after one more frame,
    // the retries without one.
    play.listener().onConnectDone(ConnectionError);
    EXPECT_TRUE(play.requests().empty());
    play.game.runFrames(1);
    EXPECT_EQ(play.disconnected(), kDisconnected);
    EXPECT_FALSE(play.statics().hasConnected);

    // Its button leads back to the menus.
    ASSERT_TRUE(play.game.click("DisconnectedMenuButton"));
    play.game.runFor(0.5);
    EXPECT_EQ(play.game.scene().name(), "MainScene");
}

TEST(RoomConnection, NineErrorsThenASuccessConnectAndALaterErrorGivesUpAtOnce) {
    OnlinePlay play;
    for (int error = 1; error <= 9; ++error) play.listener().onConnectDone(ConnectionError);
    // Drops ten connects, the scene's first and the nine retries, leaving the list to what the
    // success asks for.
    play.requests();
    play.connected();
    EXPECT_TRUE(play.statics().hasConnected);
    EXPECT_EQ(play.game.store().getString("isOrlaxoConnected"), "true");
    // With the default choice, a success opens UDP and then looks for a room by stake and player
    // count; the order is part of the check.
    EXPECT_EQ(play.requests(), (std::vector<std::string>{"initUDP", "rooms betAmount=100 numOfPlayers=2"}));
    play.game.runFrames(1);
    EXPECT_FALSE(play.shown("ConnectingToServerPanel"));
    EXPECT_TRUE(play.shown("WaitingModalPanel"));

    // The retry routine started again while connected does nothing.
    play.controller().startRetryConnect(false);
    EXPECT_TRUE(play.requests().empty());

    // The connection drops: no retry; out of the room, the popup.
    play.statics().roomid = " r7 ";
    // Nine errors came before the success, so this is the scene's tenth. The stored flag is still
    // "true" here, which lets the room be left, and the spaces around "r7" are cut from the id
    // that is sent.
    play.listener().onConnectDone(ConnectionError);
    EXPECT_EQ(play.requests(), (std::vector<std::string>{"leave r7", "unsubscribe r7"}));
    EXPECT_EQ(play.game.store().getString("isOrlaxoConnected"), "false");
    play.game.runFrames(1);
    EXPECT_EQ(play.disconnected(), kDisconnected);
}

TEST(RoomConnection, ErrorsAreCountedPerSceneAndNotResetByASuccess) {
    OnlinePlay play;
    for (int error = 1; error <= 5; ++error) play.listener().onConnectDone(ConnectionError);
    play.connected();
    play.controller().leaveRoom();  // the flag is "false" again
    // leaveRoom sends a leave and an unsubscribe but no disconnect, so the test marks the client
    // as down itself before the next errors arrive.
    play.client().connected = false;
    play.requests();
    for (int error = 6; error <= 9; ++error) play.listener().onConnectDone(ConnectionError);
    // Errors 6, 7, 8 and 9 retry once apiece. Had the success reset the count, the error after
    // them would be the fifth and would retry too; as 5 + 4 + 1 it is the tenth and gives up.
    EXPECT_EQ(play.requests().size(), 4u);
    play.listener().onConnectDone(ConnectionError);
    EXPECT_TRUE(play.requests().empty());
    play.game.runFrames(1);
    EXPECT_EQ(play.disconnected(), kDisconnected);
}

// A result that is neither success nor a connection error causes no retry and no popup: the scene
// stays on its connecting panel. The frame run first gives a delayed change the chance to show.
TEST(RoomConnection, OtherConnectResultsChangeNothing) {
    OnlinePlay play;
    play.requests();
    play.listener().onConnectDone(platform::RoomResult::BadRequest);
    play.game.runFrames(1);
    EXPECT_TRUE(play.requests().empty());
    EXPECT_FALSE(play.statics().hasConnected);
    EXPECT_TRUE(play.shown("ConnectingToServerPanel"));
    EXPECT_EQ(play.disconnected(), "");
}

TEST(RoomConnection, EverySceneLoadConnectsAFreshClientUnderANewNameAndKeepsTheRoomId) {
    OnlinePlay play({.gameType = "PWF", .pwfGameType = "joinRoom", .roomCode = "r9"});
    play.statics().roomid = " r9 ";
    play.connected();
    // A joiner by code subscribes straight to its room where the default choice searches for one.
    EXPECT_EQ(play.requests(), (std::vector<std::string>{"initUDP", "subscribe r9"}));
    const std::string first = play.username();
    // Kept for its address alone: the load below destroys this client, so it must not be read
    // through afterwards.
    RecordingRooms::Client* old = &play.client();

    play.game.load("PlayScene");
    EXPECT_TRUE(play.rooms->live.empty());  // the old client went with its scene
    // Straight after the load no client is live; the new scene makes its own within this wait.
    play.game.runFor(1.05);
    ASSERT_EQ(play.rooms->live.size(), 1u);
    EXPECT_NE(&play.client(), old);
    EXPECT_EQ(play.rooms->keys.size(), 2u);
    // The flag was true from the first connection, so the new scene must have cleared it, while
    // the room id outlives the load with its spaces intact.
    EXPECT_FALSE(play.statics().hasConnected);
    EXPECT_NE(play.username(), first);
    EXPECT_EQ(play.match().myId, play.username());
    EXPECT_EQ(play.statics().roomid, " r9 ");
    EXPECT_EQ(play.requests(), std::vector<std::string>{"connect " + play.username()});
    // The count lives in the listener, and the reloaded scene starts it at zero, with ten errors
    // to go before it gives up.
    EXPECT_EQ(play.listener().retryAttempts, 0);
}

TEST(RoomConnection, LeavingNeedsAConnectionAndUsesTheTrimmedRoomId) {
    OnlinePlay play;
    play.statics().roomid = "\tr3  ";
    play.requests();
    // Not connected yet, so leaving sends nothing even though a room id is set.
    play.controller().leaveRoom();
    EXPECT_TRUE(play.requests().empty());
    play.connected();
    play.requests();
    play.controller().leaveRoom();
    EXPECT_EQ(play.requests(), (std::vector<std::string>{"leave r3", "unsubscribe r3"}));
    EXPECT_EQ(play.game.store().getString("isOrlaxoConnected"), "false");
    // Trimming applies to the id that is sent; the stored one keeps its tab and spaces.
    EXPECT_EQ(play.statics().roomid, "\tr3  ");
}

TEST(RoomConnection, TheBackKeyQuitsAsSoonAsItGoesDown) {
    OnlinePlay play;
    play.connected();
    play.requests();
    // One frame after the press is enough, with no release of the key. The quit sends a disconnect
    // without leaving a room first.
    play.game.pressBack();
    play.game.runFrames(1);
    EXPECT_TRUE(play.game.application().quitRequested());
    EXPECT_EQ(play.requests(), std::vector<std::string>{"disconnect"});
}

TEST(RoomConnection, QuittingDisconnectsTheClient) {
    OnlinePlay play;
    play.connected();
    play.requests();
    // Quits through the app, without the key or a further frame: the disconnect is sent during the
    // quit itself.
    play.game.app().quit();
    EXPECT_EQ(play.requests(), std::vector<std::string>{"disconnect"});
}

TEST(RoomConnection, ChatTextsAndLeaversReachTheMatch) {
    OnlinePlay play;
    // A text before the room is seated waits for the seats; a leave is handled at once.
    play.listener().onChatReceived("p2", "r1", "{\"type\":\"x\"}");
    // The debug text and the log are read with no frame in between, so the leave has to be handled
    // inside this call, although no room has been seated.
    play.listener().onUserLeftRoom(OnlinePlay::room("r1"), "p2");
    EXPECT_NE(play.controller().getDebug().find("onUserLeft"), std::string::npos);
    EXPECT_NE(play.controller().getDebug().find("numOfPlayers="), std::string::npos);
    const auto& lines = play.game.log().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("OnlineLeaves") != std::string::npos; }));
}

}  // namespace
}  // namespace online_testing
