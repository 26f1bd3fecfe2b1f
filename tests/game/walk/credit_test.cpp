/*
 * Follows a first winner's prize from the winning move to the player's account, with a loopback
 * server answering in place of the backend. CreditMatch puts the local player one step from
 * victory and win() makes the move. The game is then expected to store the owed prize, probe the
 * connection, post the credit and mark it done on a success reply. Replies are queued on the
 * server before the request they answer, and runUntil steps the game until the store, the log or
 * the request count shows the state wanted. Delayed replies open the gaps in which tests change
 * scene, refresh the account or end the match.
 */
#include <gtest/gtest.h>

#include "engine/app.hpp"
#include "engine/key_value_store.hpp"
#include "engine/scene.hpp"
#include "game/mainscene/backend/app_preferences.hpp"
#include "game/mainscene/backend/prize_credit.hpp"
#include "game/match/panel_opener2.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/build_settings.hpp"
#include "tests/game/walk/walk_fixture.hpp"
#include "tests/support/loopback_backend.hpp"

namespace {

using namespace walk_testing;
using testing_support::LoopbackBackend;
using testing_support::Reply;

// The coins value is a new total that replaces the stored one, so the tests expect exactly 9800
// and not the old coins plus the prize.
const char* kSuccess = R"({"res":"success","message":"credited","user_info":{"u_id":"77","coins":"9800"}})";

// An online match of four in which the local player is about to become the first winner,
// with the backend on the loopback server.
struct CreditMatch {
    // Declared before match, so it is destroyed only after the game that talks to it.
    LoopbackBackend server;
    Match match;

    explicit CreditMatch(int players = 4, const std::string& gameType = "OMP")
        : match({.gameType = gameType, .players = players, .teams = "none"}) {
        auto& app = match.game.app();
        auto& settings = game::BuildSettings::of(app);
        // Both addresses point at the loopback server, whose list of received requests is what
        // posts() and refreshes() count.
        settings.set("API_PATH", server.root() + "api/");
        settings.set("probeUrl", server.root() + "probe");
        game::AppPreferences::setApiServicesPreferences(app);
        auto& s = match.game.store();
        s.setString("isLoggedIn", "true");
        s.setString("u_id", "77");
        // These values lead to the prize the tests look for: 500 from each of four players is
        // 2000, and less 10 percent that is 1800. The second winner's 5 does not lower it.
        s.setInt("betAmount", 500);
        s.setInt("betAmountDeduction4P", 10);
        s.setInt("SecondWinnerAmount4P", 5);
        for (int m = 1; m <= 3; ++m) match.put(token(1, m), kHome);
        match.put(token(1, 4), {1, 2, 6});
    }

