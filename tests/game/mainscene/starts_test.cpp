#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/accounts/guest_login_controller.hpp"
#include "game/match/play_scene_controller.hpp"
#include "game/mainscene/menus/panel_opener.hpp"
#include "platform/gameservices/game_services.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"
#include "tests/support/reply_gate.hpp"

namespace {

using mainscene_testing::Menus;

std::string sceneName(Menus& m) { return m.game.app().scenes().currentName(); }

// The stake panel ("OMP") or the create/join panel ("PWF") opened from its first panel, with
// this balance stored.
void openSecondPanel(Menus& m, const std::string& mode, const char* coins) {
    m.store().setString("coins", coins);
    m.game.object(mode + "Panel1").setActive(true);
    m.game.runFrames(1);
    m.tap(mode + "1NextButton");
    m.game.runFor(0.2);
}

bool tappable(const engine::Button* b) { return b && b->interactable && b->gameObject().activeInHierarchy(); }

// Plays the match on the play scene to its results as its users would: the die of a human
// seat when it can be tapped, else the first token that can.
bool playToTheResults(Menus& m, game::PlaySceneController& c, int humanSeats) {
    for (int frame = 0; frame < 2'000'000 && !c.isWinnerModalOpened; ++frame) {
        bool tapped = false;
        for (int seat = 1; seat <= humanSeats && !tapped; ++seat)
            if (engine::Button* die = c.dice(seat); tappable(die)) tapped = die->userClick();
        for (int seat = 1; seat <= humanSeats && !tapped; ++seat)
            for (int t = 1; t <= 4 && !tapped; ++t)
                if (engine::Button* token = c.tokenButton(seat, t); tappable(token)) tapped = token->userClick();
        m.game.runFrames(1);
    }
    return c.isWinnerModalOpened;
}

// Taps through one offline kind of match from the main menu into the real play scene, plays
// it to its results, then goes back to the main menu through the results' menu button.
TEST(EndToEnd, EachOfflineKindStartsThePlaySceneWithItsChoicesAndComesBack) {
    struct Case {
        const char* name;
        std::vector<const char*> taps;
        const char* choices;
    };
    const Case cases[] = {
        {"vsComp 2", {"menu1", "vsCompNextButton", "vsCompPlayButton"}, "vsComp/2/red/none"},
        {"vsComp 3", {"menu1", "3PvsComp", "vsCompNextButton", "bluevsComp", "vsCompPlayButton"}, "vsComp/3/blue/none"},
        {"vsComp 4", {"menu1", "4PvsComp", "vsCompNextButton", "yellowvsComp", "vsCompPlayButton"},
         "vsComp/4/yellow/none"},
        {"single 2", {"menu2", "LMGameTypeNextButton", "LM1NextButton", "LM2PlayButton"}, "vsUser/2/red/single"},
        {"single 3", {"menu2", "singleType", "LMGameTypeNextButton", "3P", "LM1NextButton", "greenLM", "LM2PlayButton"},
         "vsUser/3/green/single"},
        {"single 4", {"menu2", "LMGameTypeNextButton", "4P", "LM1NextButton", "blueLM", "LM2PlayButton"},
         "vsUser/4/blue/single"},
        {"team", {"menu2", "teamsType", "LMGameTypeNextButton", "yellowLMTeam", "LMTeamPlayButton"},
         "vsUser/4/yellow/team"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menus m;
        for (const char* t : c.taps) {
            m.tap(t);
            if (sceneName(m) == "MainScene") m.game.runFor(0.3);
        }
        ASSERT_EQ(sceneName(m), "PlayScene");
        EXPECT_EQ(m.choices(), c.choices);
        m.game.runFor(1.5);
        EXPECT_EQ(m.store().getString("turnFor"), "user1") << "the match controller reset the match";

        auto* controller = m.game.scene().findObjectOfType<game::PlaySceneController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(playToTheResults(m, *controller, std::string(c.choices).rfind("vsComp", 0) == 0 ? 1 : 4));
        EXPECT_NE(m.store().getString("winningUser"), "none");
        m.game.runFor(0.5);
        ASSERT_TRUE(m.game.click("MenuButtonFromWinner"));
        m.game.runFor(0.5);
        ASSERT_EQ(sceneName(m), "MainScene");
        m.settle();
        m.game.runFor(0.5);
        EXPECT_EQ(m.canvas(), "MainCanvas");
        EXPECT_EQ(m.text("username"), m.store().getString("u_f_name"));
        EXPECT_EQ(m.text("CoinsAmount"), m.store().getString("coins"));
        EXPECT_EQ(m.posts("update_coins_new.php"), 0u) << "an offline match owes no prize";
        EXPECT_TRUE(m.game.click("menu1")) << "the main menu answers again";
    }
}

// The online start's coin check and probe, from the stake panel.
TEST(OnlineStart, ChecksTheCoinsThenTheConnection) {
    struct Case {
        const char* coins;
        int probeStatus;
        const char* scene;
        const char* message;
        bool overlay;  // the checking overlay was shown
    };
    const Case cases[] = {
        {"100", 200, "PlayScene", "", true},
        {"99", 200, "MainScene", "Insufficient Coins!", false},
        {"-5", 200, "MainScene", "Insufficient Coins!", false},
        {"abc", 200, "MainScene", "", false},
        {"", 200, "MainScene", "", false},
        {"2147483648", 200, "MainScene", "", false},
        {"100", 503, "MainScene", "Oops, no Internet Connection!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("coins '") + c.coins + "' probe " + std::to_string(c.probeStatus));
        Menus m;
        m.game.object("OMPPanel2").setActive(true);
        m.game.runFrames(1);
        m.store().setString("coins", c.coins);
        m.server.reply("probe", {c.probeStatus, ""});
        m.tap("OMPPlayButton");
        EXPECT_EQ(m.shown("CheckingConnectionPanel"), c.overlay);
        if (c.overlay) m.answered();
        m.game.runFor(0.25);
        EXPECT_EQ(sceneName(m), c.scene);
        if (sceneName(m) != "MainScene") continue;
        EXPECT_EQ(m.message(), c.message);
        EXPECT_FALSE(m.shown("CheckingConnectionPanel"));
        EXPECT_TRUE(m.shown("OMPPanel2")) << "the panel stays for another try";
        EXPECT_EQ(m.store().getInt("betAmount"), 100);
    }
}

// A second tap on the online play button while the start probes asks nothing more: one
// probe, one start with one click.
TEST(OnlineStart, ASecondTapWhileTheStartProbesAsksNothingMore) {
    Menus m;
    m.store().setString("coins", "1000");
    m.game.object("OMPPanel2").setActive(true);
    m.game.runFrames(1);
    m.server.reply("probe", {200, "ok", 0.3});
    m.server.clearRequests();
    m.tap("OMPPlayButton");
    m.tap("OMPPlayButton");
    m.answered();
    EXPECT_EQ(m.server.requestsTo("probe").size(), 1u);
    EXPECT_EQ(sceneName(m), "PlayScene");
    EXPECT_EQ(m.clicks(), 1) << "the start's click, once";
}

// The three online starts, each from its second panel.
struct OnlineStartCase {
    const char* mode;
    const char* tab;  // "" : the tab the panel opens on
    const char* start;
};
const OnlineStartCase kOnlineStarts[] = {
    {"OMP", "", "OMPPlayButton"},
    {"PWF", "", "CreateRoomButton"},
    {"PWF", "JoinRoomTab", "JoinRoomButton"},
};

// The start's panel, with 1000 coins stored and, for a join, a code of no room.
void openForStart(Menus& m, const OnlineStartCase& c) {
    const std::string md = c.mode;
    openSecondPanel(m, md, "1000");
    if (*c.tab) m.tap(c.tab);
    if (md == "PWF") m.game.component<engine::InputField>("roomCodeText").setText("no-such-room");
}

// Back from the second online panel while the start's probe runs: the answer starts nothing,
// the checking overlay goes with the panel, and the first panel stays for another try.
TEST(OnlineStart, BackWhileTheStartProbesStartsNothing) {
    for (const OnlineStartCase& c : kOnlineStarts) {
        SCOPED_TRACE(c.start);
        const std::string md = c.mode;
        Menus m;
        openForStart(m, c);
        m.server.reply("probe", {200, "ok", 0.3});
        m.tap(c.start);
        m.tap(md + "2BackButton");
        m.answered();
        m.game.runFor(3);
        EXPECT_EQ(sceneName(m), "MainScene");
        if (sceneName(m) != "MainScene") continue;
        EXPECT_EQ(m.panels(), md + "Panel1");
        EXPECT_FALSE(m.shown("CheckingRoomPanel"));
        EXPECT_EQ(m.message(), "");
    }
}

// The account refresh of the first online panel is refused while the start's probe runs: the
// login canvas shows, and the probe's answer starts no match for the refused account.
TEST(OnlineStart, ARefreshRefusedWhileTheStartProbesStartsNothing) {
    for (const OnlineStartCase& c : kOnlineStarts) {
        SCOPED_TRACE(c.start);
        const std::string md = c.mode;
        Menus m;
        openForStart(m, c);
        // The refresh's check answers at once; the start's once released.
        testing_support::ReplyGate gate;
        auto probes = std::make_shared<std::atomic<int>>(0);
        m.server.handle("probe", [probes, wait = gate.waiter()](const testing_support::ReceivedRequest&) {
            if (++*probes == 2) wait();
            return testing_support::Reply{200, "ok"};
        });
        m.server.reply("guest_login_new.php", {200, R"({"res":"failed","message":"Session Expired"})", 0.2});
        m.game.component<game::GuestLoginController>("GuestLoginController").DoGuestLoginMethodNew(false);
        ASSERT_TRUE(m.until([&] { return *probes == 1; }));
        m.tap(c.start);
        ASSERT_TRUE(m.until([&] { return m.canvas() == "LoginCanvas"; }));
        gate.open();
        m.answered();
        m.game.runFor(3);
        EXPECT_EQ(sceneName(m), "MainScene") << "a match began for the refused account";
        if (sceneName(m) != "MainScene") continue;
        EXPECT_EQ(m.canvas(), "LoginCanvas");
        EXPECT_FALSE(m.shown("CheckingRoomPanel"));
    }
}

// Back while the start probes, then play again on the stake panel while its overlay closes:
// the overlay stays up until the second probe answers.
TEST(OnlineStart, PlayTappedWhileTheStartsOverlayClosesKeepsTheOverlay) {
    Menus m;
    openSecondPanel(m, "OMP", "1000");
    m.server.reply("probe", {200, "ok", 0.3});
    m.tap("OMPPlayButton");
    m.tap("OMP2BackButton");
    m.server.reply("probe", {200, "ok", 0.6});
    m.tap("OMPPlayButton");
    m.game.runFor(0.4);
    EXPECT_TRUE(m.shown("CheckingConnectionPanel")) << "the second probe is still under way";
}

// The stake raised while the start probes, beyond the balance: the start that follows the
// probe is refused as a start at that stake would be, and no match begins.
TEST(OnlineStart, AStakeRaisedWhileTheStartProbesIsCheckedAgainstTheCoins) {
    struct Case {
        const char* mode;
        const char* raise;
        const char* start;
        const char* message;
    };
    const Case cases[] = {
        {"OMP", "increaseAmountOMP", "OMPPlayButton", "Insufficient Coins!"},
        {"PWF", "increaseAmount", "CreateRoomButton", "Insufficient Coins To Create This Room!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const std::string md = c.mode;
        Menus m;
        openSecondPanel(m, md, "100");
        ASSERT_EQ(m.store().getInt("betAmount"), 100);
        m.server.reply("probe", {200, "ok", 0.3});
        m.tap(c.start);
        m.tap(c.raise);
        ASSERT_EQ(m.store().getInt("betAmount"), 200);
        m.answered();
        m.game.runFor(0.5);
        EXPECT_EQ(sceneName(m), "MainScene");
        if (sceneName(m) != "MainScene") continue;
        EXPECT_EQ(m.message(), c.message);
        EXPECT_TRUE(m.shown(md + "Panel2")) << "the panel stays for another try";
    }
}

// The other tab chosen while the start probes: neither a room is made from the join tab nor a
// code checked from the create tab, and the panel stays for another try.
TEST(FriendsStart, TheOtherTabChosenWhileTheStartProbesStartsNothing) {
    const struct {
        const OnlineStartCase& start;
        const char* other;
    } cases[] = {{kOnlineStarts[1], "JoinRoomTab"}, {kOnlineStarts[2], "CreateRoomTab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.start);
        Menus m;
        openForStart(m, c.start);
        m.server.reply("probe", {200, "ok", 0.3});
        m.tap(c.start.start);
        m.tap(c.other);
        m.answered();
        m.game.runFor(3);
        EXPECT_EQ(sceneName(m), "MainScene");
        if (sceneName(m) != "MainScene") continue;
        EXPECT_FALSE(m.shown("CheckingRoomPanel"));
        EXPECT_TRUE(m.shown("PWFPanel2"));
    }
}

TEST(FriendsStart, CreateChecksTheCoinsThenTheConnectionAndJoinWaitsForTheRoomClient) {
    struct Case {
        const char* pwfGameType;
        const char* coins;
        int probeStatus;
        const char* scene;
        const char* message;
    };
    const Case cases[] = {
        {"createRoom", "500", 200, "PlayScene", ""},
        {"createRoom", "499", 200, "MainScene", "Insufficient Coins To Create This Room!"},
        {"createRoom", "5x", 200, "MainScene", ""},
        {"createRoom", "500", 503, "MainScene", "Oops, no Internet Connection!"},
        {"joinRoom", "0", 200, "MainScene", ""},
        {"other", "500", 200, "MainScene", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pwfGameType) + " coins " + c.coins);
        Menus m;
        m.game.object("PWFPanel2").setActive(true);
        m.game.runFrames(1);
        m.store().setString("coins", c.coins);
        m.store().setString("pwfGameType", c.pwfGameType);
        m.store().setInt("betAmount", 500);
        m.server.reply("probe", {c.probeStatus, ""});
        // Stands in for the create/join panel's buttons.
        m.game.component<game::PanelOpener>("PanelOpener").PlayGamePWF();
        m.game.runFrames(1);
        m.answered();
        m.game.runFor(0.25);
        EXPECT_EQ(sceneName(m), c.scene);
        if (sceneName(m) != "MainScene") continue;
        EXPECT_EQ(m.message(), c.message);
        EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
        EXPECT_TRUE(m.shown("PWFPanel2"));
    }
}

// A start begins the match its panels show, whatever other modes' pickers left in the keys.
TEST(StartKeys, OtherModesVisitedFirstLeaveNothingBehind) {
    Menus m;
    platform::LocalGameServices::of(m.game.app()).setSignedIn(true);
    m.store().setString("coins", "100000");
    // Computer: 3 players, blue; back to the menu.
    for (const char* t : {"menu1", "3PvsComp", "vsCompNextButton", "bluevsComp", "vsCompBackButton2"}) m.tap(t);
    m.game.runFor(0.3);
    m.tap("vsCompBackButton1");
    m.game.runFor(0.3);
    // Online: 4 players, green, a stake; back to the menu.
    m.tap("menu3");
    m.answered();
    for (const char* t : {"4POMP", "greenOMP", "OMP1NextButton", "increaseAmountOMP", "OMP2BackButton"}) m.tap(t);
    m.game.runFor(0.3);
    m.tap("OMP1BackButton");
    m.game.runFor(0.3);
    // Pass and play visited too, with its count changed to 2 and the team choice touched.
    for (const char* t : {"menu2", "LMGameTypeNextButton", "LM1NextButton", "LM2BackButton"}) m.tap(t);
    m.game.runFor(0.3);
    m.tap("LM1BackButton");
    m.game.runFor(0.3);
    m.tap("LMGameTypeBackButton");
    m.game.runFor(0.3);
    EXPECT_EQ(m.choices(), "vsUser/2/red/single");

    // The computer's panels again: they still show 3 players and blue.
    for (const char* t : {"menu1", "vsCompNextButton"}) m.tap(t);
    EXPECT_TRUE(m.ticked("checkImage3PvsComp"));
    EXPECT_TRUE(m.ticked("checkImageBluevsComp"));
    m.game.runFor(0.3);
    m.tap("vsCompPlayButton");
    ASSERT_EQ(sceneName(m), "PlayScene");
    EXPECT_EQ(m.choices(), "vsComp/3/blue/none");
}

// The stake panel's prize is for the count the online panel shows, not one another mode wrote.
TEST(StartKeys, TheStakePanelsPrizeIsForTheShownCount) {
    Menus m;
    platform::LocalGameServices::of(m.game.app()).setSignedIn(true);
    m.tap("menu3");
    m.answered();
    m.tap("OMP1BackButton");
    m.game.runFor(0.3);
    for (const char* t : {"menu1", "4PvsComp"}) m.tap(t);
    m.game.object("vsCompPanel1").setActive(false);
    m.tap("menu3");
    m.answered();
    EXPECT_TRUE(m.ticked("checkImage2POMP"));
    m.tap("OMP1NextButton");
    EXPECT_EQ(m.text("WinnerAmountText"), "200");
    EXPECT_EQ(m.store().getInt("numOfPlayers"), 2);
}

// The single-play count panel shows its earlier tick after the choice panel wrote 4 players.
TEST(StartKeys, TheCountTheSinglePlayPanelShowsIsTheCountPlayed) {
    Menus m;
    for (const char* t : {"menu2", "LMGameTypeNextButton", "3P", "LM1NextButton", "LM2BackButton"}) m.tap(t);
    m.game.runFor(0.3);
    m.tap("LM1BackButton");
    m.game.runFor(0.3);
    m.tap("singleType");
    EXPECT_EQ(m.store().getInt("numOfPlayers"), 4);
    for (const char* t : {"LMGameTypeNextButton", "LM1NextButton"}) m.tap(t);
    EXPECT_TRUE(m.ticked("checkImage3P"));
    m.game.runFor(0.3);
    m.tap("LM2PlayButton");
    ASSERT_EQ(sceneName(m), "PlayScene");
    EXPECT_EQ(m.choices(), "vsUser/3/red/single");
}

// Team play ticked earlier, then another mode's count picker wrote "none": the choice panel's
// next leads into single play, and the match started there is single play with its count.
TEST(StartKeys, ASinglePlayStartIsSinglePlayWhenTheChoicePanelStillTicksTeamPlay) {
    Menus m;
    for (const char* t : {"menu2", "teamsType", "LMGameTypeBackButton"}) m.tap(t);
    m.game.runFor(0.3);
    m.tap("menu1");
    m.game.runFor(0.3);
    m.tap("vsCompBackButton1");
    m.game.runFor(0.3);
    ASSERT_EQ(m.store().getString("singleOrTeamGameType"), "none");

    m.tap("menu2");
    EXPECT_TRUE(m.ticked("checkImageTeamGameType"));
    m.game.runFor(0.3);
    m.tap("LMGameTypeNextButton");
    m.game.runFor(0.3);
    ASSERT_EQ(m.panels(), "LocalMultiPlayerPanel1");
    for (const char* t : {"LM1NextButton", "greenLM"}) m.tap(t);
    m.game.runFor(0.3);
    m.tap("LM2PlayButton");
    ASSERT_EQ(sceneName(m), "PlayScene");
    EXPECT_EQ(m.choices(), "vsUser/2/green/none");
}

// The friends' panels shown again after the computer's: a code check follows them, not the
// mode and colour the computer's pickers wrote last.
TEST(StartKeys, AJoinAfterAnotherModesPanelsChecksTheCodeWithTheFriendsChoices) {
    Menus m;
    platform::LocalGameServices::of(m.game.app()).setSignedIn(true);
    m.tap("menu4");
    m.answered();
    m.tap("bluePWF");
    m.tap("PWF1BackButton");
    m.game.runFor(0.3);
    for (const char* t : {"menu1", "vsCompNextButton", "yellowvsComp", "vsCompBackButton2"}) m.tap(t);
    m.game.runFor(0.3);
    m.tap("vsCompBackButton1");
    m.game.runFor(0.3);
    ASSERT_EQ(m.store().getString("gameType"), "vsComp");

    m.tap("menu4");
    m.answered();
    m.tap("PWF1NextButton");
    m.game.runFor(0.3);
    m.tap("JoinRoomTab");
    m.game.component<engine::InputField>("roomCodeText").setText("no-such-room");
    m.tap("JoinRoomButton");
    m.answered();
    m.game.runFor(3);
    EXPECT_EQ(m.message(), "Either Invalid Room Code OR Room Does Not Exist");
    EXPECT_FALSE(m.shown("CheckingRoomPanel"));
    EXPECT_EQ(m.choices(), "PWF/2/blue/none");
}

// The two online entries by taps as far as the play scene, with their keys.
TEST(EndToEnd, EachOnlineKindReachesThePlaySceneWithItsKeys) {
    for (const char* mode : {"OMP", "PWF"}) {
        SCOPED_TRACE(mode);
        const std::string md = mode;
        Menus m;
        m.tap(md == "OMP" ? "menu3" : "menu4");
        m.answered();
        m.game.runFor(0.3);  // sign-in answered, first panel open
        m.settle();
        m.store().setString("coins", "1000");  // after the refreshed account
        ASSERT_TRUE(m.shown(md + "Panel1"));
        for (const std::string& t : {"3P" + md, "green" + md, md + "1NextButton"}) m.tap(t);
        m.game.runFor(0.3);
        if (md == "OMP") {
            m.tap("increaseAmountOMP");
            m.tap("OMPPlayButton");
        } else {
            m.store().setString("pwfGameType", "createRoom");  // as the create tab leaves them
            m.store().setInt("betAmount", 500);
            m.game.component<game::PanelOpener>("PanelOpener").PlayGamePWF();
            m.game.runFrames(1);
        }
        m.answered();
        ASSERT_EQ(sceneName(m), "PlayScene");
        EXPECT_EQ(m.choices(), md + "/3/green/none");
        EXPECT_EQ(m.store().getInt("betAmount"), md == "OMP" ? 200 : 500);

        // With no room to join, the play scene waits behind its connecting overlay, whose
        // cancel leads back to the main menu.
        m.game.runFor(0.5);
        ASSERT_TRUE(m.shown("ConnectingToServerPanel"));
        m.tap("CancelConnectingButton");
        m.game.runFor(0.5);
        ASSERT_EQ(sceneName(m), "MainScene");
        EXPECT_TRUE(m.shown("MainCanvas"));
    }
}

}  // namespace
