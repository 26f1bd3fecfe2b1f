#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/mainscene/backend/prize_credit.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "tests/game/mainscene/backed_main_scene.hpp"
#include "tests/support/reply_gate.hpp"

namespace {

using mainscene_testing::BackedMainScene;

// A prize of 500 coins owed to "77" since an earlier match, as the owed list stores it.
const std::string kOwedEntry = R"({"record":"1","u_id":"77","winnerType":"winner1","amount":"500","gameType":"OMP","numOfPlayers":"2"})";
constexpr const char* kCredited = R"({"res":"success","message":"credited","user_info":{"u_id":"77","coins":"2500","u_f_name":"Ravi"}})";

// The logged-in account "77" between matches, on the loopback backend.
struct OwedPrizes : BackedMainScene {
    OwedPrizes() {
        storeAccount();
        server.reply("update_coins_new.php", {200, kCredited});
    }
    game::PrizeCredit& credit() { return game::PrizeCredit::of(game.app()); }
    // A new run of the app on the same store, with this backend's addresses.
    void restart() {
        game.restart();
        auto& settings = game::BuildSettings::of(game.app());
        settings.set("API_PATH", server.root() + "api/");
        settings.set("probeUrl", server.root() + "probe");
        settings.set("probeUrlSite", server.root() + "site/");
    }
    // As a won online match whose credit did not go through leaves the store.
    void owe(const std::string& record, const std::string& uId, const std::string& amount = "1800") {
        auto& s = game.store();
        s.setString("isWinnerCreditUpdated", "no");
        s.setString("winner_credit_coins_amount", amount);
        s.setString("winner_credit_game_type", "OMP");
        s.setString("winner_credit_numofplayers", "4");
        s.setString("winner_credit_winnerType", "winner2");
        s.setString("winner_credit_record", record);
        s.setString("winner_credit_u_id", uId);
    }
    // The next match starts (offline, nothing of its own owed): the per-match reset runs.
    void nextMatch() {
        auto& s = game.store();
        s.setString("gameType", "vsComp");
        s.setInt("numOfPlayers", 2);
        s.setString("playingUserColor", "red");
        s.setString("singleOrTeamGameType", "none");
        game.load("PlayScene");
        game.runFrames(2);
    }
    // Back to the menus from a match.
    void returnToMenus() {
        game::CustomSceneManager::Load(game.app(), "MainScene", "fromWhere", "quitGame");
        game.runFrames(2);
        settle();
    }
    std::vector<testing_support::ReceivedRequest> credits() { return server.requestsTo("update_coins_new.php"); }
};

TEST(OwedPrizeList, APrizeOwedAtTheNextResetIsCreditedOnceWithItsOwnMatch) {
    OwedPrizes m;
    m.owe("5", "77");
    m.nextMatch();
    auto& s = m.game.store();
    EXPECT_EQ(s.getString("winner_credit_coins_amount"), "0");  // the reset ran
    const auto owed = m.credit().owedList();
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed[0].record, "5");
    EXPECT_EQ(owed[0].uId, "77");
    EXPECT_EQ(owed[0].amount, "1800");
    EXPECT_EQ(owed[0].gameType, "OMP");
    EXPECT_EQ(owed[0].numOfPlayers, "4");
    EXPECT_EQ(owed[0].winnerType, "winner2");

    // The store file has it at once.
    m.restart();
    ASSERT_EQ(m.credit().owedList().size(), 1u);
    game::CustomSceneManager::Load(m.game.app(), "MainScene", "fromWhere", "quitGame");
    m.game.runFrames(2);
    m.settle();
    const auto posts = m.credits();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].field("coins_amount"), "1800");
    EXPECT_EQ(posts[0].field("tx_type"), "credit");
    EXPECT_EQ(posts[0].field("winnerType"), "winner2");
    EXPECT_EQ(posts[0].field("game_type"), "OMP");  // not the offline match played since
    EXPECT_EQ(posts[0].field("numofplayers"), "4");
    EXPECT_EQ(posts[0].field("u_id"), "77");
    EXPECT_TRUE(m.credit().owedList().empty());
    EXPECT_EQ(m.game.store().getString("coins"), "2500");
    EXPECT_EQ(m.text("CoinsAmount"), "2500");

    m.nextMatch();
    m.returnToMenus();
    EXPECT_EQ(m.credits().size(), 1u);
}

