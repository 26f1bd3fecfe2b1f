// A member leaving a seated room before play starts calls the match off on every other
// device: a start that reaches a device after that begins no play and debits nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

constexpr int kStake = 100;

TEST(LeaveBeforeStart, AStartThatComesAfterTheLeaveStartsNothing) {
    Match m(3, 41);
    for (std::size_t i = 0; i < m.size(); ++i) m.store(i).setString("singleOrTeamGameType", "none");
    m.play(0, "PWF", 3, kStake, "createRoom");
    ASSERT_TRUE(m.until([&] { return m.shown(0, "WaitingModalPanelPWF"); }));
    const std::string code = m.store(0).getString("roomCode");
    for (std::size_t i = 1; i < m.size(); ++i) {
        m.load(i, "MainScene");
        ASSERT_TRUE(m.until([&] { return m.shown(i, "MainCanvas"); }));
        m.runFor(0.3);
        ASSERT_TRUE(m.joinByCode(i, code));
        ASSERT_TRUE(m.until([&] { return m.scene(i).name() == "PlayScene"; }));
    }
    ASSERT_TRUE(m.until([&] {
        for (std::size_t i = 0; i < m.size(); ++i)
            if (!m.seated(i) || !m.match(i).isOpenGamePlay) return false;
        return true;
    }, 30));
    // Device 2 goes back to the menus; its leave is on its way to the others when the
    // creator presses play.
    m.leave(2);
    m.runFrames(1);
    ASSERT_NE(m.scene(2).name(), "PlayScene");
    ASSERT_TRUE(m.click(0, "StartGamePWFButton"));
    m.runFor(20);
    m.until([] { return false; }, 1);  // any debit would have been answered
    for (std::size_t d = 0; d < 2; ++d) {
        SCOPED_TRACE("device " + std::to_string(d));
        auto& c = m.match(d);
        EXPECT_EQ(m.disconnected(d), "A Player Left Before The Game Started!");
        EXPECT_FALSE(c.isGamePlayStarted);
        EXPECT_EQ(m.store(d).getInt("autoMoveAttempts"), 0);  // no turn timed out
        EXPECT_EQ(m.store(d).getString("isUpdateTurnCalledFromTurnChange"), "false");
        EXPECT_TRUE(m.ledger.of(m.account(d).u_id).debits.empty());
    }
}

}  // namespace
}  // namespace online_testing
