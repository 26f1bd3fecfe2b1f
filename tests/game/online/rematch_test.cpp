// What one online match leaves behind for the next one in the same process: the devices go
// back to the menus through the results and start again.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

constexpr int kStake = 100;

// Device d back in the main menu through the results' menu button.
void backToMenus(Match& m, std::size_t d) {
    ASSERT_TRUE(m.until([&] { return m.click(d, "MenuButtonFromWinner"); }));
    ASSERT_TRUE(m.until([&] { return m.scene(d).name() == "MainScene" && m.shown(d, "MainCanvas"); }));
    m.runFor(0.5);
}

// Play has started on each of these devices.
bool playing(Match& m, std::initializer_list<std::size_t> devices) {
    for (std::size_t d : devices)
        if (!m.seated(d) || !m.match(d).isGamePlayStarted) return false;
    return true;
}

bool inRoomWith(Match& m, std::size_t d, std::size_t other) {
    const auto& list = m.members(d);
    return std::find(list.begin(), list.end(), m.name(other)) != list.end();
}

TEST(OnlineRematch, AStrangerBackFromAMatchMeetsANewStrangerNotTheOpponentStillOnTheResults) {
    Match m(3);
    m.load(2, "MainScene");
    ASSERT_TRUE(m.until([&] { return m.shown(2, "MainCanvas"); }));
    for (std::size_t d : {0u, 1u}) {
        m.store(d).setString("singleOrTeamGameType", "none");
        m.play(d, "OMP", 2, kStake);
        m.runFor(0.3);
    }
    ASSERT_TRUE(m.until([&] { return playing(m, {0, 1}); }, 20));
    ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }));
    m.runFor(1);
    // Nothing more is played there: the ended match keeps no place in its room.
    const auto room = m.rooms().liveRoom(m.statics(1).roomid);
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->members && !room->members->empty());

    // Device 1's player stays on the results; device 0's goes back and plays again, as does
    // a third player.
    backToMenus(m, 0);
    if (HasFatalFailure()) return;
    for (std::size_t d : {0u, 2u}) {
        m.store(d).setString("singleOrTeamGameType", "none");
        m.play(d, "OMP", 2, kStake);
        m.runFor(0.3);
    }
    ASSERT_TRUE(m.until([&] { return playing(m, {0, 2}); }, 20));
    EXPECT_TRUE(inRoomWith(m, 0, 2));
    EXPECT_TRUE(inRoomWith(m, 2, 0));
    EXPECT_TRUE(m.match(1).isWinnerModalOpened);
}

// After its match is over here, a device whose connection drops and comes back looks for
// no room: no waiting screen opens over the results, and no room is joined or made.
TEST(OnlineRematch, AConnectionRegainedAfterTheMatchIsOverLooksForNoRoom) {
    {
        SCOPED_TRACE("on the results");
        Match m(2);
        m.startStrangers(2, kStake);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }));
        m.runFor(1);
        for (std::size_t d = 0; d < m.size(); ++d) m.rooms().loseConnection(m.instance(d).app());
        m.runFor(5);
        for (std::size_t d = 0; d < m.size(); ++d) {
            EXPECT_TRUE(m.shown(d, "WinnerPanel")) << "device " << d;
            EXPECT_FALSE(m.shown(d, "WaitingModalPanel")) << "device " << d;
        }
        EXPECT_EQ(m.rooms().rooms().size(), 1u);
        EXPECT_FALSE(m.rooms().liveRoom(m.rooms().rooms()[0].id)->members);
    }
    {
        SCOPED_TRACE("called off: the opponent left before play started");
        Match m(2);
        for (std::size_t d = 0; d < m.size(); ++d) {
            m.play(d, "OMP", 2, kStake);
            m.runFor(0.3);
        }
        ASSERT_TRUE(m.until([&] { return m.seated(0) && m.seated(1); }));
        ASSERT_FALSE(m.match(0).isGamePlayStarted);
        m.leave(1);
        ASSERT_TRUE(m.until([&] { return !m.disconnected(0).empty(); }, 5));
        ASSERT_EQ(m.rooms().loseConnection(m.instance(0).app()), 1);
        m.runFor(5);
        EXPECT_EQ(m.disconnected(0), "A Player Left Before The Game Started!");
        EXPECT_EQ(m.rooms().rooms().size(), 1u);
        EXPECT_FALSE(m.rooms().liveRoom(m.rooms().rooms()[0].id)->members);
    }
}

