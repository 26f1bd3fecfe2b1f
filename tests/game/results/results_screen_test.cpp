/*
 * Opens the winner panel over a finished match and checks what the player sees and what is stored
 * or posted. The online tests go through Results, whose constructor fills the store and app state
 * and whose open() shows the panel and runs a frame. Anything a test wants different, such as the
 * credited flag or a backend reply, is changed between those two steps. The offline tests use a
 * plain PlayScene and set the winner themselves. Credits finish over later frames, so those tests
 * wait on a condition instead of checking at once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/widgets.hpp"
#include "game/board/winner_credit.hpp"
#include "game/shared/app_state.hpp"
#include "platform/share/share_sheet.hpp"
#include "results_fixture.hpp"

namespace {

using results_testing::PlayScene;
using Room = PlayScene::Room;
using results_testing::RecordingRoomClient;

// The defaults describe a two-player match without a winner, so a test names just the members it
// cares about.
struct Online {
    std::string gameType = "OMP";
    int players = 2;
    std::string w1 = "none", w2 = "none";
    std::string from = "userLost";
    int localPosition = 0;  // in the room's member list
};

// A play scene whose match ended online as `o` says, with the results panel opened.
struct Results : PlayScene {
    explicit Results(const Online& o, bool walkCredited = false) : PlayScene({}, Room::recorded) {
        auto& s = game.store();
        s.setString("gameType", o.gameType);
        s.setInt("numOfPlayers", o.players);
        s.setString("winningUser", o.w1);
        s.setString("winningUser2", o.w2);
        s.setString("winnerModalOpenedFrom", o.from);
        s.setString("roomCode", "R77");
        s.setString("u_f_name", "Me");
        s.setString("profile_picture", "5");
        // With a bet of 100 the prizes come out as 180 for two players, 255 and 60 for three, and
        // 340 and 100 for four. The tests below expect these numbers.
        s.setInt("betAmount", 100);
        s.setInt("betAmountDeduction2P", 10);
        s.setInt("betAmountDeduction3P", 15);
        s.setInt("betAmountDeduction4P", 15);
        s.setInt("SecondWinnerAmount3P", 20);
        s.setInt("SecondWinnerAmount4P", 25);
        s.setString("isWinnerCreditUpdated", "no");
        s.setString("isLoggedIn", "true");
        auto& c = controller();
        c.user2Name = "Two", c.user3Name = "Three", c.user4Name = "Four";
        // Picture 44 is outside the known ids, so the fourth player shows the default avatar.
        c.user2ProfilePic = "2", c.user3ProfilePic = "3", c.user4ProfilePic = "44";
        c.myId = "me";
        std::vector<std::string> members{"a", "b", "c"};
        // The local id goes in at the asked position and the others close up around it. Position 1
        // with three players gives a, me, b, c, which the resize cuts to a, me, b. The position
        // must be 0 to 3, since the iterator may not pass the end of the three names.
        members.insert(members.begin() + o.localPosition, "me");
        // Position 3 with three players keeps four names, because max(3, 4) is 4; a count of 5
        // pads the list with an empty id.
        members.resize(std::max(o.players, o.localPosition + 1));  // a position past the count stays listed
        game.app().state<game::AppState>().allUsers = members;
        game.app().state<game::AppState>().isFirstWinnerCredited = walkCredited;
    }
    void open() {
        opener().OpenWinnerPanel();
        game.runFrames(1);
    }
    std::string picture(const std::string& name) { return game.component<engine::RawImage>(name).texture; }
    bool menu() { return game.object("MenuButtonFromWinner").activeSelf(); }
};

const char* kNames[] = {"User1NameOnlineGame", "User2NameOnlineGame", "User3NameOnlineGame", "User4NameOnlineGame"};
const char* kPictures[] = {"User1ProfilePicOnlineGame", "User2ProfilePicOnlineGame", "User3ProfilePicOnlineGame",
                           "User4ProfilePicOnlineGame"};
// The last name does not follow the pattern of the other three, so these cannot be built from an
// index.
const char* kLabels[] = {"LooserMainUser1", "LooserMainUser2", "LooserMainUser3", "LooserMainUse4"};

TEST(ResultsScreenOnline, RowsLabelsAndCounters) {
    struct Case {
        const char* label;
        Online o;
        std::vector<std::string> names;     // rows 1..n; row 2 is the second-winner row with two winners
        std::vector<std::string> pictures;  // the same rows' pictures
        std::vector<std::string> labels;    // rows 1..4
        int wins, losses;
    };
    const std::string me = "Avatars/5", two = "Avatars/2", three = "Avatars/3", four = "Avatars/default_user";
    // Which seats are in play depends on the local position. With three players, position 0 meets
    // user2 and user3, position 1 meets user2 and user4, and position 2 meets user3 and user4;
    // with two players the opponent is user3. Rows list the winners first, then the local player
    // if he lost, then the rest in seat order. A win by user4 at position 0 thus finds no row to
    // fill and moves neither counter.
    const Case cases[] = {
        {"2 players, opponent wins", {"OMP", 2, "user3"}, {"Three", "Me"}, {three, me}, {"", "Lost", "", ""}, 0, 1},
        {"2 players, room emptied", {"OMP", 2, "user1", "none", "userLeft"}, {"Me", "Three"}, {me, three},
         {"", "Left", "", ""}, 1, 0},
        {"4 players, user3 then me", {"PWF", 4, "user3", "user1"}, {"Three", "Me", "Two", "Four"},
         {three, me, two, four}, {"", "", "Lost", "Lost"}, 1, 0},
        {"4 players, one winner", {"OMP", 4, "user2"}, {"Two", "Me", "Three", "Four"}, {two, me, three, four},
         {"", "Lost", "Lost", "Lost"}, 0, 1},
        {"3 players at position 0", {"OMP", 3, "user2", "none", "userLost", 0}, {"Two", "Me", "Three"},
         {two, me, three}, {"", "Lost", "Lost", ""}, 0, 1},
        {"3 players at position 1", {"OMP", 3, "user4", "none", "userLost", 1}, {"Four", "Me", "Two"},
         {four, me, two}, {"", "Lost", "Lost", ""}, 0, 1},
        {"3 players at position 2, two winners", {"OMP", 3, "user3", "user4", "userLost", 2}, {"Three", "Four", "Me"},
         {three, four, me}, {"", "", "Lost", ""}, 0, 1},
        {"3 players, seat not in play wins", {"OMP", 3, "user4", "none", "userLost", 0}, {"", "", ""}, {"", "", ""},
         {"", "Lost", "Lost", ""}, 0, 0},
        {"other reason writes no label", {"OMP", 4, "user1", "none", "whatever"}, {"Me", "Two", "Three", "Four"},
         {me, two, three, four}, {"", "", "", ""}, 1, 0},
        // Only the first three members are looked at: the local member fourth counts as position 0.
        {"3 players, own id not among the first three", {"OMP", 3, "user3", "none", "userLost", 3},
         {"Three", "Me", "Two"}, {three, me, two}, {"", "Lost", "Lost", ""}, 0, 1},
        {"an unknown player count fills nothing", {"OMP", 5, "user1", "none", "userLost"}, {}, {},
         {"", "", "", ""}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Results r(c.o, /*walkCredited=*/true);
        r.game.store().setString("isWinnerCreditUpdated", "yes");  // no credit in this test
        r.open();
        EXPECT_TRUE(r.shown("WinnerPanelOnlineGame"));
        EXPECT_FALSE(r.shown("WinnerPanelLMP"));
        EXPECT_FALSE(r.shown("WinnerPanelComp"));
        // Two winners switch row 2 to a separate set of widgets, so its name and picture must be
        // looked up under other object names.
        const bool two = c.o.w1 != "none" && c.o.w2 != "none";
        for (size_t k = 0; k < c.names.size(); ++k) {
            const bool second = k == 1 && two;
            EXPECT_EQ(r.text(second ? "User2NameOnlineGameWinner2" : kNames[k]), c.names[k]) << "row " << k + 1;
            EXPECT_EQ(r.picture(second ? "User2ProfilePicOnlineGameWinner2" : kPictures[k]), c.pictures[k]);
        }
        for (int k = 0; k < 4; ++k) EXPECT_EQ(r.text(kLabels[k]), c.labels[k]) << "label " << k + 1;
        EXPECT_EQ(r.game.store().getInt("totalWinsVsOMP"), c.wins);
        EXPECT_EQ(r.game.store().getInt("totalLossesVsOMP"), c.losses);
        EXPECT_EQ(r.shown("User2ResultOnlineGameForWinner2"), two);
        EXPECT_EQ(r.shown("CrownImage2"), two);
        EXPECT_EQ(r.shown("User2ResultOnlineGame"), !two);
        // Row 3 is hidden just for two players and row 4 for two or three, so a count of 5 leaves
        // both shown.
        EXPECT_EQ(r.shown("User3ResultOnlineGame"), c.o.players != 2);
        EXPECT_EQ(r.shown("User4ResultOnlineGame"), c.o.players != 2 && c.o.players != 3);
        EXPECT_EQ(r.shown("RoomCodeText"), c.o.gameType == "PWF");
        if (c.o.gameType == "PWF") { EXPECT_EQ(r.text("RoomCodeText"), "Room Code : R77"); }
    }
}