TEST(OwedPrizeList, AnEntryStaysUntilASuccessAndIsPostedAtEveryStart) {
    OwedPrizes m;
    m.owe("5", "77");
    m.nextMatch();
    for (const testing_support::Reply& failing :
         {testing_support::Reply{500, "down"}, testing_support::Reply{200, R"({"res":"failed","message":"later"})"}}) {
        m.server.reply("update_coins_new.php", failing);
        m.returnToMenus();
        EXPECT_EQ(m.credit().owedList().size(), 1u);
    }
    EXPECT_EQ(m.credits().size(), 2u);
    // A fresh launch posts it once the stored login is confirmed.
    m.server.reply("update_coins_new.php", {200, kCredited});
    m.server.reply("checkGuestLoginNew.php", {200, mainscene_testing::reply("success", "ok")});
    m.restart();
    m.launch();
    m.game.runFor(0.4);
    m.settle();
    EXPECT_EQ(m.credits().size(), 3u);
    EXPECT_TRUE(m.credit().owedList().empty());
}

TEST(OwedPrizeList, OnlyTheAccountThatWonItIsCredited) {
    OwedPrizes m;
    m.owe("5", "77");
    m.nextMatch();
    m.owe("6", "88", "400");  // won by another account on this device
    m.nextMatch();
    ASSERT_EQ(m.credit().owedList().size(), 2u);
    m.game.store().setString("u_id", "88");
    m.returnToMenus();
    ASSERT_EQ(m.credits().size(), 1u);
    EXPECT_EQ(m.credits()[0].field("coins_amount"), "400");
    ASSERT_EQ(m.credit().owedList().size(), 1u);
    EXPECT_EQ(m.credit().owedList()[0].uId, "77");
    m.game.store().setString("isLoggedIn", "false");
    m.game.store().setString("u_id", "77");
    m.returnToMenus();
    EXPECT_EQ(m.credits().size(), 1u);  // logged out: nothing posted
    m.game.store().setString("isLoggedIn", "true");
    m.returnToMenus();
    ASSERT_EQ(m.credits().size(), 2u);
    EXPECT_EQ(m.credits()[1].field("coins_amount"), "1800");
    EXPECT_TRUE(m.credit().owedList().empty());
}

// Another account logs in while the probe before an owed prize's post runs: nothing is posted
// under its login, and the prize stays owed to the account that won it.
TEST(OwedPrizeList, AnotherLoginDuringTheProbePostsNothing) {
    OwedPrizes m;
    m.owe("5", "77");
    m.nextMatch();
    testing_support::ReplyGate gate;
    auto probes = std::make_shared<std::atomic<int>>(0);
    m.server.handle("probe", [probes, wait = gate.waiter()](const testing_support::ReceivedRequest&) {
        if (++*probes == 1) wait();
        return testing_support::Reply{200, "ok"};
    });
    game::CustomSceneManager::Load(m.game.app(), "MainScene", "fromWhere", "quitGame");
    ASSERT_TRUE(m.until([&] { m.game.runFrames(1); return *probes == 1; }));
    m.game.store().setString("u_id", "88");  // as 88's login leaves the store
    gate.open();
    m.settle();
    EXPECT_TRUE(m.credits().empty());
    ASSERT_EQ(m.credit().owedList().size(), 1u);
    EXPECT_EQ(m.credit().owedList()[0].uId, "77");
    EXPECT_EQ(m.game.store().getString("u_id"), "88");
}

TEST(OwedPrizeList, NothingOwedLeavesTheListAlone) {
    struct Case {
        const char* what;
        const char* credited;
        const char* gameType;
        const char* winnerType;
        const char* amount;
    };
    const Case cases[] = {
        {"credited", "yes", "OMP", "winner1", "900"}, {"offline", "no", "vsComp", "winner1", "900"},
        {"no winner", "no", "PWF", "none", "900"},     {"no amount", "no", "PWF", "winner1", "0"},
        {"not a number", "no", "PWF", "winner1", "9x"},
    };
    for (const auto& k : cases) {
        OwedPrizes m;
        auto& s = m.game.store();
        m.owe("5", "77", k.amount);
        s.setString("isWinnerCreditUpdated", k.credited);
        s.setString("winner_credit_game_type", k.gameType);
        s.setString("winner_credit_winnerType", k.winnerType);
        m.nextMatch();
        EXPECT_TRUE(m.credit().owedList().empty()) << k.what;
    }
}

