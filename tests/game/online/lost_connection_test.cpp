// A device's room connection is lost at each stage of a strangers' match: until the results
// it shows the disconnected popup, whose button leads back to the menus, and pays only for a
// match it started; the other device ends its match or calls it off, and each prize is paid once.
#include <gtest/gtest.h>

#include <algorithm>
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

        // On the results the device has already left its room: nothing is lost with the
        // connection, and the results stay up with their own way back.
        const bool leftBefore = c.stage == Stage::Results;
        EXPECT_EQ(m.disconnected(0), leftBefore ? "" : kLost);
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
        ASSERT_TRUE(m.click(0, leftBefore ? "MenuButtonFromWinner" : "DisconnectedMenuButton"));
        ASSERT_TRUE(m.until([&] { return m.scene(0).name() == "MainScene"; }));
    }
}

// Whether `id` is a member of any room of the service.
bool inSomeRoom(Match& m, const std::string& id) {
    for (const auto& room : m.rooms().rooms()) {
        const auto live = m.rooms().liveRoom(room.id);
        if (live && live->members && std::count(live->members->begin(), live->members->end(), id)) return true;
    }
    return false;
}

TEST(LostConnection, AfterTheDeviceLeftItsRoomStartsNoNewSearch) {
    Match m(3, 52);
    m.load(2, "MainScene");  // comes later
    for (std::size_t i = 0; i < 2; ++i) {
        m.store(i).setString("singleOrTeamGameType", "none");
        m.play(i, "OMP", 2, 100);
        m.runFor(0.3);
    }
    ASSERT_TRUE(m.until([&] { return m.match(0).isGamePlayStarted && m.match(1).isGamePlayStarted; }, 30));
    // Device 0's player is away: its turns time out until the sixth leaves the room.
    m.gone[0] = true;
    ASSERT_TRUE(m.playUntil([&] { return !inSomeRoom(m, m.name(0)); }))
        << m.store(0).getInt("autoMoveAttempts") << " " << m.store(1).getString("winningUser");
    m.runFor(2);
    ASSERT_FALSE(inSomeRoom(m, m.name(0)));
    ASSERT_EQ(m.rooms().loseConnection(m.instance(0).app()), 1);
    m.runFor(3);
    EXPECT_FALSE(inSomeRoom(m, m.name(0)));
    EXPECT_FALSE(m.shown(0, "WaitingModalPanel"));

    // The other player leaves its results; a stranger looking for the same match meets nobody.
    ASSERT_TRUE(m.match(1).isWinnerModalOpened);
    m.leave(1);
    m.store(2).setString("singleOrTeamGameType", "none");
    m.play(2, "OMP", 2, 100);
    m.runFor(8);
    EXPECT_FALSE(m.seated(2));
    EXPECT_FALSE(inSomeRoom(m, m.name(0)));
    EXPECT_EQ(m.ledger.of(m.account(0).u_id).debits, std::vector<int>{100});
}

}  // namespace
}  // namespace online_testing