TEST(ResultsScreenOnline, PrizesAndTheSecondWinnerRow) {
    struct Case {
        int players;
        const char* first;
        const char* second;
        float height;
    };
    // Two players have no second prize, so that text stays empty even though a second winner is
    // stored. The container's height grows by 40 for each player past the second: 100, 140, 180.
    const Case cases[] = {{2, "180", "", 100}, {3, "255", "60", 140}, {4, "340", "100", 180}};
    for (const auto& c : cases) {
        Results r({"OMP", c.players, "user2", "user3"}, true);
        r.game.store().setString("isWinnerCreditUpdated", "yes");
        r.open();
        EXPECT_EQ(r.text("WinningCoinsAmountOnlineGame"), c.first);
        EXPECT_EQ(r.text("WinningCoinsAmountWinner2"), c.second);
        EXPECT_EQ(r.game.object("TopContainer4POnlineGame").rect().sizeDelta.y, c.height);
    }
}

TEST(ResultsScreenOnline, CreditPopupAndMenuButton) {
    struct Case {
        const char* label;
        Online o;
        bool walkCredited;
        int status;
        std::string body;
        double delay;
        int posts;
        const char* amount;
        const char* kind;
        // True when the way back does not wait for the credit: nothing is posted, or the others
        // left a three-player match.
        bool menuAtOnce;
        const char* credited;  // "isWinnerCreditUpdated" afterwards
    };
    const std::string ok = R"({"res":"success","user_info":{"coins":"1180"}})";
    // The amount depends on place and player count: the first of two gets 180, the second of four
    // gets 100. The credited flag turns to "yes" just on a reply of success; a refusal and a
    // status of 500 both leave it at "no". A win that the walk has already credited is not posted
    // again.
    const Case cases[] = {
        {"2 players, I win", {"OMP", 2, "user1"}, false, 200, ok, 0, 1, "180", "winner1", false, "yes"},
        {"2 players, late reply", {"OMP", 2, "user1"}, false, 200, ok, 0.8, 1, "180", "winner1", false, "yes"},
        {"2 players, server refuses", {"OMP", 2, "user1"}, false, 200, R"({"res":"failed"})", 0, 1, "180", "winner1",
         false, "no"},
        {"2 players, post fails", {"OMP", 2, "user1"}, false, 500, "", 0, 1, "180", "winner1", false, "no"},
        {"4 players, second winner", {"PWF", 4, "user3", "user1"}, false, 200, ok, 0, 1, "100", "winner2", false,
         "yes"},
        {"4 players, walk credited first", {"OMP", 4, "user1", "user2"}, true, 200, ok, 0, 0, "", "", true, "no"},
        {"3 players, first winner after leavers", {"OMP", 3, "user1", "none", "userLeft"}, false, 200, ok, 0, 1, "255",
         "winner1", true, "yes"},
        {"loser", {"OMP", 4, "user2", "user3"}, false, 200, ok, 0, 0, "", "", true, "no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Results r(c.o, c.walkCredited);
        r.backend.reply("update_coins_new.php", {c.status, c.body, c.delay});
        r.open();
        EXPECT_EQ(r.menu(), c.menuAtOnce);
        if (c.posts == 0) {
            // Showing that nothing is posted takes time: half a second gives a mistaken post the
            // chance to arrive.
            r.game.runFor(0.5);
            EXPECT_TRUE(r.backend.requestsTo("update_coins_new.php").empty());
            EXPECT_FALSE(r.shown("CreditingPanel"));
            EXPECT_EQ(r.game.store().getString("isWinnerCreditUpdated"), c.credited);
            continue;
        }
        // The prize is owed before anything is tried.
        EXPECT_EQ(r.game.store().getString("winner_credit_coins_amount"), c.amount);
        EXPECT_EQ(r.game.store().getString("winner_credit_winnerType"), c.kind);
        EXPECT_EQ(r.game.store().getString("winner_credit_game_type"), c.o.gameType);
        EXPECT_EQ(r.game.store().getString("winner_credit_numofplayers"), std::to_string(c.o.players));
        ASSERT_TRUE(r.waitFor([&] { return r.shown("CreditingPanel"); }));
        EXPECT_EQ(r.text("CreditingHeading"), "Crediting Coins..");
        if (!c.menuAtOnce) { EXPECT_FALSE(r.menu()); }
        // Whatever the outcome, the player gets the way back and the popup closes.
        ASSERT_TRUE(r.waitFor([&] { return r.game.log().contains("WinnerModalController: prize"); }));
        // The wait above ends on a log entry because that is common to all these results, while
        // the stored flag changes on success alone.
        EXPECT_TRUE(r.menu());
        r.game.runFor(0.25);
        EXPECT_FALSE(r.shown("CreditingPanel"));
        const auto posts = r.backend.requestsTo("update_coins_new.php");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].field("coins_amount"), c.amount);
        EXPECT_EQ(posts[0].field("tx_type"), "credit");
        EXPECT_EQ(posts[0].field("winnerType"), c.kind);
        EXPECT_EQ(posts[0].field("coinType"), "coin");
        EXPECT_EQ(r.game.store().getString("isWinnerCreditUpdated"), c.credited);
        // The balance is taken from the server's answer and not worked out locally: prizes of 100,
        // 180 and 255 all end at 1180.
        if (std::string(c.credited) == "yes") { EXPECT_EQ(r.game.store().getString("coins"), "1180"); }
    }
}