TEST(OwedPrizeList, APostInFlightAtTheResetFollowsItsEntry) {
    // The match's own credit is under way (in its probe, or posted) when the next match starts.
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted" : "probing");
        for (const bool succeeds : {true, false}) {
            OwedPrizes m;
            auto& s = m.game.store();
            s.setString("gameType", "PWF");
            s.setInt("numOfPlayers", 3);
            if (posted) {
                m.server.reply("update_coins_new.php", {200, succeeds ? kCredited : R"({"res":"failed"})", 0.3});
            } else {
                m.server.reply("probe", {200, "ok", 0.3});
                if (!succeeds) m.server.reply("update_coins_new.php", {500, "down"});
            }
            auto owner = std::make_shared<int>(0);
            m.credit().credit("winner1", 1200, owner, {}, {});
            if (posted) {
                ASSERT_TRUE(m.until([&] { return m.credits().size() == 1; }));
            }
            m.nextMatch();
            ASSERT_EQ(m.credit().owedList().size(), 1u);
            // Back in the menus while it is under way: the list's credit leaves it to that post.
            m.returnToMenus();
            auto posts = m.credits();
            ASSERT_EQ(posts.size(), 1u) << succeeds;
            EXPECT_EQ(posts[0].field("coins_amount"), "1200");
            EXPECT_EQ(posts[0].field("game_type"), "PWF");
            EXPECT_EQ(posts[0].field("numofplayers"), "3");
            EXPECT_EQ(m.credit().owedList().empty(), succeeds);
            EXPECT_EQ(s.getString("isWinnerCreditUpdated"), "no");  // the new match's own keys
            m.server.reply("probe", {200, "ok"});
            m.server.reply("update_coins_new.php", {200, kCredited});
            m.returnToMenus();
            EXPECT_EQ(m.credits().size(), succeeds ? 1u : 2u);
            EXPECT_TRUE(m.credit().owedList().empty());
        }
    }
}

// A store whose count of records is lost or of another type (here a text) while the owed
// list is kept: the next prize still gets an id of its own, so both are owed and credited.
TEST(OwedPrizeList, ANewPrizeNeverTakesTheIdOfAnEntryStillOwed) {
    OwedPrizes m;
    auto& s = m.game.store();
    m.nextMatch();
    s.setString("owed_prizes", "[" + kOwedEntry + "]");
    s.setString("winner_credit_records_written", "1");
    s.setString("gameType", "PWF");
    s.setInt("numOfPlayers", 3);
    m.server.reply("update_coins_new.php", {500, "down"});
    auto owner = std::make_shared<int>(0);
    m.credit().credit("winner1", 1200, owner, {}, {});
    m.settle();
    EXPECT_NE(s.getString("winner_credit_record"), "1");
    m.nextMatch();
    const auto owed = m.credit().owedList();
    ASSERT_EQ(owed.size(), 2u);
    EXPECT_EQ(owed[1].amount, "1200");

    m.server.reply("update_coins_new.php", {200, kCredited});
    m.returnToMenus();
    const auto posts = m.credits();
    ASSERT_EQ(posts.size(), 3u);  // the failed one, then each entry once, in either order
    std::vector<std::string> credited = {posts[1].field("coins_amount"), posts[2].field("coins_amount")};
    std::sort(credited.begin(), credited.end());
    EXPECT_EQ(credited, (std::vector<std::string>{"1200", "500"}));
    EXPECT_TRUE(m.credit().owedList().empty());
}

// Owed lists a damaged store left nested far too deep to be lists of records, or holding JSON
// that is no list: the menus still start, and a prize owed next is kept and credited.
TEST(OwedPrizeList, ListsNestedTooDeepOrNoListsAreReadAsEmpty) {
    const std::string damaged[] = {
        std::string(100000, '[') + std::string(100000, ']'),
        R"({"record":"1","u_id":"77","winnerType":"winner1","amount":"500","gameType":"OMP","numOfPlayers":"2"})",
        R"("a text")",
        "7",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text.substr(0, 40));
        OwedPrizes m;
        auto& s = m.game.store();
        m.nextMatch();
        s.setString("owed_prizes", text);
        s.setString("purchase_credits_owed", text);
        m.returnToMenus();
        EXPECT_TRUE(m.credits().empty());
        EXPECT_TRUE(m.shown("MainCanvas"));

        m.owe("5", "77");
        m.nextMatch();
        ASSERT_EQ(m.credit().owedList().size(), 1u);
        m.returnToMenus();
        ASSERT_EQ(m.credits().size(), 1u);
        EXPECT_EQ(m.credits()[0].field("coins_amount"), "1800");
        EXPECT_TRUE(m.credit().owedList().empty());
    }
}

