// The backend answers slowly while devices leave their online match: what was asked of it
// before the leave still reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "game/mainscene/menus/main_scene_controller.hpp"
#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

TEST(SlowBackend, ALeaverRightAfterTheStartStillPaysItsStake) {
    Match m(2, 53);
    m.backend().reply("probe", {200, "ok", 1.0});  // every probe takes a second
    for (std::size_t i = 0; i < 2; ++i) {
        m.store(i).setString("singleOrTeamGameType", "none");
        m.play(i, "OMP", 2, 100);
        m.runFor(0.3);
    }
    ASSERT_TRUE(m.until([&] { return m.match(0).isGamePlayStarted && m.match(1).isGamePlayStarted; }, 30));
    m.leave(0);  // while its debit's probe is under way
    ASSERT_TRUE(m.until([&] { return m.scene(0).name() == "MainScene"; }));
    m.until([&] { return !m.ledger.of(m.account(0).u_id).debits.empty(); }, 5);
    EXPECT_EQ(m.ledger.of(m.account(0).u_id).debits, std::vector<int>{100});
    m.until([&] { return m.store(0).getString("coins") == "400"; }, 2);
    EXPECT_EQ(m.store(0).getString("coins"), "400");  // the debit's answer is stored
    // The main menu, shown before the answer came, shows the debited balance.
    const auto shownCoins = [&] { return m.instance(0).component<engine::Text>("CoinsAmount").text; };
    m.until([&] { return shownCoins() == "400"; }, 2);
    EXPECT_EQ(shownCoins(), "400");
}

TEST(SlowBackend, ADebitAnsweredAfterALogoutLogsNobodyIn) {
    Match m(2, 54);
    m.backend().reply("probe", {200, "ok", 1.0});
    for (std::size_t i = 0; i < 2; ++i) {
        m.store(i).setString("singleOrTeamGameType", "none");
        m.play(i, "OMP", 2, 100);
        m.runFor(0.3);
    }
    ASSERT_TRUE(m.until([&] { return m.match(0).isGamePlayStarted && m.match(1).isGamePlayStarted; }, 30));
    m.leave(0);
    ASSERT_TRUE(m.until([&] { return m.scene(0).name() == "MainScene"; }));
    m.scene(0).findObjectOfType<game::MainSceneController>()->logoutUser();
    m.until([&] { return !m.ledger.of(m.account(0).u_id).debits.empty(); }, 5);
    m.until([] { return false; }, 0.5);  // its answer arrives
    EXPECT_EQ(m.ledger.of(m.account(0).u_id).debits, std::vector<int>{100});
    EXPECT_EQ(m.store(0).getString("isLoggedIn"), "false");
    EXPECT_TRUE(m.shown(0, "LoginCanvas"));
}

}  // namespace
}  // namespace online_testing