// An offline match between two online ones on the same device: it posts nothing, counts as
// an offline result, and the online match after it debits its stake once.
TEST(OnlineRematch, AnOfflineMatchBetweenOnlineOnesTouchesNoStakeOrPrize) {
    Match m(2, 51);
    m.startStrangers(2, kStake);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }));
    for (std::size_t d = 0; d < m.size(); ++d) {
        backToMenus(m, d);
        if (HasFatalFailure()) return;
    }
    const auto before = m.ledger.of(m.account(0).u_id);
    const int compGames = m.store(0).getInt("totalWinsVsComp") + m.store(0).getInt("totalLossesVsComp");
    const int onlineGames = m.store(0).getInt("totalWinsVsOMP") + m.store(0).getInt("totalLossesVsOMP");
    m.store(0).setString("singleOrTeamGameType", "none");
    m.play(0, "vsComp", 2, kStake);
    ASSERT_TRUE(m.playUntil([&] { return m.match(0).isWinnerModalOpened; }));
    m.runFor(2);
    EXPECT_TRUE(m.shown(0, "WinnerPanelComp"));
    EXPECT_FALSE(m.shown(0, "WinnerPanelOnlineGame"));
    EXPECT_EQ(m.store(0).getInt("totalWinsVsComp") + m.store(0).getInt("totalLossesVsComp"), compGames + 1);
    EXPECT_EQ(m.store(0).getInt("totalWinsVsOMP") + m.store(0).getInt("totalLossesVsOMP"), onlineGames);
    backToMenus(m, 0);
    if (HasFatalFailure()) return;
    m.runFor(2);
    EXPECT_EQ(m.ledger.of(m.account(0).u_id).debits, before.debits);
    EXPECT_EQ(m.ledger.of(m.account(0).u_id).credits, before.credits);

    m.views.assign(m.size(), {});
    m.started.assign(m.size(), false);
    m.startStrangers(2, kStake);
    if (HasFatalFailure()) return;
    m.until([&] { return m.ledger.of(m.account(0).u_id).debits.size() > before.debits.size(); });
    m.runFor(1);
    EXPECT_EQ(m.ledger.of(m.account(0).u_id).debits.size(), before.debits.size() + 1);
    m.runFrames(2);
    EXPECT_EQ(m.seatOf(0, m.name(1)), 3);
    EXPECT_EQ(m.store(0).getString("winningUser"), "none");
}

// The same devices play two whole matches in a row, back to the menus in between: the
// second starts afresh (one board, one result) and each match debits and credits once.
struct Rematch {
    int players;
    bool friends;
    uint64_t seed;
};
const Rematch kRematches[] = {{2, false, 41}, {3, false, 42}, {2, true, 43}, {3, true, 44}};

class Rematches : public ::testing::TestWithParam<Rematch> {};

TEST_P(Rematches, TheSecondMatchStartsAfreshAndPaysOnce) {
    const Rematch& c = GetParam();
    Match m(c.players, c.seed);
    m.pick.seed(static_cast<unsigned>(c.seed));
    std::vector<int> wins(m.size(), 0);
    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        m.views.assign(m.size(), {});
        m.started.assign(m.size(), false);
        if (c.friends)
            m.startFriends(c.players, kStake);
        else
            m.startStrangers(c.players, kStake);
        if (HasFatalFailure()) return;
        for (std::size_t d = 0; d < m.size(); ++d) {
            EXPECT_EQ(m.store(d).getString("winningUser"), "none");
            EXPECT_EQ(m.store(d).getString("winningUser2"), "none");
            EXPECT_EQ(m.match(d).playersLeft(), 0);
        }
        ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }));
        m.expectOneBoard();
        for (std::size_t d = 0; d < m.size(); ++d)
            if (m.store(d).getString("winningUser") == "user1" || m.store(d).getString("winningUser2") == "user1") ++wins[d];
        for (std::size_t d = 0; d < m.size(); ++d) {
            backToMenus(m, d);
            if (HasFatalFailure()) return;
        }
    }
    m.until([&] {
        for (std::size_t d = 0; d < m.size(); ++d)
            if (m.ledger.of(m.account(d).u_id).credits.size() < static_cast<std::size_t>(wins[d])) return false;
        return true;
    });
    m.runFor(1);
    for (std::size_t d = 0; d < m.size(); ++d) {
        SCOPED_TRACE("device " + std::to_string(d));
        const auto a = m.ledger.of(m.account(d).u_id);
        EXPECT_EQ(a.debits, (std::vector<int>{kStake, kStake}));
        EXPECT_EQ(a.credits.size(), static_cast<std::size_t>(wins[d]));
    }
}

INSTANTIATE_TEST_SUITE_P(OnlineRematch, Rematches, ::testing::ValuesIn(kRematches),
                         [](const ::testing::TestParamInfo<Rematch>& info) {
                             return std::to_string(info.param.players) +
                                    (info.param.friends ? "Friends" : "Strangers");
                         });

}  // namespace
}  // namespace online_testing