TEST(ResultsScreenOnline, NoConnectionLeavesThePrizeOwedAndTheWayBackOpen) {
    Results r({"OMP", 2, "user1"});
    // The empty path is the backend's root, which the fixture also stores as the probe address.
    // Failing it makes the connection check fail, so the credit stops before the coins endpoint is
    // asked.
    r.backend.reply("", {503, "down"});
    r.open();
    EXPECT_EQ(r.game.store().getString("winner_credit_winnerType"), "winner1");
    ASSERT_TRUE(r.waitFor([&] { return r.menu(); }));
    EXPECT_FALSE(r.shown("CreditingPanel"));
    EXPECT_TRUE(r.backend.requestsTo("update_coins_new.php").empty());
    EXPECT_EQ(r.game.store().getString("isWinnerCreditUpdated"), "no");
}

TEST(ResultsScreenOnline, SetUpRunsOnceAndCreditsOnce) {
    Results r({"OMP", 2, "user1"});
    // The reply takes 0.3, so the panel can be hidden and shown again while the credit is pending.
    // It carries no coins, and the credit still counts as done.
    r.backend.reply("update_coins_new.php", {200, R"({"res":"success","user_info":{}})", 0.3});
    r.open();
    // OpenWinnerPanel toggles, so it takes two calls to get back to an open panel. A set-up that
    // ran again on the second showing would count the win twice and post a second credit.
    r.opener().OpenWinnerPanel();  // hidden
    r.opener().OpenWinnerPanel();  // shown again
    r.game.runFrames(2);
    ASSERT_TRUE(r.waitFor([&] { return r.menu(); }));
    EXPECT_EQ(r.backend.requestsTo("update_coins_new.php").size(), 1u);
    EXPECT_EQ(r.game.store().getInt("totalWinsVsOMP"), 1);
    // A second credit of the same match finds it credited and posts nothing.
    auto* credit = r.game.scene().findObjectOfType<game::WinnerCredit>();
    ASSERT_NE(credit, nullptr);
    bool already = false;
    // The callback is expected to run inside the call, since the flag is checked with no frame in
    // between. It captures a local by reference, so it must not outlive the test.
    credit->credit("winner1", 180, {}, [&](game::WinnerCredit::Outcome o) {
        already = o == game::WinnerCredit::Outcome::AlreadyCredited;
    });
    EXPECT_TRUE(already);
    r.game.runFor(0.3);
    EXPECT_EQ(r.backend.requestsTo("update_coins_new.php").size(), 1u);
}

