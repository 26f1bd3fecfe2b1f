/*
 * Runs the main scene on the test harness, with a stub server whose replies each test sets, and
 * checks what a player would see and what reaches the store and the backend. The start tests
 * follow a stored login through the 0.3 s wait, the connection probe and the login check to a
 * canvas. The prize tests mark a match prize as owed in the key-value store, come back to the
 * menus and count the credit posts. The navigation tests cover the exit popup and scene reloads.
 * Replies must be set before the launch or load that triggers their request, and request counts
 * are read after settling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "game/mainscene/accounts/guest_login_controller.hpp"
#include "game/mainscene/backend/prize_credit.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "game/shared/app_state.hpp"
#include "game/shared/custom_scene_manager.hpp"
#include "tests/game/mainscene/backed_main_scene.hpp"

namespace {

using mainscene_testing::BackedMainScene;
using mainscene_testing::reply;
using testing_support::Reply;

constexpr const char* kCheck = "checkGuestLoginNew.php";
constexpr const char* kCredit = "update_coins_new.php";

// Each row goes through the same launch. The probe is sent only for a stored login of exactly
// "true", and the check is posted only if the probe answers 200. A 404 probe therefore still opens
// the main menu, from the stored "Ravi" and "120", while a 500 from the check itself leaves the
// loading canvas up.
TEST(MainSceneStart, TheStoredLoginDecidesTheCanvasAfterPointThreeSeconds) {
    struct Case {
        std::string what;
        std::string isLoggedIn;
        int probeStatus;
        Reply check;
        std::string canvas, message;
        bool checkPosted;
        std::string name, coins;  // the header afterwards
    };
    // Two of these amounts, "" and "x", are not numbers. The accepted row shows that they do not
    // keep the login from reaching the menu.
    const std::string settings = R"(,"betAmountDeduction2P":"12","betAmountDeduction3P":"","betAmountDeduction4P":"9",
        "SecondWinnerAmount3P":"30","SecondWinnerAmount4P":"x","coins_per_rupee":"10","bank_name":"Bank")";
    const std::vector<Case> cases = {
        {"accepted", "true", 200, {200, reply("success", "ok", settings)}, "MainCanvas", "", true, "Asha", "00450"},
        {"refused", "true", 200, {200, reply("failed", "Account blocked")}, "LoginCanvas", "Account blocked", true, "", ""},
        {"failed", "true", 200, {500, "oops"}, "LoadingCanvas", "Server Down,Please Try After Sometime!", true, "", ""},
        {"no connection", "true", 404, {200, reply("success", "ok")}, "MainCanvas", "NO Internet Connection!!", false,
         "Ravi", "120"},
        {"logged out", "false", 200, {200, reply("success", "ok")}, "LoginCanvas", "", false, "", ""},
        {"not exactly true", "True", 200, {200, reply("success", "ok")}, "LoginCanvas", "", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BackedMainScene m;
        m.storeAccount();
        m.game.store().setString("isLoggedIn", c.isLoggedIn);
        for (const char* key : {"betAmountDeduction3P", "SecondWinnerAmount4P"}) m.game.store().setInt(key, 5);
        m.server.reply("probe", {c.probeStatus, ""});
        m.server.reply(kCheck, c.check);
        m.launch();
        // 0.29 s here and 0.01 s below bracket the 0.3 s wait, so a start that is too early fails
        // on the empty request list.
        m.game.runFor(0.29);
        EXPECT_EQ(m.canvas(), "LoadingCanvas");
        EXPECT_TRUE(m.server.requests().empty()) << "nothing before 0.3 s";

        m.game.runFor(0.01);
        m.settle();
        m.game.runFor(0.3);  // the overlay's closing
        EXPECT_EQ(m.canvas(), c.canvas);
        EXPECT_EQ(m.message(), c.message);
        EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
        // The probe comes before the check, so it is counted for refused, failed and unconnected
        // rows too. "True" with a capital counts as logged out and sends nothing.
        EXPECT_EQ(m.server.requestsTo("probe").size(), c.isLoggedIn == "true" ? 1u : 0u);
        // This has to be an ASSERT, because the lines below index the first request and would read
        // past an empty list if the post were missing.
        ASSERT_EQ(m.posts(kCheck), c.checkPosted ? 1u : 0u);
        if (c.checkPosted) {
            EXPECT_EQ(m.server.requestsTo(kCheck)[0].fieldNames(), std::vector<std::string>{"u_id"});
        }
        if (c.checkPosted) {
            EXPECT_EQ(m.server.requestsTo(kCheck)[0].field("u_id"), "77");
        }
        // The header is compared only where the main menu shows; the other rows leave name and
        // coins blank because no header is expected there. The accepted row's "00450" also shows
        // that the balance is displayed as the text received, leading zeros included.
        if (c.canvas == "MainCanvas") {
            EXPECT_EQ(m.text("username"), c.name);
            EXPECT_EQ(m.text("CoinsAmount"), c.coins);
            EXPECT_EQ(m.picture(), c.name == "Asha" ? "Avatars/7" : "Avatars/3");
        }
        // Only an accepted reply overwrites the stored account. A refused or failed one leaves
        // "Ravi" in place.
        EXPECT_EQ(m.game.store().getString("u_f_name"), c.what == "accepted" ? "Asha" : "Ravi");
        // Even a refusal leaves the login flag as it was, which matters when the scene is loaded
        // again later.
        EXPECT_EQ(m.game.store().getString("isLoggedIn"), c.isLoggedIn);
    }
}

// The start-up's check found no connection and closes its overlay; a menu entry that probes
// behind the same overlay, tapped during that closing, keeps it shown until its own answer.
TEST(MainSceneStart, AnEntryTappedWhileTheChecksOverlayClosesKeepsTheOverlay) {
    BackedMainScene m;
    m.storeAccount();
    m.server.reply("probe", {404, ""});
    m.launch();
    m.game.runFor(0.3);
    // Stops at the first frame that shows the menu, while the check's overlay is still closing.
    // Running on for a fixed time could miss that moment.
    ASSERT_TRUE(m.until([&] { m.game.runFrames(1); return m.canvas() == "MainCanvas"; }));
    // The third value delays the reply, so the entry's probe is still unanswered once the first
    // overlay's closing time has passed.
    m.server.reply("probe", {200, "ok", 0.6});
    ASSERT_TRUE(m.game.click("LeaderboardButton"));
    m.game.runFor(0.3);
    EXPECT_TRUE(m.shown("SharedCheckingConnectionPanel")) << "the entry's probe is still under way";
    EXPECT_FALSE(m.shown("LeaderboardPanel"));
    m.settle();
    m.game.runFor(0.3);
    EXPECT_TRUE(m.shown("LeaderboardPanel"));
    EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
}

// Settings are handled one by one. A value that does not parse as a whole number is logged and
// skipped, and the settings after it are still stored.
TEST(MainSceneStart, ALoginReplysBadSettingKeepsItsValueAndTheLaterOnesAreStored) {
    BackedMainScene m;
    m.storeAccount();
    auto& s = m.game.store();
    for (const char* key : {"betAmountDeduction2P", "betAmountDeduction3P", "betAmountDeduction4P",
                            "SecondWinnerAmount3P", "SecondWinnerAmount4P"})
        s.setInt(key, 5);
    // Seeded so that the empty text in the reply can be seen replacing it, unlike an empty amount,
    // which keeps the old number.
    s.setString("ifsc_code", "old");
    m.server.reply(kCheck, {200, reply("success", "ok", R"(,"betAmountDeduction2P":"12","betAmountDeduction3P":"",
        "betAmountDeduction4P":"9","SecondWinnerAmount3P":"30","SecondWinnerAmount4P":"4.5","coins_per_rupee":"10",
        "account_holder_name":"A N","bank_name":"Bank","account_number":"0012","ifsc_code":"","phonepe_googlepay":"99")")});
    m.launch();
    m.game.runFor(0.3);
    m.settle();
    EXPECT_EQ(m.canvas(), "MainCanvas");
    EXPECT_EQ(s.getInt("betAmountDeduction2P"), 12);
    EXPECT_EQ(s.getInt("betAmountDeduction3P"), 5);
    EXPECT_EQ(s.getInt("betAmountDeduction4P"), 9);
    EXPECT_EQ(s.getInt("SecondWinnerAmount3P"), 30);
    EXPECT_EQ(s.getInt("SecondWinnerAmount4P"), 5);
    EXPECT_TRUE(m.game.log().contains("betAmountDeduction3P is not a number"));
    EXPECT_TRUE(m.game.log().contains("SecondWinnerAmount4P is not a number"));
    EXPECT_EQ(s.getString("coins_per_rupee"), "10");
    EXPECT_EQ(s.getString("account_holder_name"), "A N");
    EXPECT_EQ(s.getString("account_number"), "0012");
    EXPECT_EQ(s.getString("ifsc_code"), "") << "texts are stored as received";
    EXPECT_EQ(s.getString("phonepe_googlepay"), "99");
}

// The assertions follow the launch with no time run in between, so these keys must be written
// before the 0.3 s wait begins. Values left by an earlier match, such as 4 players, must not
// survive into the menus.
TEST(MainSceneStart, EveryStartSetsItsKeysBeforeAnyWait) {
    struct Case {
        const char* soundMuted;  // null: never written
        std::string after;
    };
    // Only the exact text "true" keeps the sound muted. Other spellings, an empty text and a
    // missing key all end as "false", so the key holds one of two values after a start.
    const Case cases[] = {{"true", "true"}, {"false", "false"}, {"TRUE", "false"}, {"", "false"}, {nullptr, "false"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soundMuted ? c.soundMuted : "absent");
        BackedMainScene m;
        auto& s = m.game.store();
        if (c.soundMuted) s.setString("soundMuted", c.soundMuted);
        else s.deleteKey("soundMuted");
        s.setInt("numOfPlayers", 4);
        s.setString("isOrlaxoConnected", "true");
        s.setString("isInvitedBySet", "true");
        m.launch();
        EXPECT_TRUE(m.game.application().keepScreenOn());
        EXPECT_EQ(s.getString("soundMuted"), c.after);
        EXPECT_EQ(s.getInt("numOfPlayers"), 0);
        EXPECT_EQ(s.getString("isOrlaxoConnected"), "false");
        EXPECT_EQ(s.getString("isInvitedBySet"), "false");
        EXPECT_EQ(s.getString("login_path"), "login.php") << "the configuration is written";
        EXPECT_EQ(m.game.component<game::MainSceneController>("MainSceneController").invitedBy, "0");
        EXPECT_EQ(m.canvas(), "LoadingCanvas");
    }
}

// ---- owed prizes ----

const std::string kCredited = R"({"res":"success","message":"ok","user_info":{"u_id":"77","u_f_name":"Ravi","coins":"1920"}})";

// Back from a match with account "77" logged in and the owed record "5" of 1800 coins.
struct Returning : BackedMainScene {
    // Only prepares the store and does not launch, so a test can set the server's replies first.
    // The defaults describe a prize that is still owed.
    explicit Returning(const std::string& updated = "no", const std::string& gameType = "OMP",
                       const std::string& winningUser = "user1", const std::string& winnerType = "winner1") {
        storeAccount();
        auto& s = game.store();
        // The last match's own type stays "OMP" in each row, while the type recorded with the
        // prize varies. A row with "vsComp" therefore tests the recorded type, not this key.
        s.setString("gameType", "OMP");
        s.setInt("numOfPlayers", 4);
        s.setString("isWinnerCreditUpdated", updated);
        s.setString("winner_credit_game_type", gameType);
        s.setString("winningUser", winningUser);
        s.setString("winner_credit_winnerType", winnerType);
        s.setString("winner_credit_coins_amount", "1800");
        s.setString("winner_credit_record", "5");
        s.setString("winner_credit_u_id", "77");
        // Makes the next launch count as a return from a match, which shows the menu straight away
        // instead of going through the stored-login check.
        game.app().state<game::AppState>().sceneParameters = {{"fromWhere", "quitGame"}};
    }
};

TEST(OwedPrize, TheReturnShowsTheMenuAtOnceAndCreditsOnlyWhatTheStoreOwes) {
    struct Case {
        std::string updated, gameType, winningUser, winnerType;
        bool posted;
    };
    // With the flag at "no", a post needs an online type (OMP or PWF) and a winnerType other than
    // "none"; winningUser does not matter, as the PWF row shows. With "yes" nothing is posted. For
    // another flag value the rows turn on winningUser: "" with "user1" posts, "maybe" with "none"
    // does not.
    const Case cases[] = {
        {"yes", "OMP", "user1", "winner1", false},   {"no", "OMP", "user1", "winner1", true},
        {"no", "PWF", "none", "winner2", true},      {"no", "vsComp", "user1", "winner1", false},
        {"no", "none", "none", "none", false},       {"yes", "none", "user1", "winner1", false},
        {"yes", "vsUser", "none", "winner1", false}, {"", "vsComp", "user1", "winner1", true},
        {"maybe", "OMP", "none", "winner1", false},  {"no", "OMP", "user1", "none", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.updated + "/" + c.gameType + "/" + c.winningUser + "/" + c.winnerType);
        Returning m(c.updated, c.gameType, c.winningUser, c.winnerType);
        m.server.reply(kCredit, {200, kCredited});
        m.launch();
        // Checked before anything settles: the menu and the stored balance of 120 must not wait
        // for the credit's answer.
        EXPECT_EQ(m.canvas(), "MainCanvas");
        EXPECT_EQ(m.text("CoinsAmount"), "120");
        EXPECT_EQ(m.text("username"), "Ravi");
        m.settle();
        m.game.runFor(0.5);
        EXPECT_EQ(m.posts(kCheck), 0u) << "no stored-login check on the return";
        ASSERT_EQ(m.posts(kCredit), c.posted ? 1u : 0u);
        if (!c.posted) continue;
        const auto form = m.server.requestsTo(kCredit)[0];
        EXPECT_EQ(form.field("coins_amount"), "1800");
        EXPECT_EQ(form.field("tx_type"), "credit");
        EXPECT_EQ(form.field("winnerType"), c.winnerType);
        EXPECT_EQ(form.field("coinType"), "coin");
        EXPECT_EQ(form.field("u_id"), "77");
        EXPECT_EQ(m.game.store().getString("isWinnerCreditUpdated"), "yes");
        // The stored 120 plus the prize of 1800 gives the 1920 in the server's reply, and the
        // header takes it up without another scene load.
        EXPECT_EQ(m.text("CoinsAmount"), "1920");
    }
}

// The flag may turn to "yes" only after a successful reply. Until then the amount and the balance
// stay untouched, so a later return can post the same prize again.
TEST(OwedPrize, ARefusedOrFailedCreditLeavesThePrizeOwedAndASuccessIsNeverPostedAgain) {
    struct Case {
        std::string what;
        int probe;
        Reply answer;
    };
    const std::vector<Case> cases = {
        {"no connection", 404, {200, kCredited}},
        {"refused", 200, {200, R"({"res":"failed","message":"no"})"}},
        {"failed", 200, {500, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Returning m;
        m.server.reply("probe", {c.probe, ""});
        m.server.reply(kCredit, c.answer);
        m.launch();
        m.settle();
        // A failed probe stops the credit before its post, so only the two rows with a working
        // connection reach the server.
        EXPECT_EQ(m.posts(kCredit), c.probe == 200 ? 1u : 0u);
        EXPECT_EQ(m.game.store().getString("isWinnerCreditUpdated"), "no");
        EXPECT_EQ(m.game.store().getString("winner_credit_coins_amount"), "1800");
        EXPECT_EQ(m.game.store().getString("coins"), "120");
        EXPECT_EQ(m.text("CoinsAmount"), "120");
        EXPECT_EQ(m.message(), "") << "the retry is silent";

        // The next return tries again; after its success nothing more is posted.
        m.server.reply("probe", {200, ""});
        m.server.reply(kCredit, {200, kCredited});
        // Drops the first attempt's post, so the count below covers the two returns alone.
        m.server.clearRequests();
        // The first return posts and sets the flag to "yes"; the second finds it set and must post
        // nothing, which leaves one post in total.
        for (int ret = 0; ret < 2; ++ret) {
            game::CustomSceneManager::Load(m.game.app(), "MainScene", "fromWhere", "quitGame");
            m.game.runFrames(2);
            m.settle();
        }
        EXPECT_EQ(m.posts(kCredit), 1u);
        EXPECT_EQ(m.game.store().getString("isWinnerCreditUpdated"), "yes");
        EXPECT_EQ(m.text("CoinsAmount"), "1920");
    }
}

// While the reply is pending the store still says "no", so the second return sees a prize that
// looks owed. It must recognise the post already under way, or the player would be credited twice.
TEST(OwedPrize, APostUnderWayIsNotRepeatedByASecondReturnAndItsSuccessShows) {
    Returning m;
    m.server.reply(kCredit, {200, kCredited, 0.6});
    m.launch();
    // Waits until the server has received the post, so the reload below happens during the request
    // and not before it.
    ASSERT_TRUE(m.until([&] { return m.posts(kCredit) == 1; }));
    // The exit popup's QuitGame reloads the scene while the reply is delayed.
    m.game.object("logoutPanel").setActive(true);
    ASSERT_TRUE(m.game.click("QuitGameButton"));
    m.game.runFrames(2);
    EXPECT_EQ(m.canvas(), "MainCanvas");
    // The new scene starts from the stored balance, because the reply has not been handled yet.
    EXPECT_EQ(m.text("CoinsAmount"), "120");
    m.settle();
    m.game.runFor(0.5);
    m.settle();
    EXPECT_EQ(m.posts(kCredit), 1u);
    EXPECT_EQ(m.game.store().getString("isWinnerCreditUpdated"), "yes");
    EXPECT_EQ(m.text("CoinsAmount"), "1920") << "the settled credit shows in the new scene's header";
}

// Stands in for the play scene: credits its match's prize, then leaves for the menus at once.
class LeavingMatch : public engine::Behaviour {
public:
    // Belongs to this component, so it ends when the match scene is replaced. The credit must
    // still be settled in the store after that.
    game::PrizeCredit::Lifetime lifetime;
    void start() override {
        // Marks the prize as owed before the credit starts, so a return during the request finds
        // "no" and has to avoid a second post.
        store().setString("isWinnerCreditUpdated", "no");
        game::PrizeCredit::of(app()).credit("winner1", 900, lifetime.token(), {}, {});
    }
    void leave() { game::CustomSceneManager::Load(app(), "MainScene", "fromWhere", "quitGame"); }
};

// Here the match scene starts the post and the menu scene sees its result. The return must neither
// lose the request nor send its own.
TEST(OwedPrize, ACreditLeftInFlightByTheMatchReachesTheServerOnceAcrossTheReturn) {
    BackedMainScene m;
    m.storeAccount();
    m.game.store().setString("gameType", "PWF");
    m.game.store().setInt("numOfPlayers", 2);
    m.game.addScene("Match", [](engine::Scene& s) { s.create("match").add<LeavingMatch>(); });
    m.server.reply(kCredit, {200, kCredited, 0.6});
    m.game.load("Match");
    m.game.runFrames(1);
    // Leaving earlier could catch the credit while it is still in its probe, which is a different
    // case.
    ASSERT_TRUE(m.until([&] { return m.posts(kCredit) == 1; }));
    m.game.component<LeavingMatch>("match").leave();
    m.game.runFrames(2);
    EXPECT_EQ(m.canvas(), "MainCanvas");
    m.settle();
    m.game.runFor(0.5);
    m.settle();
    EXPECT_EQ(m.posts(kCredit), 1u);
    EXPECT_EQ(m.server.requestsTo(kCredit)[0].field("coins_amount"), "900");
    EXPECT_EQ(m.game.store().getString("isWinnerCreditUpdated"), "yes");
    // The header shows the balance the server reports, not a local sum: 120 plus 900 would be
    // 1020, but the stubbed reply says 1920.
    EXPECT_EQ(m.text("CoinsAmount"), "1920");
}

// ---- navigator pieces ----

TEST(MainSceneNavigation, TheBackKeyOnReleaseTogglesTheExitPopup) {
    BackedMainScene m;
    m.launch();
    m.game.pressBack();
    m.game.runFrames(1);
    EXPECT_FALSE(m.shown("logoutPanel")) << "not on the press";
    m.game.releaseBack();
    m.game.runFrames(1);
    EXPECT_TRUE(m.shown("logoutPanel"));
    m.game.tapBack();
    EXPECT_FALSE(m.shown("logoutPanel"));
}

TEST(MainSceneNavigation, QuitGameReturnsToTheMenuAfterAMatchAndToTheLoginAfterALogout) {
    BackedMainScene m;
    m.storeAccount();
    // Leaves no winner to credit, so the request list can stay empty through the whole test.
    m.game.store().setString("winningUser", "none");
    game::CustomSceneManager::Load(m.game.app(), "MainScene", "fromWhere", "quitGame");
    m.game.runFrames(2);
    EXPECT_EQ(m.canvas(), "MainCanvas");

    // An ASSERT inside this lambda leaves only the lambda, so after a failed click the test goes
    // on to the checks that follow the call.
    const auto quitGame = [&] {
        m.game.object("logoutPanel").setActive(true);
        ASSERT_TRUE(m.game.click("QuitGameButton"));
        m.game.runFrames(2);
    };
    quitGame();
    EXPECT_EQ(m.canvas(), "MainCanvas") << "after a match";

    m.game.object("settingsPanel").setActive(true);
    // Logging out changes the login flag and clears the inviter but keeps the account's keys, so
    // the reload below has to go by the flag and not by a stored u_id.
    ASSERT_TRUE(m.game.click("LogoutButton"));
    EXPECT_EQ(m.canvas(), "LoginCanvas");
    EXPECT_EQ(m.game.store().getString("isLoggedIn"), "false");
    EXPECT_EQ(m.game.store().getString("invitedBy"), "0");
    EXPECT_EQ(m.game.store().getString("u_id"), "77") << "the account keys stay";
    quitGame();
    // The same button and scene parameter led straight to the menu before. With the flag at
    // "false" the reload goes through the loading canvas and its 0.3 s wait, as a launch does.
    EXPECT_EQ(m.canvas(), "LoadingCanvas");
    m.game.runFor(0.3);
    m.settle();
    EXPECT_EQ(m.canvas(), "LoginCanvas") << "not the old account's menu";
    EXPECT_TRUE(m.server.requests().empty()) << "neither logout nor the reload asks the backend";
}

}  // namespace

// A refusal shows the login canvas while "isLoggedIn" still reads "true": a reload of the
// scene then checks the stored login again, as a launch does, and credits nothing before.
TEST(MainSceneNavigation, QuitGameAfterARefusedAccountShowsNoMenuOfIt) {
    // Both runs are the same up to the reload; only the answer to the renewed check differs, and
    // with it whether the owed prize may be posted.
    for (const bool acceptedOnReload : {false, true}) {
        SCOPED_TRACE(acceptedOnReload ? "accepted on the reload" : "refused again");
        BackedMainScene m;
        m.storeAccount();
        // The first return must credit nothing, so that a later post can only come from the owed
        // list filled in below.
        m.game.store().setString("winningUser", "none");
        m.server.reply(kCredit, {200, kCredited});
        game::CustomSceneManager::Load(m.game.app(), "MainScene", "fromWhere", "quitGame");
        m.game.runFrames(2);
        m.settle();
        ASSERT_EQ(m.canvas(), "MainCanvas");

        // The online entries' silent refresh is refused.
        m.server.reply("guest_login_new.php", {200, reply("failed", "Account blocked")});
        m.game.component<game::GuestLoginController>("GuestLoginController").doGuestLoginWithoutPopup();
        m.settle();
        ASSERT_EQ(m.canvas(), "LoginCanvas");
        ASSERT_EQ(m.game.store().getString("isLoggedIn"), "true");
        // A prize of that account waits on the owed list.
        m.game.store().setString("owed_prizes", R"([{"record":"4","u_id":"77","winnerType":"winner1",)"
                                                R"("amount":"700","gameType":"OMP","numOfPlayers":"2"}])");

        m.server.reply(kCheck, {200, acceptedOnReload ? reply("success", "ok") : reply("failed", "Account blocked")});
        m.game.object("logoutPanel").setActive(true);
        ASSERT_TRUE(m.game.click("QuitGameButton"));
        m.game.runFrames(2);
        EXPECT_EQ(m.canvas(), "LoadingCanvas") << "not the refused account's menu";
        // The prize belongs to the stored account, but it must wait until the check has accepted
        // that account again.
        EXPECT_EQ(m.posts(kCredit), 0u);
        m.game.runFor(0.3);
        m.settle();
        EXPECT_EQ(m.posts(kCheck), 1u);
        EXPECT_EQ(m.canvas(), acceptedOnReload ? "MainCanvas" : "LoginCanvas");
        // Acceptance releases the one waiting entry of 700 coins; a second refusal leaves it
        // unposted.
        EXPECT_EQ(m.posts(kCredit), acceptedOnReload ? 1u : 0u);
    }
}