// A damaged list whose valid entry sits beside one nested far too deep: whatever the list is
// read as, its entry is never credited more than once.
TEST(OwedPrizeList, AnEntryBesideOneNestedTooDeepIsNeverCreditedTwice) {
    OwedPrizes m;
    auto& s = m.game.store();
    m.nextMatch();
    s.setString("owed_prizes", "[" + kOwedEntry + "," + std::string(300, '[') + std::string(300, ']') + "]");
    for (int start = 0; start < 3; ++start) m.returnToMenus();
    EXPECT_LE(m.credits().size(), 1u);
}

// The scene loaded again while an entry's post is under way shows the credited balance.
TEST(OwedPrizeList, ACreditUnderWayAcrossAReloadShowsInTheNewScene) {
    OwedPrizes m;
    m.owe("5", "77");
    m.nextMatch();
    m.server.reply("update_coins_new.php", {200, kCredited, 0.3});
    game::CustomSceneManager::Load(m.game.app(), "MainScene", "fromWhere", "quitGame");
    m.game.runFrames(2);
    ASSERT_TRUE(m.until([&] { return m.credits().size() == 1; }));
    EXPECT_EQ(m.text("CoinsAmount"), "120");
    game::CustomSceneManager::Load(m.game.app(), "MainScene", "fromWhere", "quitGame");
    m.game.runFrames(2);
    m.settle();
    EXPECT_EQ(m.credits().size(), 1u);
    EXPECT_TRUE(m.credit().owedList().empty());
    EXPECT_EQ(m.game.store().getString("coins"), "2500");
    EXPECT_EQ(m.text("CoinsAmount"), "2500");
}

TEST(OwedPrizeList, EntriesOfAMangledListAreNeverPostedWronglyOrDropped) {
    OwedPrizes m;
    auto& s = m.game.store();
    // The stored list as a damaged file may leave it: an entry without its record, one whose
    // amount is no number, one of no coins, one whose credit would take coins, one that is no
    // object; and one good entry.
    const std::string mangled =
        R"([{"u_id":"77","winnerType":"winner1","amount":"500","gameType":"OMP","numOfPlayers":"2"},)"
        R"({"record":"8","u_id":"77","winnerType":"winner1","amount":"5x","gameType":"OMP","numOfPlayers":"2"},)"
        R"({"record":"10","u_id":"77","winnerType":"winner1","amount":"0","gameType":"OMP","numOfPlayers":"2"},)"
        R"({"record":"11","u_id":"77","winnerType":"winner1","amount":"-500","gameType":"OMP","numOfPlayers":"2"},)"
        R"(7,)"
        R"({"record":"9","u_id":"77","winnerType":"winner2","amount":"300","gameType":"PWF","numOfPlayers":"3"}])";
    m.nextMatch();  // a match without a prize of its own
    s.setString("owed_prizes", mangled);
    m.returnToMenus();
    const auto posts = m.credits();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].field("coins_amount"), "300");
    EXPECT_EQ(posts[0].field("winnerType"), "winner2");
    // The entries it could not post stay on the list; the credited one is gone.
    const auto owed = m.credit().owedList();
    ASSERT_EQ(owed.size(), 4u);
    EXPECT_EQ(owed[0].amount, "500");
    EXPECT_EQ(owed[1].record, "8");
    EXPECT_EQ(owed[2].record, "10");
    EXPECT_EQ(owed[3].record, "11");
    EXPECT_EQ(s.getString("isWinnerCreditUpdated"), "no");  // the last match's own keys are left alone
}

}  // namespace

namespace {

// Crediting one entry rewrites the list: the entries it could not read keep what they hold.
TEST(OwedPrizeList, ACreditLeavesTheEntriesItCouldNotReadAsTheyWere) {
    OwedPrizes m;
    auto& s = m.game.store();
    const std::string unread = R"({"record":"8","u_id":"77","winnerType":"winner1","amount":500,"gameType":"OMP",)"
                               R"("numOfPlayers":"2","note":"kept"})";
    m.nextMatch();
    s.setString("owed_prizes", "[" + unread +
                                   R"(,{"record":"9","u_id":"77","winnerType":"winner2","amount":"300",)"
                                   R"("gameType":"PWF","numOfPlayers":"3"}])");
    m.returnToMenus();
    ASSERT_EQ(m.credits().size(), 1u);
    EXPECT_EQ(m.credits()[0].field("coins_amount"), "300");
    const auto list = nlohmann::json::parse(s.getString("owed_prizes"));
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], nlohmann::json::parse(unread));
}

}  // namespace