TEST(ResultsScreenOffline, AgainstTheComputer) {
    struct Case {
        const char* winner;
        const char* heading;
        int wins, losses;
    };
    // Wins start at 3 and losses at 2, so a win by user1 gives 4 and 2. Both user3 and "none"
    // count as a loss and give 3 and 3.
    const Case cases[] = {{"user1", "Congratulations!", 4, 2}, {"user3", "You Lost!", 3, 3}, {"none", "You Lost!", 3, 3}};
    for (const auto& c : cases) {
        PlayScene p;
        p.game.store().setString("winningUser", c.winner);
        p.game.store().setInt("totalWinsVsComp", 3);
        p.game.store().setInt("totalLossesVsComp", 2);
        p.opener().OpenWinnerPanel();
        p.game.runFrames(1);
        EXPECT_TRUE(p.shown("WinnerPanelComp"));
        EXPECT_FALSE(p.shown("WinnerPanelOnlineGame"));
        EXPECT_EQ(p.text("WinnerHeading"), c.heading);
        EXPECT_EQ(p.text("WinsTextMain"), std::to_string(c.wins));
        EXPECT_EQ(p.text("LossesTextMain"), std::to_string(c.losses));
        EXPECT_TRUE(p.game.object("MenuButtonFromWinner").activeSelf());
    }
}

