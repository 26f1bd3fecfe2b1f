// A logout between matches: what the logged-out account asked the backend before it stays
// from the device once answered.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/deeplink/deep_links.hpp"
#include "platform/gameservices/game_services.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"
#include "tests/support/reply_gate.hpp"

namespace {

using mainscene_testing::Menus;

constexpr const char* kRefresh = "guest_login_new.php";

// The online entry signs in and starts the account's silent refresh; the player logs out
// once `held` (its probe or its post, answered a second late) has reached the backend
// `count` times since the tap.
struct LoggedOutDuringRefresh : Menus {
    LoggedOutDuringRefresh(const std::string& res, const std::string& held, size_t count) {
        const std::string answer = R"({"res":")" + res + R"(","message":"refreshed","user_info":{"u_id":"77",)" +
                                   R"("u_f_name":"Asha","coins":"999","is_mobile_verified":"1"}})";
        platform::LocalGameServices::of(game.app()).setOutcome(platform::LocalGameServices::Outcome::Success);
        server.reply(kRefresh, {200, answer, held == kRefresh ? 1.0 : 0.0});
        if (held == "probe") server.reply("probe", {200, "ok", 0.5});
        server.clearRequests();
        tap("menu3");
        EXPECT_TRUE(until([&] { game.runFrames(1); return posts(held) == count; })) << held << " was not asked for";
        game.object("settingsPanel").setActive(true);
        EXPECT_TRUE(game.click("LogoutButton"));
        EXPECT_EQ(canvas(), "LoginCanvas");
        settle();
        game.runFor(0.3);
    }
};

TEST(Logout, AnAccountRefreshAnsweredAfterTheLogoutLogsNobodyBackIn) {
    struct Case {
        const char* when;
        std::string held;
        size_t count;  // of `held` before the logout: the entry's probe comes before the refresh's
        size_t posted;
    };
    const Case cases[] = {{"during its post", kRefresh, 1, 1}, {"during its probe", "probe", 2, 0}};
    for (const Case& c : cases)
        for (const char* res : {"success", "failed"}) {
            SCOPED_TRACE(std::string(c.when) + " " + res);
            LoggedOutDuringRefresh m(res, c.held, c.count);
            EXPECT_EQ(m.canvas(), "LoginCanvas");
            EXPECT_EQ(m.store().getString("isLoggedIn"), "false");
            EXPECT_EQ(m.store().getString("coins"), "00450") << "the logged-out account's keys stay as they were";
            EXPECT_EQ(m.posts(kRefresh), c.posted) << "nothing is asked for an account logged out meanwhile";
        }
}

// Account 77 taps a menu entry whose connection check answers only after it has logged out
// and account 88 has logged in: the screen asked for by 77 does not open over 88's menu.
TEST(Logout, AnEntryCheckedForTheAccountLoggedOutOpensNothingForTheNextOne) {
    struct Case {
        const char* entry;
        const char* screen;
        const char* within = "";  // the menu entry of the screen the entry sits on ("" for the menu itself)
        const char* fetch = "";   // what the screen would fetch once open ("" for nothing)
    };
    const Case cases[] = {{"InviteAndEarnButton", "VerifyMobilePanel"},  // 77's number is not verified
                          {"LeaderboardButton", "LeaderboardPanel"},
                          {"AddCoinsButton", "AddCoinsPanel"},
                          {"menu3", "VerifyMobilePanel"},  // signed in, then 88's number is not verified
                          {"OpenMoneyRequestButton", "requestCoinPanel", "AddCoinsButton", "all_money_requests.php"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Menus m;
        m.store().setString("is_mobile_verified", "0");
        if (*c.within) {
            m.tap(c.within);
            m.answered();
            m.game.runFor(0.25);
        }
        testing_support::ReplyGate gate;
        auto probes = std::make_shared<std::atomic<int>>(0);
        m.server.handle("probe", [probes, wait = gate.waiter()](const testing_support::ReceivedRequest&) {
            if (++*probes == 1) wait();
            return testing_support::Reply{200, "ok"};
        });
        m.tap(c.entry);
        ASSERT_TRUE(m.until([&] { return *probes == 1; }));
        m.tap("SettingsButton");
        m.tap("LogoutButton");
        ASSERT_EQ(m.canvas(), "LoginCanvas");
        ASSERT_NO_FATAL_FAILURE(m.logInAsMira());
        m.game.runFor(0.3);
        gate.open();
        m.answered();
        m.game.runFor(0.3);
        EXPECT_FALSE(m.game.object(c.screen).activeSelf()) << "opened by itself over the next account's menu";
        EXPECT_FALSE(m.shown("SharedCheckingConnectionPanel"));
        EXPECT_EQ(m.canvas(), "MainCanvas");
        EXPECT_EQ(m.panels(), "");
        if (*c.fetch) {
            m.answered();
            EXPECT_EQ(m.posts(c.fetch), 0u);
        }
    }
}

// A link received while logged in is forgotten at the logout: the login canvas that shows
// opens no registration by itself, and registration opened by hand has no referrer in it.
TEST(Logout, AnInvitationReceivedWhileLoggedInIsForgotten) {
    Menus m;
    platform::DeepLinks::of(m.game.app()).deliver("https://ludo.example.com/?invitedBy=31");
    m.game.runFrames(1);
    ASSERT_EQ(m.store().getString("isInvitedBySet"), "true");
    m.logOut();
    m.game.runFor(0.3);
    EXPECT_FALSE(m.shown("RegisterAccountPanel"));
    EXPECT_EQ(m.store().getString("isInvitedBySet"), "false");
    EXPECT_EQ(m.store().getString("invitedBy"), "0");
    m.tap("registerButton");
    ASSERT_TRUE(m.shown("RegisterAccountPanel"));
    EXPECT_EQ(m.game.component<engine::InputField>("registerReferrerId").text(), "");
}

}  // namespace

// The phone kills the app just after the logout: the next start shows the login canvas and
// checks no stored login of the account logged out.
TEST(Logout, ALogoutIsOnDiskAtOnce) {
    Menus m;
    m.logOut();
    m.game.runFrames(1);
    const size_t checks = m.posts("checkGuestLoginNew.php");
    auto next = m.killedAndStarted();
    next->load("MainScene");
    const auto shows = [&](const char* canvas) { return next->object(canvas).activeSelf(); };
    ASSERT_TRUE(testing_support::runUntil(*next, [&] { return shows("LoginCanvas") || shows("MainCanvas"); }));
    EXPECT_EQ(next->store().getString("isLoggedIn"), "false");
    EXPECT_TRUE(shows("LoginCanvas"));
    EXPECT_FALSE(shows("MainCanvas"));
    EXPECT_EQ(m.posts("checkGuestLoginNew.php"), checks);
}
