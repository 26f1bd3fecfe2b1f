#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "game/mainscene/menus/create_join_room_tab_controller.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"

namespace {

using mainscene_testing::Menus;

// The friends' create/join panel reached from the first friends' panel with a player count,
// over keys an earlier visit left behind.
struct RoomPanel : Menus {
    explicit RoomPanel(const char* count = "2PPWF", std::vector<std::pair<const char*, int>> deductions = {}) {
        for (auto& [key, value] : deductions) store().setInt(key, value);
        store().setInt("betAmount", 5000);
        store().setInt("betAmountNumber", 5);
        store().setString("pwfGameType", "joinRoom");
        store().setString("roomCode", "earlier");
        game.object("PWFPanel1").setActive(true);
        game.runFrames(1);
        tap(count);
        open();
    }
    void open() {
        tap("PWF1NextButton");
        game.runFor(0.2);
    }
    void cancel() {
        tap("PWF2BackButton");
        game.runFor(0.2);
    }
    game::CreateJoinRoomTabController& tabs() {
        return game.component<game::CreateJoinRoomTabController>("CreateJoinRoomTabController");
    }
    std::string shows() { return text("EntryAmountTextPWF") + " -> " + text("WinnerAmountTextPWF"); }
    std::string keys() {
        return std::to_string(store().getInt("betAmount")) + "@" + std::to_string(store().getInt("betAmountNumber")) +
               "/" + store().getString("pwfGameType");
    }
    // "create" or "join" when the tabs and containers agree on one tab, else what they show
    // (as the panel would show them while it is closed).
    std::string tab() {
        const bool createShown = game.object("CreateRoomContainer").activeSelf();
        const bool joinShown = game.object("JoinRoomContainer").activeSelf();
        const bool createPressable = game.component<engine::Button>("CreateRoomTab").interactable;
        const bool joinPressable = game.component<engine::Button>("JoinRoomTab").interactable;
        if (createShown && !joinShown && !createPressable && joinPressable) return "create";
        if (!createShown && joinShown && createPressable && !joinPressable) return "join";
        return std::string("containers ") + (createShown ? "C" : "") + (joinShown ? "J" : "") + ", pressable " +
               (createPressable ? "C" : "") + (joinPressable ? "J" : "");
    }
    void type(const std::string& code) { game.component<engine::InputField>("roomCodeText").setText(code); }
    bool reachedTheFriendsStart() { return game.log().contains("PlayGamePWF: coins"); }
};

TEST(RoomPanel, FirstOpeningShowsTheCreateTabAtTheFirstStakeAndPressesTheCreateTab) {
    Menus m;
    int presses = 0;
    m.game.component<engine::Button>("CreateRoomTab").addListener([&presses] { ++presses; });
    m.store().setString("pwfGameType", "joinRoom");
    m.store().setInt("betAmountNumber", 7);
    m.game.object("PWFPanel1").setActive(true);
    m.game.runFrames(1);
    m.tap("PWF1NextButton");
    EXPECT_EQ(presses, 1) << "pressed by code when the panel first becomes active, not on each opening";
    m.game.runFor(0.2);
    EXPECT_EQ(m.panels(), "PWFPanel2");
    EXPECT_EQ(m.store().getString("pwfGameType"), "createRoom");
    EXPECT_EQ(m.text("EntryAmountTextPWF") + " -> " + m.text("WinnerAmountTextPWF"), "100 -> 200");
}

TEST(RoomPanel, TabsSwitchByTagAndKeepTheStake) {
    RoomPanel m;
    EXPECT_EQ(m.tab(), "create");
    EXPECT_EQ(m.keys(), "100@0/createRoom");
    m.tap("increaseAmount");
    m.tap("increaseAmount");

    m.tap("JoinRoomTab");
    EXPECT_EQ(m.tab(), "join");
    EXPECT_EQ(m.keys(), "500@2/joinRoom");
    EXPECT_FALSE(m.game.click("JoinRoomTab")) << "the selected tab is not pressable";

    m.tap("CreateRoomTab");
    EXPECT_EQ(m.tab(), "create");
    EXPECT_EQ(m.keys(), "500@2/createRoom");
    EXPECT_EQ(m.shows(), "500 -> 1000");

    // An object carrying neither tab's tag changes nothing.
    m.tap("JoinRoomTab");
    m.tabs().selectTab(m.game.object("CreateRoomButton"));
    m.tabs().selectTab(m.game.object("increaseAmount"));
    EXPECT_EQ(m.tab(), "join");
    EXPECT_EQ(m.keys(), "500@2/joinRoom");
}

// Going back from the panel and opening it again each reset it, whatever was chosen; the
// typed code stays in the field.
TEST(RoomPanel, CancellingAndOpeningAgainResetToTheCreateTabAtTheFirstStake) {
    RoomPanel m;
    for (int i = 0; i < 3; ++i) m.tap("increaseAmount");
    m.tap("JoinRoomTab");
    m.type(" AB12");
    EXPECT_EQ(m.keys(), "1000@3/joinRoom");
    m.cancel();
    EXPECT_EQ(m.panels(), "PWFPanel1");
    EXPECT_EQ(m.keys(), "100@0/createRoom");
    EXPECT_EQ(m.tab(), "create");
    EXPECT_EQ(m.shows(), "100 -> 200");

    // Keys and tab changed behind the closed panel (a joined room's stake, say).
    m.tabs().selectTab(m.game.object("JoinRoomTab"));
    m.store().setInt("betAmount", 20000);
    m.store().setInt("betAmountNumber", 7);
    m.open();
    EXPECT_EQ(m.panels(), "PWFPanel2");
    EXPECT_EQ(m.keys(), "100@0/createRoom");
    EXPECT_EQ(m.tab(), "create");
    EXPECT_EQ(m.shows(), "100 -> 200");
    EXPECT_EQ(m.game.component<engine::InputField>("roomCodeText").text(), " AB12");
}

TEST(RoomPanel, StepperWalksTheLadderAndStopsAtBothEnds) {
    RoomPanel m("4PPWF", {{"betAmountDeduction4P", 10}});
    m.tap("deccreaseAmount");
    EXPECT_EQ(m.keys(), "100@0/createRoom");
    EXPECT_EQ(m.shows(), "100 -> 360");

    std::string walked;
    for (int i = 0; i < 11; ++i) {
        m.tap("increaseAmount");
        walked += m.text("EntryAmountTextPWF") + " ";
    }
    EXPECT_EQ(walked, "200 500 1000 2000 5000 10000 20000 50000 100000 200000 500000 ");
    m.tap("increaseAmount");
    EXPECT_EQ(m.keys(), "500000@11/createRoom");
    EXPECT_EQ(m.shows(), "500000 -> 1800000");

    m.tap("deccreaseAmount");
    EXPECT_EQ(m.keys(), "200000@10/createRoom");
    EXPECT_EQ(m.shows(), "200000 -> 720000");
    EXPECT_EQ(m.tab(), "create");

    // The friends' stepper answers only its own tags: the stake panel's buttons leave it alone.
    m.game.object("OMPPanel2").setActive(true);
    m.game.runFrames(1);
    m.store().setInt("betAmountNumber", 10);
    m.store().setInt("betAmount", 200000);
    m.tap("increaseAmountOMP");
    EXPECT_EQ(m.shows(), "200000 -> 720000");
}

// The prize for the count the first panel shows, with the deduction copies of the panel's
// first opening; a count outside 2..4 shows 0.
TEST(RoomPanel, ShowsThePrizeForTheCountWithTheDeductionCopies) {
    struct Case {
        const char* count;
        int d2, d3, d4;
        int steps;  // presses of plus from 100
        const char* shows;
    };
    const Case cases[] = {
        {"3PPWF", 0, 10, 0, 0, "100 -> 270"},
        {"3PPWF", 0, 15, 0, 0, "100 -> 255"},
        {"2PPWF", 10, 0, 0, 2, "500 -> 900"},
        {"4PPWF", 0, 0, 12, 1, "200 -> 704"},
        {"2PPWF", 0, 0, 0, 0, "100 -> 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " -> " + c.shows);
        RoomPanel m(c.count, {{"betAmountDeduction2P", c.d2}, {"betAmountDeduction3P", c.d3},
                              {"betAmountDeduction4P", c.d4}});
        for (int i = 0; i < c.steps; ++i) m.tap("increaseAmount");
        EXPECT_EQ(m.shows(), c.shows);
    }

    RoomPanel m("2PPWF", {{"betAmountDeduction2P", 10}});
    m.store().setInt("betAmountDeduction2P", 50);  // after the copies were taken
    m.tap("increaseAmount");
    EXPECT_EQ(m.shows(), "200 -> 360");
    m.cancel();
    EXPECT_EQ(m.shows(), "100 -> 180");

    for (int count : {5, 0, -3}) {
        m.store().setInt("numOfPlayers", count);
        m.tabs().resetBetAmount();
        EXPECT_EQ(m.shows(), "100 -> 0") << count;
    }
}

// The join button: an empty code is refused with the message popup and nothing is stored;
// any other text, blanks included, is stored as typed and handed to the friends' start.
TEST(RoomPanel, JoinStoresTheCodeAsTypedOrRefusesAnEmptyOne) {
    struct Case {
        const char* typed;
        const char* stored;
        bool handedOver;
    };
    const Case cases[] = {
        {"", "earlier", false},
        {"   ", "   ", true},
        {" AB12 ", " AB12 ", true},
        {"7731", "7731", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        RoomPanel m;
        m.server.reply("probe", {503, ""});  // the room check itself is the room client's
        m.tap("JoinRoomTab");
        m.type(c.typed);
        m.game.log().clear();
        m.tap("JoinRoomButton");
        m.answered();
        EXPECT_EQ(m.store().getString("roomCode"), c.stored);
        EXPECT_EQ(m.reachedTheFriendsStart(), c.handedOver);
        if (!c.handedOver) {
            EXPECT_EQ(m.message(), "Please Enter Valid Room Code");
        }
        EXPECT_TRUE(m.shown("PWFPanel2"));
        EXPECT_EQ(m.tab(), "join");
        EXPECT_EQ(m.store().getString("pwfGameType"), "joinRoom");
    }
}

// Codes that name no room, however odd, end the room check with its message: the checking
// overlay goes, the panel stays for another code, and a later good code is checked again.
TEST(RoomPanel, OddCodesEndTheRoomCheckWithItsMessage) {
    const std::string cases[] = {"   ", "\t\n", std::string(20000, 'Q'), "K7\"}{\\u0000", std::string("A\0B", 3),
                                 "../pwf_room", "%20"};
    for (const std::string& code : cases) {
        SCOPED_TRACE(code.size() > 20 ? "a long code" : "'" + code + "'");
        RoomPanel m;
        m.store().setString("coins", "500");
        m.tap("JoinRoomTab");
        m.type(code);
        m.tap("JoinRoomButton");
        m.answered();
        m.game.runFor(3);
        EXPECT_EQ(m.message(), "Either Invalid Room Code OR Room Does Not Exist");
        EXPECT_FALSE(m.shown("CheckingRoomPanel"));
        EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
        EXPECT_EQ(m.game.app().scenes().currentName(), "MainScene");
        EXPECT_TRUE(m.shown("PWFPanel2"));
        EXPECT_EQ(m.keys(), "100@0/joinRoom");
    }
}

// A player who closes the refusal and at once tries another code is told again: the closing
// of the first message does not hide the second.
TEST(RoomPanel, ACodeRefusedRightAfterTheLastRefusalClosedShowsItsMessage) {
    RoomPanel m;
    m.store().setString("coins", "500");
    m.tap("JoinRoomTab");
    const auto tryCode = [&m](const char* code, double wait) {
        m.type(code);
        m.tap("JoinRoomButton");
        m.answered();
        m.game.runFor(wait);
    };
    tryCode("no-such-room", 3);
    ASSERT_EQ(m.message(), "Either Invalid Room Code OR Room Does Not Exist");

    m.tap("CancelNoInternetButton");
    tryCode("another-room", 1);
    EXPECT_EQ(m.message(), "Either Invalid Room Code OR Room Does Not Exist");
    EXPECT_FALSE(m.shown("CheckingRoomPanel"));
    EXPECT_FALSE(m.game.component<engine::Animator>("NoInternetPanel").enabled);

    // Closed and left alone, it goes as before.
    m.tap("CancelNoInternetButton");
    m.game.runFor(0.25);
    EXPECT_EQ(m.message(), "");
}

// A second tap on create or join while the friends' start probes asks nothing more: one
// probe, one outcome; once it has ended the button answers again.
TEST(RoomPanel, ASecondTapWhileTheStartProbesAsksNothingMore) {
    struct Case {
        const char* tab;  // "" : the tab the panel opens on
        const char* button;
        const char* scene;  // where the one outcome leaves the player
    };
    const Case cases[] = {
        {"", "CreateRoomButton", "PlayScene"},
        {"JoinRoomTab", "JoinRoomButton", "MainScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        RoomPanel m;
        m.store().setString("coins", "500");
        m.server.reply("probe", {200, "ok", 0.3});
        if (*c.tab) m.tap(c.tab);
        m.type("no-such-room");
        m.server.clearRequests();
        m.tap(c.button);
        m.tap(c.button);
        m.answered();
        m.game.runFor(3);
        EXPECT_EQ(m.server.requestsTo("probe").size(), 1u);
        ASSERT_EQ(m.game.app().scenes().currentName(), c.scene);
        if (std::string(c.scene) == "PlayScene") continue;
        EXPECT_EQ(m.message(), "Either Invalid Room Code OR Room Does Not Exist");

        m.tap("CancelNoInternetButton");
        m.game.runFor(0.3);
        m.tap(c.button);
        m.answered();
        m.game.runFor(3);
        EXPECT_EQ(m.server.requestsTo("probe").size(), 2u);
        EXPECT_EQ(m.message(), "Either Invalid Room Code OR Room Does Not Exist");
    }
}

// Join tab, then back to the create tab: the create button starts a room at the chosen
// stake after the friends' start has checked the coins.
TEST(RoomPanel, CreateButtonStartsTheRoomAtTheChosenStake) {
    RoomPanel m;
    m.tap("increaseAmount");
    m.tap("JoinRoomTab");
    m.tap("CreateRoomTab");
    EXPECT_EQ(m.keys(), "200@1/createRoom");

    m.store().setString("coins", "199");
    m.tap("CreateRoomButton");
    m.answered();
    EXPECT_EQ(m.message(), "Insufficient Coins To Create This Room!");
    EXPECT_EQ(m.game.app().scenes().currentName(), "MainScene");
    EXPECT_EQ(m.keys(), "200@1/createRoom") << "the panel keeps its state";
    m.tap("CancelNoInternetButton");
    m.game.runFor(0.3);

    m.store().setString("coins", "200");
    m.tap("CreateRoomButton");
    m.answered();
    m.game.runFrames(2);
    EXPECT_EQ(m.game.app().scenes().currentName(), "PlayScene");
    EXPECT_EQ(m.keys(), "200@1/createRoom");
    EXPECT_EQ(m.store().getString("gameType"), "PWF");
}

}  // namespace