// A win or loss counter a store holds at its largest value stays there: the results still show.
TEST(ResultsScreen, ACounterAtItsLargestStaysThere) {
    // This is the largest value of a 32-bit int, so adding one to it would be a signed overflow,
    // which is undefined in C++.
    constexpr int kMax = 2147483647;
    // A win by user1 concerns the wins and one by user3 the losses, so the two rounds put both
    // counters to the limit.
    for (const char* winner : {"user1", "user3"}) {
        SCOPED_TRACE(winner);
        PlayScene p;
        p.game.store().setString("winningUser", winner);
        p.game.store().setInt("totalWinsVsComp", kMax);
        p.game.store().setInt("totalLossesVsComp", kMax);
        p.opener().OpenWinnerPanel();
        p.game.runFrames(1);
        EXPECT_EQ(p.text("WinsTextMain"), "2147483647");
        EXPECT_EQ(p.text("LossesTextMain"), "2147483647");
    }
    for (const char* winner : {"user1", "user3"}) {
        SCOPED_TRACE(winner);
        Results r({.w1 = winner});
        r.game.store().setString("isWinnerCreditUpdated", "yes");  // no credit in this test
        r.game.store().setInt("totalWinsVsOMP", kMax);
        r.game.store().setInt("totalLossesVsOMP", kMax);
        r.open();
        EXPECT_TRUE(r.shown("WinnerPanelOnlineGame"));
        EXPECT_EQ(r.game.store().getInt("totalWinsVsOMP"), kMax);
        EXPECT_EQ(r.game.store().getInt("totalLossesVsOMP"), kMax);
    }
}

