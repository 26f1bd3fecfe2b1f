// The turn timer in whole online matches, on the real scenes and room service.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

// The opponent passes the turn to this device and leaves at once: the turn display is still
// due when the leave ends the match here, and no countdown runs behind the results.
TEST(TurnTimerOnline, ATurnPassedJustBeforeTheLastOpponentLeftIsNotTimed) {
    Match m(2, 61);
    m.startStrangers(2, 100);
    if (HasFatalFailure()) return;
    std::size_t o = 0;
    while (m.store(o).getString("turnFor") != "user1") ++o;
    const std::size_t d = 1 - o;
    // The opponent plays its turns, its tokens picked in order, until it hands the turn over.
    ASSERT_TRUE(m.until([&] {
        if (m.store(d).getString("turnFor") == "user1") return true;
        auto& c = m.match(o);
        if (c.DiceUser1->interactable) m.click(o, c.DiceUser1->gameObject().name());
        for (int t = 1; t <= 4; ++t)
            if (c.tokenButton(1, t)->interactable) {
                m.click(o, c.tokenButton(1, t)->gameObject().name());
                break;
            }
        return false;
    }, 60));
    m.leave(o);
    ASSERT_TRUE(m.until([&] { return m.match(d).isWinnerModalOpened; }, 10));
    m.runFor(30);
    EXPECT_EQ(m.store(d).getInt("autoMoveAttempts"), 0);
    EXPECT_FALSE(m.shown(d, "OutofTimeAlert"));
    EXPECT_FALSE(m.match(d).isTimerExpired);
    for (int seat = 1; seat <= 4; ++seat) EXPECT_FALSE(m.match(d).autoMoveBar(seat)->activeSelf()) << seat;
}

}  // namespace
}  // namespace online_testing
