// A logout between matches: what the logged-out account asked the backend before it stays
// from the device once answered.
#include <gtest/gtest.h>

#include <string>

#include "platform/gameservices/game_services.hpp"
#include "tests/game/mainscene/menus_fixture.hpp"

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

}  // namespace
