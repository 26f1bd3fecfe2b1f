// A logout between matches: what the logged-out account asked the backend before it stays
// from the device once answered.
#include <gtest/gtest.h>

#include <string>

#include "platform/gameservices/game_services.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"

namespace {

using mainscene_testing::Menus;

constexpr const char* kRefresh = "guest_login_new.php";

// The online entry signs in and starts the account's silent refresh, answered `delay`
// seconds late; the player logs out while it is under way.
struct LoggedOutDuringRefresh : Menus {
    explicit LoggedOutDuringRefresh(const std::string& res) {
        const std::string answer = R"({"res":")" + res + R"(","message":"refreshed","user_info":{"u_id":"77",)" +
                                   R"("u_f_name":"Asha","coins":"999","is_mobile_verified":"1"}})";
        platform::LocalGameServices::of(game.app()).setOutcome(platform::LocalGameServices::Outcome::Success);
        server.reply(kRefresh, {200, answer, 1.0});
        tap("menu3");
        EXPECT_TRUE(until([&] { game.runFrames(1); return posts(kRefresh) == 1; })) << "no refresh was asked for";
        game.object("settingsPanel").setActive(true);
        EXPECT_TRUE(game.click("LogoutButton"));
        EXPECT_EQ(canvas(), "LoginCanvas");
        settle();
        game.runFor(0.3);
    }
};

TEST(Logout, AnAccountRefreshAnsweredAfterTheLogoutLogsNobodyBackIn) {
    for (const char* res : {"success", "failed"}) {
        SCOPED_TRACE(res);
        LoggedOutDuringRefresh m(res);
        EXPECT_EQ(m.canvas(), "LoginCanvas");
        EXPECT_EQ(m.store().getString("isLoggedIn"), "false");
        EXPECT_EQ(m.store().getString("coins"), "00450") << "the logged-out account's keys stay as they were";
    }
}

}  // namespace
