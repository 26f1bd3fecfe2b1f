// A device's room connection is lost at each stage of a strangers' match: it shows the
// disconnected popup, whose button leads back to the menus, and pays only for a match it
// started; the other device ends its match or calls it off, and each prize is paid once.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

constexpr const char* kLost = "You got disconnected from Server due to poor internet connection! Try Again";

enum class Stage { Waiting, Seated, InPlay, Results };

TEST(LostConnection, ShowsThePopupAndPaysOnlyForAStartedMatch) {
    struct Case {
        const char* what;
        Stage stage;
    };
    const Case cases[] = {
        {"alone on the waiting screen", Stage::Waiting},
        {"every profile in, play due a second later", Stage::Seated},
        {"in the middle of play", Stage::InPlay},
        {"on the results screen", Stage::Results},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Match m(2, 51);
        const std::size_t players = c.stage == Stage::Waiting ? 1 : 2;
        for (std::size_t i = 0; i < players; ++i) {
            m.store(i).setString("singleOrTeamGameType", "none");
            m.play(i, "OMP", 2, 100);
            m.runFor(0.3);
        }
        switch (c.stage) {
            case Stage::Waiting:
                ASSERT_TRUE(m.until([&] { return m.listener(0).state == 1; }));  // in its room
                break;
            case Stage::Seated:
                ASSERT_TRUE(m.until([&] { return m.match(0).isOpenGamePlay; }));
                ASSERT_FALSE(m.match(0).isGamePlayStarted);
                break;
            case Stage::InPlay:
                ASSERT_TRUE(m.until([&] { return m.allStarted(); }, 30));
                ASSERT_TRUE(m.playUntil([&] { return m.instance(0).time() > 20; }));
                break;
            case Stage::Results:
                ASSERT_TRUE(m.until([&] { return m.allStarted(); }, 30));
                ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }));
                break;
        }
        const bool started = m.match(0).isGamePlayStarted;
        const bool ended = m.match(0).isWinnerModalOpened;
        const bool wonBefore = m.store(0).getString("winningUser") == "user1";
        ASSERT_EQ(m.rooms().loseConnection(m.instance(0).app()), 1);
        m.runFor(3);
        if (c.stage == Stage::InPlay) {
            ASSERT_TRUE(m.playUntil([&] { return m.ended(1); }));
        }
        m.until([] { return false; }, 1);  // every debit and credit reaches the backend

        EXPECT_EQ(m.disconnected(0), kLost);
        EXPECT_EQ(m.match(0).isGamePlayStarted, started);
        EXPECT_EQ(m.match(0).isWinnerModalOpened, ended);
        const auto a0 = m.ledger.of(m.account(0).u_id), a1 = m.ledger.of(m.account(1).u_id);
        EXPECT_EQ(a0.debits, started ? std::vector<int>{100} : std::vector<int>{});
        EXPECT_EQ(a0.credits.size(), wonBefore ? 1u : 0u);
        if (players == 2) {
            const bool started1 = m.match(1).isGamePlayStarted;
            if (started1) {
                // The match ends on the other device too: it wins unless device 0 had won.
                EXPECT_TRUE(m.match(1).isWinnerModalOpened);
                EXPECT_EQ(a1.credits.size(), wonBefore ? 0u : 1u);
            } else {
                EXPECT_EQ(m.disconnected(1), "A Player Left Before The Game Started!");
            }
            EXPECT_EQ(a1.debits, started1 ? std::vector<int>{100} : std::vector<int>{});
        }
        ASSERT_TRUE(m.click(0, "DisconnectedMenuButton"));
        ASSERT_TRUE(m.until([&] { return m.scene(0).name() == "MainScene"; }));
    }
}

}  // namespace
}  // namespace online_testing
