// Members leaving an online match at awkward moments, on the real scenes and room service.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

constexpr int kStake = 100;

// Whether device d's log holds a text of this type (as its quoted name).
bool logsType(Match& m, std::size_t d, const std::string& type) {
    const std::string quoted = "\"" + type + "\"";
    for (const auto& line : m.instance(d).app().log().lines())
        if (line.find(quoted) != std::string::npos) return true;
    return false;
}

// Plays until a device meets `holds`; true with `found` the first one that does.
template <class Holds>
bool playUntilADevice(Match& m, Holds holds, std::size_t& found) {
    return m.playUntil([&] {
        for (std::size_t d = 0; d < m.size(); ++d)
            if (holds(d)) {
                found = d;
                return true;
            }
        return false;
    });
}

// The device of the member `ahead` places after device d's member in room order.
std::size_t memberAfter(Match& m, std::size_t d, std::size_t ahead) {
    const auto& list = m.members(d);
    const auto at = static_cast<std::size_t>(std::find(list.begin(), list.end(), m.name(d)) - list.begin());
    const std::string& next = list[(at + ahead) % list.size()];
    std::size_t z = 0;
    while (m.name(z) != next) ++z;
    return z;
}

// A member leaving a seated room before play starts calls the match off on every other
// device: a start that reaches a device after that begins no play and debits nothing.
TEST(Leaves, AStartThatComesAfterALeaveBeforePlayStartsNothing) {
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

// A joiner goes back from the friends' waiting screen just before the creator's start reaches
// it: its device goes to the menus without the match, so no stake of it is debited.
TEST(Leaves, AJoinerBackFromTheWaitingScreenAsTheStartArrivesPaysNothing) {
    Match m(2, 43);
    m.seatFriends(2, kStake);
    constexpr double kHeld = 0.5;
    const double due = m.instance(1).time() + kHeld;
    m.rooms().holdDeliveries(m.instance(1).app(), kHeld);
    ASSERT_TRUE(m.click(0, "StartGamePWFButton"));
    // The joiner's last frame before the start is delivered; its tap comes before the next.
    while (m.instance(1).time() + 0.0075 < due) m.runFrames(1);
    ASSERT_FALSE(m.match(1).isGamePlayStarted);
    ASSERT_TRUE(m.click(1, "WaitingPWFBackButton"));
    m.runFrames(1);
    ASSERT_EQ(m.scene(1).name(), "MainScene");
    m.runFor(2);
    m.until([] { return false; }, 1);  // any debit would have been answered
    EXPECT_TRUE(m.ledger.of(m.account(1).u_id).debits.empty());
}

// Every opponent leaves while the local player's roll or walk is under way: the match ends
// there, and what was under way passes no turn and starts no timer or time-out behind the
// results.
TEST(Leaves, AMatchEndedByLeavesMidTurnPlaysNoFurtherTurn) {
    enum class Under { AutomaticRoll, Walk };
    struct Case {
        int players;
        Under under;
        uint64_t seed;
    };
    for (const Case& k : {Case{2, Under::AutomaticRoll, 42}, Case{2, Under::Walk, 42}, Case{3, Under::Walk, 43},
                          Case{4, Under::Walk, 44}}) {
        SCOPED_TRACE(std::to_string(k.players) + (k.under == Under::Walk ? " players, a walk" : " players, a roll"));
        Match m(k.players, k.seed);
        m.startStrangers(k.players, kStake);
        if (HasFatalFailure()) return;
        std::size_t d = 0;
        while (m.store(d).getString("turnFor") != "user1") ++d;
        auto sent = [&](const std::string& type) { return logsType(m, d, type); };
        if (k.under == Under::AutomaticRoll) {
            // Nobody taps: the first turn times out and its roll starts.
            ASSERT_TRUE(m.until([&] { return m.store(d).getInt("autoMoveAttempts") == 1; }, 60));
        } else {
            // The local player taps the die and a token when offered, until a token walks.
            ASSERT_TRUE(m.until([&] {
                if (sent("step_movement")) return true;
                auto& c = m.match(d);
                if (c.DiceUser1->interactable) m.click(d, c.DiceUser1->gameObject().name());
                for (int t = 1; t <= 4; ++t)
                    if (c.tokenButton(1, t)->interactable) m.click(d, c.tokenButton(1, t)->gameObject().name());
                return false;
            }, 60));
        }
        for (std::size_t o = 0; o < m.size(); ++o)
            if (o != d) m.leave(o);
        ASSERT_TRUE(m.until([&] { return m.match(d).isWinnerModalOpened; }, 10));
        EXPECT_EQ(m.store(d).getString("winningUser"), "user1");
        const std::string turn = m.store(d).getString("turnFor");
        const int attempts = m.store(d).getInt("autoMoveAttempts");
        m.runFor(60);
        EXPECT_EQ(m.store(d).getString("turnFor"), turn);
        EXPECT_EQ(m.store(d).getInt("autoMoveAttempts"), attempts);
        EXPECT_FALSE(m.shown(d, "OutofTimeAlert"));
        for (int seat = 1; seat <= 4; ++seat) EXPECT_FALSE(m.match(d).autoMoveBar(seat)->activeSelf()) << seat;
        EXPECT_EQ(m.store(d).getString("winningUser2"), "none");
    }
}

// The next player leaves while the one on turn walks and has not heard of it yet: that
// player's turn change still names the leaver. Every remaining device passes the turn on
// to the same member, and the match plays on to its end.
TEST(Leaves, ATurnChangeThatNamesAPlayerWhoLeftIsPassedOnAlike) {
    for (const uint64_t seed : {51, 52, 53, 54}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Match m(3, seed);
        m.pick.seed(static_cast<unsigned>(seed));
        m.startStrangers(3, kStake);
        if (HasFatalFailure()) return;
        auto walks = [&](std::size_t d) { return logsType(m, d, "step_movement"); };
        std::size_t y = 0;
        ASSERT_TRUE(playUntilADevice(m, walks, y));
        // The member after the walker in room order leaves; the walker hears of it late.
        const std::size_t z = memberAfter(m, y, 1);
        m.rooms().holdDeliveries(m.instance(y).app(), 1);
        m.leave(z);
        ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }, 600));
        for (std::size_t d = 0; d < m.size(); ++d) {
            if (m.left(d)) continue;
            SCOPED_TRACE("device " + std::to_string(d));
            EXPECT_TRUE(m.match(d).isWinnerModalOpened);
            EXPECT_EQ(m.winnerMember(d, "winningUser"), m.winnerMember(y, "winningUser"));
        }
    }
}