TEST(ResultsScreenOffline, SharedDeviceRows) {
    struct Case {
        const char* teams;
        const char* winner;
        const char* colour;
        std::vector<std::string> names, colours;
    };
    // Player1 has the chosen colour and the next players follow in the order red, blue, green,
    // yellow, starting over after yellow. With green chosen, Player2 is yellow, Player3 red and
    // Player4 blue. Without teams the winner moves to the front and the others keep their order.
    // In team play the winning pair, 1 with 3 or 2 with 4, comes first in seat order, so a win by
    // user4 lists Player2 and then Player4.
    const Case cases[] = {
        {"team", "user4", "green", {"Player2", "Player4", "Player1", "Player3"}, {"yellow", "blue", "green", "red"}},
        {"team", "user1", "red", {"Player1", "Player3", "Player2", "Player4"}, {"red", "green", "blue", "yellow"}},
        {"single", "user1", "blue", {"Player1", "Player2", "Player3", "Player4"}, {"blue", "green", "yellow", "red"}},
        {"none", "user2", "red", {"Player2", "Player1", "Player3", "Player4"}, {"blue", "red", "green", "yellow"}},
        {"single", "user3", "yellow", {"Player3", "Player1", "Player2", "Player4"}, {"blue", "yellow", "red", "green"}},
        {"single", "user4", "red", {"Player4", "Player1", "Player2", "Player3"}, {"yellow", "red", "blue", "green"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.teams) + " " + c.winner);
        PlayScene p({.gameType = "vsUser", .colour = c.colour, .teams = c.teams});
        p.game.store().setString("winningUser", c.winner);
        p.opener().OpenWinnerPanel();
        p.game.runFrames(1);
        const bool team = std::string(c.teams) == "team";
        EXPECT_TRUE(p.shown("WinnerPanelLMP"));
        EXPECT_EQ(p.shown("TopContainer4PLMPTeamGame"), team);
        EXPECT_EQ(p.shown("TopContainer4PLMP"), !team);
        const std::string suffix = team ? "LMPTeam" : "LMP";
        for (int k = 0; k < 4; ++k) {
            const std::string n = std::to_string(k + 1);
            EXPECT_EQ(p.text("User" + n + "Name" + suffix), c.names[k]);
            EXPECT_EQ(p.game.component<engine::Image>("User" + n + "ProfilePic" + suffix).sprite,
                      "Sprites/" + c.colours[k] + "_profile");
        }
        EXPECT_TRUE(p.game.object("MenuButtonFromWinner").activeSelf());
        // A shared-device match moves neither counter, whoever wins.
        EXPECT_EQ(p.game.store().getInt("totalWinsVsComp") + p.game.store().getInt("totalLossesVsComp"), 0);
    }
}

TEST(ResultsScreen, SharesTheRecommendation) {
    PlayScene p;
    p.opener().OpenWinnerPanel();
    p.game.runFrames(1);
    EXPECT_TRUE(p.game.click("ShareGameButton"));
    const auto& shared = platform::ShareSheet::of(p.game.app()).shared();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], (platform::ShareRequest{
                             "text/plain", "Lets Play Ludo Game",
                             "Lets Play Ludo Game, You should play this Game, It is very Amazing. Download from playstore:",
                             "Share Game"}));
    // While a share is being handed over, another does nothing.
    auto& results = p.game.component<game::WinnerModalController>("WinnerPanel");
    // Setting the flag by hand stands for a share in progress, and ShareText is called directly so
    // that the button plays no part.
    results.isProcessing = true;
    results.ShareText();
    EXPECT_EQ(shared.size(), 1u);
}

}  // namespace