    // The local player's last token goes home.
    void win() {
        // The turn is forced to user1 so that the tap counts as the local player's move. The 0.41
        // seconds run afterwards let the step finish, so callers can check the win as soon as this
        // returns.
        match.game.store().setString("turnFor", "user1");
        match.tap("q1player4", 1);
        match.game.runFor(0.41);
    }
    // Gives up after the given real seconds and returns false, so a reply that never comes fails
    // the caller's check instead of hanging the test.
    bool runUntil(const std::function<bool()>& done, double realSeconds = 10) {
        return testing_support::runUntil(match.game, done, realSeconds);
    }
    bool busy() { return game::PrizeCredit::of(match.game.app()).busy(); }
    size_t posts() const { return server.requestsTo("update_coins_new.php").size(); }
    size_t refreshes() const { return server.requestsTo("checkGuestLoginNew.php").size(); }
    // The quit popup's refresh of the user record.
    void refresh() { match.game.component<game::PanelOpener2>("PanelOpener2").OpenPanel(); }
    bool logged(const std::string& text) { return match.game.log().contains(text); }
    engine::KeyValueStore& store() { return match.game.store(); }
    void expectOwed() { expectOwedIn(store()); }
    // Static and handed a store, so that it can also check one that is not this match's own, such
    // as the copy opened by the killed app. A prize is owed while its record is filled in and
    // isWinnerCreditUpdated is still "no".
    static void expectOwedIn(engine::KeyValueStore& s) {
        EXPECT_EQ(s.getString("isWinnerCreditUpdated"), "no");
        EXPECT_EQ(s.getString("winner_credit_coins_amount"), "1800");
        EXPECT_EQ(s.getString("winner_credit_game_type"), "OMP");
        EXPECT_EQ(s.getString("winner_credit_numofplayers"), "4");
        EXPECT_EQ(s.getString("winner_credit_winnerType"), "winner1");
    }
};

TEST(FirstWinnerCredit, PostsTheLocalFirstWinnersPrizeAtOnce) {
    CreditMatch m;
    m.server.reply("probe", {200, "ok"});
    m.server.reply("update_coins_new.php", {200, kSuccess});
    m.win();
    EXPECT_FALSE(m.match.controller().isWinnerModalOpened);  // four players: the match goes on
    // The win itself sets this flag, before any reply is awaited. isWinnerCreditUpdated turns
    // "yes" later, once a success reply has been stored.
    EXPECT_TRUE(m.match.game.app().state<game::AppState>().isFirstWinnerCredited);
    ASSERT_TRUE(m.runUntil([&] { return m.store().getString("isWinnerCreditUpdated") == "yes"; }));
    // Has to stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(m.posts(), 1u);
    const auto post = m.server.requestsTo("update_coins_new.php").front();
    // The names are compared as a list, so their order matters as well as their presence.
    EXPECT_EQ(post.fieldNames(), (std::vector<std::string>{"device_unique_id", "u_id", "coins_amount", "game_type",
                                                           "numofplayers", "tx_type", "winnerType", "coinType",
                                                           "payment_id"}));
    EXPECT_EQ(post.field("u_id"), "77");
    EXPECT_EQ(post.field("coins_amount"), "1800");
    EXPECT_EQ(post.field("game_type"), "OMP");
    EXPECT_EQ(post.field("numofplayers"), "4");
    EXPECT_EQ(post.field("tx_type"), "credit");
    EXPECT_EQ(post.field("winnerType"), "winner1");
    EXPECT_EQ(post.field("coinType"), "coin");
    EXPECT_EQ(m.store().getString("coins"), "9800");
    EXPECT_EQ(m.store().getString("winner_credit_winnerType"), "winner1");
}

// The amount is the bet times the players the match began with, less the deduction percentage.
// Leavers do not lower it: 3 times 100 less 15 percent is 255 with one gone as with none. The
// match ends when the win leaves just one other player in it, as with four players and two gone.
TEST(FirstWinnerCredit, ByPlayerCountAndLeavers) {
    struct Case {
        std::string gameType;
        int players, gone;
        std::string deductionKey;
        int bet, deduction;
        std::string amount;  // "" when nothing is credited here
        bool ends;
    };
    const Case cases[] = {
        {"OMP", 4, 0, "betAmountDeduction4P", 500, 10, "1800", false},
        {"PWF", 4, 2, "betAmountDeduction4P", 500, 10, "1800", true},  // the results screen then skips it
        {"OMP", 3, 0, "betAmountDeduction3P", 100, 15, "255", false},
        {"PWF", 3, 1, "betAmountDeduction3P", 100, 15, "255", true},
        {"OMP", 2, 0, "betAmountDeduction2P", 100, 10, "", true},  // left to the results screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType + " " + std::to_string(c.players) + " players, " + std::to_string(c.gone) + " gone");
        CreditMatch m(c.players, c.gameType);
        m.server.reply("probe", {200, "ok"});
        m.server.reply("update_coins_new.php", {200, kSuccess});
        // Replaces the values CreditMatch stored. This has to come before win(), since the prize
        // is worked out at the win.
        m.store().setInt("betAmount", c.bet);
        m.store().setInt(c.deductionKey, c.deduction);
        auto& ctl = m.match.controller();
        // Leavers are simulated through the flags of users 2 and 3, so a row can have at most two
        // gone.
        bool* gone[2] = {&ctl.isRealUser2Left, &ctl.isRealUser3Left};
        for (int i = 0; i < c.gone; ++i) *gone[i] = true;
        m.win();
        EXPECT_EQ(ctl.isWinnerModalOpened, c.ends);
        EXPECT_EQ(m.store().getString("winningUser"), "user1");
        EXPECT_EQ(m.match.game.app().state<game::AppState>().isFirstWinnerCredited, !c.amount.empty());
        if (c.amount.empty()) continue;
        ASSERT_TRUE(m.runUntil([&] { return m.store().getString("isWinnerCreditUpdated") == "yes"; }));
        ASSERT_EQ(m.posts(), 1u);
        const auto post = m.server.requestsTo("update_coins_new.php").front();
        EXPECT_EQ(post.field("coins_amount"), c.amount);
        EXPECT_EQ(post.field("numofplayers"), std::to_string(c.players));
        EXPECT_EQ(post.field("game_type"), c.gameType);
        EXPECT_EQ(post.field("winnerType"), "winner1");
    }
}

// Makes the credit fail at different stages and checks that the same record survives. The posts
// column tells how far it got: 0 when the probe answers 503, because the post waits for a good
// probe, and 1 when the post went out but failed, was refused or brought back no JSON.
TEST(FirstWinnerCredit, APrizeThatDoesNotGoThroughStaysOwed) {
    struct Case {
        std::string what;
        Reply probe, post;
        size_t posts;
    };
    const Case cases[] = {
        {"no connection", {503, ""}, {200, kSuccess}, 0},
        {"the post fails", {200, "ok"}, {500, "oops"}, 1},
        {"the server refuses", {200, "ok"}, {200, R"({"res":"failed","message":"no"})"}, 1},
        {"the reply is no record", {200, "ok"}, {200, "<html>"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CreditMatch m;
        if (c.what == "the reply is no record") m.match.game.expectErrors("creditCoins: the reply is not a JSON object");
        m.server.reply("probe", c.probe);
        m.server.reply("update_coins_new.php", c.post);
        m.win();
        // The owed prize is on record before anything is tried, and on disk: an app killed now
        // finds it at its next run.
        m.expectOwed();
        {
            // The folder is copied while the first game is still running, so whatever the second
            // harness reads must already have been written, not saved at shutdown. The folder is
            // declared first and so outlives the harness that uses it.
            testing_support::TempDir folder;
            m.match.game.copyDataFolder(folder.path());
            testing_support::Harness killed({.dataFolder = folder.path()});
            CreditMatch::expectOwedIn(killed.store());
        }
        // Waits on busy() because after a failure isWinnerCreditUpdated stays "no" and gives no
        // sign that the attempt is over.
        EXPECT_TRUE(m.runUntil([&] { return !m.busy(); }));
        EXPECT_EQ(m.posts(), c.posts);
        m.expectOwed();
        // Still owed after the app is restarted, for the main scene's retry.
        m.match.game.restart();
        m.expectOwed();
    }
}

// The delayed reply leaves room for a repeated call and for the end of the match before it lands.
// The count of posts must stay at 1 throughout, which shows that a running credit and a finished
// one both block another.
TEST(FirstWinnerCredit, OneRequestPerMatchAndTheReplyAppliedOnce) {
    CreditMatch m;
    m.server.reply("probe", {200, "ok"});
    m.server.reply("update_coins_new.php", {200, kSuccess, 0.5});
    m.win();
    ASSERT_TRUE(m.runUntil([&] { return m.posts() == 1; }));
    // A second credit while the first is in flight posts nothing.
    m.match.mover("q1player1").creditCoinsMethod("winner1");
    // The match ends (a second winner) before the reply arrives.
    for (int k = 1; k <= 3; ++k) m.match.put(token(3, k), kHome);
    // This token also stands one step short of home, and replay plays it as a peer's move. With
    // two of the four players finished the match ends, so the results open while the post is still
    // unanswered.
    m.match.put("q3player4", {3, 2, 6});
    m.match.replay("q3player4", 1);
    EXPECT_TRUE(m.match.controller().isWinnerModalOpened);
    EXPECT_EQ(m.store().getString("winningUser2"), "user3");
    ASSERT_TRUE(m.runUntil([&] { return m.store().getString("isWinnerCreditUpdated") == "yes"; }));
    // Runs on for a second after the credit, so that a late extra post would show up in the count.
    m.match.game.runFor(1.0);
    EXPECT_EQ(m.posts(), 1u);
    EXPECT_EQ(m.store().getString("coins"), "9800");
    // Once credited, nothing more is posted in this match.
    m.match.mover("q1player1").creditCoinsMethod("winner1");
    m.match.game.runFor(0.5);
    EXPECT_EQ(m.posts(), 1u);
}

TEST(FirstWinnerCredit, APostLeftInFlightByLeavingTheSceneIsAppliedToItsRecord) {
    CreditMatch m;
    // Elsewhere holds none of the play scene's objects, so a reply applied after the load cannot
    // depend on them.
    m.match.game.addScene("Elsewhere", [](engine::Scene& s) { s.create("Nothing"); });
    m.server.reply("probe", {200, "ok"});
    m.server.reply("update_coins_new.php", {200, kSuccess, 0.5});
    m.win();
    ASSERT_TRUE(m.runUntil([&] { return m.posts() == 1; }));
    // Kept for comparison after the reply. The same value at the end shows that the credit was
    // stored on the prize it was posted for.
    const std::string record = m.store().getString("winner_credit_record");
    EXPECT_FALSE(record.empty());
    EXPECT_EQ(m.store().getString("winner_credit_u_id"), "77");
    m.match.game.load("Elsewhere");
    ASSERT_TRUE(m.runUntil([&] { return m.store().getString("isWinnerCreditUpdated") == "yes"; }));
    EXPECT_FALSE(m.busy());
    m.match.game.runFor(1.0);
    EXPECT_EQ(m.posts(), 1u);
    EXPECT_EQ(m.store().getString("coins"), "9800");
    EXPECT_EQ(m.store().getString("winner_credit_record"), record);
    EXPECT_EQ(m.store().getString("winner_credit_coins_amount"), "1800");
}

// The post goes out once its probe answers, maybe after the player is back in the menus and
// has started choosing the next match there.
TEST(FirstWinnerCredit, APostAfterTheMenusChoseAnotherMatchCarriesTheMatchTheWinWasIn) {
    CreditMatch m;
    // Here the delay is on the probe and not on the post, so the credit is still waiting to be
    // sent while the player leaves and clicks through the menus.
    m.server.reply("probe", {200, "ok", 1.0});
    m.server.reply("update_coins_new.php", {200, kSuccess});
    m.win();
    ASSERT_TRUE(m.match.game.click("LeaveRoomButton"));
    ASSERT_TRUE(m.match.game.click("LeaveRoomAndQuitButton"));
    m.match.game.runFor(0.5);
    ASSERT_EQ(m.match.game.app().scenes().currentName(), "MainScene");
    for (const char* t : {"menu1", "3PvsComp", "vsCompNextButton"}) {
        ASSERT_TRUE(m.match.game.click(t)) << t;
        m.match.game.runFor(0.3);
    }
    // Makes sure the menus have really replaced the game type in the store. The post must still
    // say OMP and 4 players, so its fields have to come from the record saved at the win and not
    // from the current choice.
    ASSERT_EQ(m.store().getString("gameType"), "vsComp");
    ASSERT_TRUE(m.runUntil([&] { return m.posts() == 1; }));
    const auto post = m.server.requestsTo("update_coins_new.php").front();
    EXPECT_EQ(post.field("coins_amount"), "1800");
    EXPECT_EQ(post.field("winnerType"), "winner1");
    EXPECT_EQ(post.field("game_type"), "OMP");
    EXPECT_EQ(post.field("numofplayers"), "4");
}

// Loading the next match clears the prize record while the earlier post keeps running. Its answer
// no longer finds its own record, so isWinnerCreditUpdated must stay "no" for the new match, yet
// the coins are still stored.
TEST(FirstWinnerCredit, ALateAnswerLeavesTheNextMatchsRecordAlone) {
    CreditMatch m;
    m.server.reply("probe", {200, "ok"});
    m.server.reply("update_coins_new.php", {200, kSuccess, 0.5});
    m.win();
    ASSERT_TRUE(m.runUntil([&] { return m.posts() == 1; }));
    m.match.game.load("PlayScene");  // the next match
    m.match.game.runFrames(2);
    EXPECT_FALSE(m.match.game.app().state<game::AppState>().isFirstWinnerCredited);
    EXPECT_EQ(m.store().getString("winner_credit_record"), "");
    EXPECT_TRUE(m.busy());  // the earlier post still runs
    ASSERT_TRUE(m.runUntil([&] { return !m.busy(); }));
    EXPECT_EQ(m.posts(), 1u);
    EXPECT_EQ(m.store().getString("isWinnerCreditUpdated"), "no");
    EXPECT_EQ(m.store().getString("winner_credit_record"), "");
    EXPECT_EQ(m.store().getString("winner_credit_winnerType"), "none");
    EXPECT_EQ(m.store().getString("coins"), "9800");  // the account is still the one that won it
}

TEST(FirstWinnerCredit, APeersWinOrAnOfflineWinCreditsNothing) {
    {
        CreditMatch m;
        m.server.reply("probe", {200, "ok"});
        for (int k = 1; k <= 3; ++k) m.match.put(token(2, k), kHome);
        m.match.put("q2player4", {2, 2, 6});
        m.match.replay("q2player4", 1);
        EXPECT_EQ(m.store().getString("winningUser"), "user2");
        m.match.game.runFor(0.5);
        // An empty request list rules out the probe as well, so for a peer's win the credit is not
        // even begun.
        EXPECT_TRUE(m.server.requests().empty());
        EXPECT_EQ(m.store().getString("winner_credit_winnerType"), "none");
    }
    {
        Match match({.gameType = "vsComp", .players = 4, .teams = "none"});
        for (int k = 1; k <= 3; ++k) match.put(token(1, k), kHome);
        match.put("q1player4", {1, 2, 6});
        match.tap("q1player4", 1);
        match.game.runFor(0.5);
        EXPECT_EQ(match.game.store().getString("winningUser"), "user1");
        EXPECT_FALSE(match.game.app().state<game::AppState>().isFirstWinnerCredited);
        EXPECT_EQ(match.game.store().getString("winner_credit_winnerType"), "none");
    }
}

// ---- the credit and the user-record refresh both write the account ----

std::string refreshReply(const std::string& coins, const std::string& deduction4P) {
    // Deductions and coins are sent as JSON strings. The test that reads a deduction back with
    // getInt relies on the game storing it as a number.
    return R"({"res":"success","message":"ok","betAmountDeduction2P":"10","betAmountDeduction3P":"15",)"
           R"("betAmountDeduction4P":")" + deduction4P + R"(","user_info":{"u_id":"77","coins":")" + coins + R"("}})";
}

// Logged when a reply belongs to a request sent before the one whose account is already stored.
// The order of sending decides, not the order of arrival.
const char* kOlderAccount = "the account from an older request is not stored";

// The refresh is sent first and answered last. It carries the 100 coins from before the prize,
// while the credit brings 1900, which is 100 plus 1800, so storing the late refresh would undo the
// prize in the store.
TEST(FirstWinnerCredit, ARefreshSentBeforeTheCreditAndAnsweredAfterItKeepsTheCreditedCoins) {
    CreditMatch m;
    m.server.reply("probe", {200, "ok"});
    m.server.reply("checkGuestLoginNew.php", {200, refreshReply("100", "12"), 1.0});
    m.server.reply("update_coins_new.php",
                   {200, R"({"res":"success","message":"credited","user_info":{"u_id":"77","coins":"1900"}})"});
    m.store().setString("coins", "100");
    m.refresh();
    // The refresh must have reached the server before the win, or the sending order this test
    // depends on would not be certain.
    ASSERT_TRUE(m.runUntil([&] { return m.refreshes() == 1; }));
    m.win();
    ASSERT_TRUE(m.runUntil([&] { return m.store().getString("isWinnerCreditUpdated") == "yes"; }));
    EXPECT_EQ(m.store().getString("coins"), "1900");
    // The coins do not change when the older account is dropped, so the log line is used to tell
    // that the refresh has been handled.
    ASSERT_TRUE(m.runUntil([&] { return m.logged("UpdateUserinfo: res="); }));  // the refresh is answered
    EXPECT_EQ(m.store().getString("coins"), "1900");
    EXPECT_TRUE(m.logged(kOlderAccount));
    // Only the record is older: no later reply carried deductions, so the refresh's are stored.
    EXPECT_EQ(m.store().getInt("betAmountDeduction4P"), 12);
}

// The reverse order: the credit is sent first and answered last. Its 9800 is older than the
// refresh's 5000 and is dropped, but the prize must still be marked, or it would stay owed and be
// open to a retry.
TEST(FirstWinnerCredit, ACreditAnsweredAfterALaterRefreshStillMarksThePrizeCredited) {
    CreditMatch m;
    m.server.reply("probe", {200, "ok"});
    m.server.reply("update_coins_new.php", {200, kSuccess, 1.0});
    m.server.reply("checkGuestLoginNew.php", {200, refreshReply("5000", "10")});
    m.win();
    ASSERT_TRUE(m.runUntil([&] { return m.posts() == 1; }));
    m.refresh();
    ASSERT_TRUE(m.runUntil([&] { return m.store().getString("coins") == "5000"; }));
    // The refresh alone must not settle the prize; only the credit's own reply may.
    EXPECT_EQ(m.store().getString("isWinnerCreditUpdated"), "no");
    ASSERT_TRUE(m.runUntil([&] { return m.store().getString("isWinnerCreditUpdated") == "yes"; }));
    EXPECT_TRUE(m.logged(kOlderAccount));
    EXPECT_EQ(m.store().getString("coins"), "5000");
    EXPECT_FALSE(m.busy());
    // The credit is on disk with the newer record.
    m.match.game.restart();
    EXPECT_EQ(m.store().getString("isWinnerCreditUpdated"), "yes");
    EXPECT_EQ(m.store().getString("coins"), "5000");
}

}  // namespace