// The player on turn leaves and one device hears of it only after the next player has
// played its turn: the turn change that device sends for the leave comes after the turn
// has moved on, and must not hand the turn back. Every device plays on to one end.
TEST(Leaves, ALeaveHeardLateByOneDeviceHandsNoPlayedTurnBack) {
    for (const uint64_t seed : {55, 56, 57}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Match m(4, seed);
        m.pick.seed(static_cast<unsigned>(seed));
        m.startStrangers(4, kStake);
        if (HasFatalFailure()) return;
        // Some turns in, the device on turn, before it taps.
        std::size_t b = 0;
        ASSERT_TRUE(playUntilADevice(m, [&](std::size_t d) {
            return m.instance(0).time() >= 40 && m.store(d).getString("turnFor") == "user1" &&
                   m.match(d).DiceUser1->interactable && m.boardFree(d);
        }, b));
        // The member two after it in room order hears of everything late.
        const std::size_t z = memberAfter(m, b, 2);
        m.rooms().holdDeliveries(m.instance(z).app(), 8);
        m.leave(b);
        ASSERT_TRUE(m.playUntil([&] { return m.allEnded(); }, 3000));
        m.until([] { return false; }, 1);
        m.expectOneBoard();
        for (std::size_t d = 0; d < m.size(); ++d) {
            if (m.left(d)) continue;
            SCOPED_TRACE("device " + std::to_string(d));
            EXPECT_TRUE(m.match(d).isWinnerModalOpened);
        }
    }
}

}  // namespace
}  // namespace online_testing
