// Whole online matches between devices on one local room service and one backend: every
// device plays its own seat, the boards stay one board, leavers end the match the same way
// on every remaining device, and the stakes and prizes reach the backend once each.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

constexpr int kStake = 100;

// The backend saw one debit of the stake from every device that started play, one credit
// for each device that won on its own board (or before it left), and nothing else.
void expectLedger(Match& m, const std::vector<bool>& won) {
    for (std::size_t d = 0; d < m.size(); ++d) {
        SCOPED_TRACE("device " + std::to_string(d));
        const auto a = m.ledger.of(m.account(d).u_id);
        EXPECT_EQ(a.debits, m.started[d] ? std::vector<int>{kStake} : std::vector<int>{});
        EXPECT_EQ(a.credits.size(), won[d] ? 1u : 0u);
    }
}

// Whether device d won on its own board.
bool wonHere(Match& m, std::size_t d) {
    return m.store(d).getString("winningUser") == "user1" || m.store(d).getString("winningUser2") == "user1";
}

// Until every HTTP call has been answered: what `settled` waits for, then a little more.
void drain(Match& m, const std::function<bool()>& settled) {
    m.until(settled, 10);
    m.until([] { return false; }, 0.5);
}

// The remaining devices agree on who won, in member terms.
void expectOneResult(Match& m) {
    std::size_t ref = 0;
    while (m.left(ref)) ++ref;
    for (std::size_t d = ref + 1; d < m.size(); ++d) {
        if (m.left(d)) continue;
        SCOPED_TRACE("device " + std::to_string(d));
        EXPECT_EQ(m.winnerMember(d, "winningUser"), m.winnerMember(ref, "winningUser"));
        EXPECT_EQ(m.winnerMember(d, "winningUser2"), m.winnerMember(ref, "winningUser2"));
    }
}

std::vector<bool> winners(Match& m, std::vector<bool> won) {
    for (std::size_t d = 0; d < m.size(); ++d)
        if (!m.left(d)) won[d] = wonHere(m, d);
    return won;
}

bool credited(Match& m, const std::vector<bool>& won) {
    for (std::size_t d = 0; d < m.size(); ++d) {
        const auto a = m.ledger.of(m.account(d).u_id);
        if (m.started[d] && a.debits.empty()) return false;
        if (won[d] && a.credits.empty()) return false;
    }
    return true;
}

struct WholeMatch {
    int players;
    bool friends;
    double latency;  // deliveries wait up to this long
    uint64_t seed;
    double hold = 0;  // device 1's deliveries held this long once play has started
};
const WholeMatch kWholeMatches[] = {
    {2, false, 0, 1},   {3, false, 0, 2},   {4, false, 0, 3},  {2, true, 0, 4},     {3, true, 0, 5},
    {4, true, 0, 6},    {4, false, 0.3, 7}, {3, true, 0.5, 8}, {3, false, 0, 9, 4}, {2, true, 0.2, 10, 6},
};

void PrintTo(const WholeMatch& c, std::ostream* os) { *os << c.players << " players, seed " << c.seed; }

class WholeMatches : public ::testing::TestWithParam<WholeMatch> {};

TEST_P(WholeMatches, KeepOneBoardAndPayOnce) {
    const WholeMatch& c = GetParam();
    Match m(c.players, c.seed);
    m.pick.seed(static_cast<unsigned>(c.seed));
    if (c.latency > 0) m.rooms().setLatency(0, c.latency);
    if (c.friends)
        m.startFriends(c.players, kStake);
    else
        m.startStrangers(c.players, kStake);
    if (HasFatalFailure()) return;
    if (c.hold > 0) m.rooms().holdDeliveries(m.instance(1).app(), c.hold);
    ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }));
    const auto won = winners(m, std::vector<bool>(m.size(), false));
    drain(m, [&] { return credited(m, won); });
    m.expectOneBoard();
    expectOneResult(m);
    EXPECT_EQ(std::count(won.begin(), won.end(), true), c.players == 2 ? 1 : 2);
    expectLedger(m, won);
}

INSTANTIATE_TEST_SUITE_P(OnlineMatch, WholeMatches, ::testing::ValuesIn(kWholeMatches),
                         [](const ::testing::TestParamInfo<WholeMatch>& info) {
                             const WholeMatch& c = info.param;
                             return std::to_string(c.players) + (c.friends ? "Friends" : "Strangers") +
                                    (c.latency > 0 ? "WithLatency" : "") + (c.hold > 0 ? "WithAHold" : "") + "Seed" +
                                    std::to_string(c.seed);
                         });

enum class Stage { Waiting, Seated, OnTurn, OffTurn, AfterFirstWinner, AfterEnd };

struct Leaver {
    int players;
    Stage stage;
    uint64_t seed;
};
const Leaver kLeavers[] = {
    {3, Stage::Waiting, 21},          {2, Stage::OnTurn, 22},           {3, Stage::OnTurn, 23},
    {4, Stage::OnTurn, 24},           {2, Stage::OffTurn, 25},          {3, Stage::OffTurn, 26},
    {4, Stage::OffTurn, 27},          {3, Stage::AfterFirstWinner, 28}, {4, Stage::AfterFirstWinner, 29},
    {2, Stage::AfterEnd, 30},         {4, Stage::AfterEnd, 31},         {3, Stage::Seated, 32},
    {2, Stage::Seated, 33},
};

void PrintTo(const Leaver& c, std::ostream* os) { *os << c.players << " players, seed " << c.seed; }

class Leavers : public ::testing::TestWithParam<Leaver> {};

TEST_P(Leavers, EndTheMatchAlikeOnEveryRemainingDevice) {
    const Leaver& c = GetParam();
    const uint64_t seed = c.seed;
    const bool waiting = c.stage == Stage::Waiting;
    Match m(c.players + (waiting ? 1 : 0), seed);
    m.pick.seed(static_cast<unsigned>(seed));
    std::vector<bool> won(m.size(), false);
    std::size_t leaver = 0;
    if (waiting) {
        // Device 0 waits alone in its room and goes back; the others meet in that room.
        for (std::size_t i = 0; i < m.size(); ++i) m.store(i).setString("singleOrTeamGameType", "none");
        m.play(0, "OMP", c.players, kStake);
        ASSERT_TRUE(m.until([&] { return m.shown(0, "WaitingModalPanel"); }));
        m.runFor(0.5);
        m.leave(0);
        m.runFor(1);
        for (std::size_t i = 1; i < m.size(); ++i) {
            m.play(i, "OMP", c.players, kStake);
            m.runFor(0.3);
        }
        ASSERT_TRUE(m.until([&] {
            for (std::size_t i = 1; i < m.size(); ++i)
                if (!m.seated(i) || !m.match(i).isGamePlayStarted) return false;
            return true;
        }, 30));
        for (std::size_t i = 1; i < m.size(); ++i) {
            m.started[i] = true;
            EXPECT_EQ(std::count(m.members(i).begin(), m.members(i).end(), m.name(0)), 0);
        }
    } else if (c.stage == Stage::Seated) {
        for (std::size_t i = 0; i < m.size(); ++i) {
            m.store(i).setString("singleOrTeamGameType", "none");
            m.play(i, "OMP", c.players, kStake);
            m.runFor(0.3);
        }
        ASSERT_TRUE(m.until([&] {
            for (std::size_t i = 0; i < m.size(); ++i)
                if (!m.seated(i)) return false;
            return true;
        }, 30));
        leaver = 1;
        ASSERT_FALSE(m.match(leaver).isGamePlayStarted);
        m.leave(leaver);
        // A device on which play had not started calls the match off: no play, no debit.
        // One that had started (the last to join may start at once) plays on alone and
        // wins once every opponent has gone.
        m.runFor(3);
        std::size_t calledOff = 0;
        for (std::size_t d = 0; d < m.size(); ++d) {
            if (d == leaver) continue;
            SCOPED_TRACE("device " + std::to_string(d));
            m.started[d] = m.match(d).isGamePlayStarted;
            if (m.started[d]) {
                EXPECT_TRUE(m.match(d).isWinnerModalOpened);
                won[d] = wonHere(m, d);
            } else {
                ++calledOff;
                EXPECT_EQ(m.disconnected(d), "A Player Left Before The Game Started!");
            }
        }
        EXPECT_GE(calledOff, 1u);
        drain(m, [&] { return credited(m, won); });
        EXPECT_NE(m.scene(leaver).name(), "PlayScene");
        expectLedger(m, won);
        return;
    } else {
        m.startStrangers(c.players, kStake);
        if (HasFatalFailure()) return;
        auto onTurn = [&](std::size_t d) { return m.store(d).getString("turnFor") == "user1"; };
        switch (c.stage) {
            case Stage::OnTurn:
            case Stage::OffTurn:
                ASSERT_TRUE(m.playUntil([&] {
                    if (m.instance(0).time() < 30) return false;
                    for (std::size_t d = 0; d < m.size(); ++d)
                        if (onTurn(d) == (c.stage == Stage::OnTurn) && m.boardFree(d)) {
                            leaver = d;
                            return true;
                        }
                    return false;
                }));
                break;
            case Stage::AfterFirstWinner:
                ASSERT_TRUE(m.playUntil([&] {
                    for (std::size_t d = 0; d < m.size(); ++d)
                        if (m.store(d).getString("winningUser") == "user1") {
                            leaver = d;
                            return true;
                        }
                    return false;
                }));
                m.runFor(0.5);
                break;
            default:
                ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }));
                m.runFor(1);
                break;
        }
        won[leaver] = wonHere(m, leaver);
        m.leave(leaver);
    }
    ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }));
    won = winners(m, won);
    drain(m, [&] { return credited(m, won); });
    EXPECT_NE(m.scene(leaver).name(), "PlayScene");
    m.expectOneBoard();
    expectOneResult(m);
    for (std::size_t d = 0; d < m.size(); ++d) {
        if (!m.left(d)) {
            EXPECT_TRUE(m.match(d).isWinnerModalOpened) << "device " << d;
        }
    }
    expectLedger(m, won);
}

std::string leaverName(const ::testing::TestParamInfo<Leaver>& info) {
    static const char* const kStages[] = {"Waiting", "Seated", "OnTurn", "OffTurn", "AfterAFirstWinner", "AfterTheEnd"};
    return std::to_string(info.param.players) + "Players" + kStages[static_cast<int>(info.param.stage)];
}
INSTANTIATE_TEST_SUITE_P(OnlineMatch, Leavers, ::testing::ValuesIn(kLeavers), leaverName);

}  // namespace
}  // namespace online_testing
