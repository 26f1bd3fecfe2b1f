// The strangers' waiting screen gives up while the room service is slow: what arrives after
// the time-out puts the device in no room and starts no match.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

constexpr double kWaitingTime = 60;

// Whether `id` is a member of any room of the service.
bool inSomeRoom(Match& m, const std::string& id) {
    for (const auto& room : m.rooms().rooms()) {
        const auto live = m.rooms().liveRoom(room.id);
        if (live && live->members && std::count(live->members->begin(), live->members->end(), id)) return true;
    }
    return false;
}

// Device 0 starts a strangers' match and waits; returns the time its waiting screen opened.
double startWaiting(Match& m) {
    for (std::size_t i = 0; i < m.size(); ++i) m.store(i).setString("singleOrTeamGameType", "none");
    m.play(0, "OMP", 2, 100);
    EXPECT_TRUE(m.until([&] { return m.shown(0, "WaitingModalPanel"); }));
    return m.instance(0).time();
}

// Device 0 timed out and stays so: no match started, no stake debited, in no room.
void expectGaveUp(Match& m) {
    EXPECT_TRUE(m.shown(0, "NoPlayersFoundText"));
    EXPECT_FALSE(m.shown(0, "PlayersFoundText"));
    EXPECT_TRUE(m.shown(0, "WaitingModalPanel"));
    EXPECT_FALSE(m.match(0).isGamePlayStarted);
    EXPECT_FALSE(inSomeRoom(m, m.name(0)));
    EXPECT_TRUE(m.ledger.of(m.account(0).u_id).debits.empty());
}

TEST(StrangersTimeOut, ASearchAnsweredAfterTheTimeOutJoinsNoRoom) {
    Match m(2);
    const double opened = startWaiting(m);
    // The answer to the room search is held past the time-out.
    m.rooms().holdDeliveries(m.instance(0).app(), kWaitingTime + 2);
    m.runFor(kWaitingTime + 3);
    ASSERT_GT(m.instance(0).time(), opened + kWaitingTime + 2);
    EXPECT_FALSE(inSomeRoom(m, m.name(0)));

    // Another stranger looking for the same match meets nobody.
    m.play(1, "OMP", 2, 100);
    m.runFor(8);
    EXPECT_FALSE(m.seated(1));
    EXPECT_FALSE(m.seated(0));
    expectGaveUp(m);
    EXPECT_TRUE(m.ledger.of(m.account(1).u_id).debits.empty());
}

TEST(StrangersTimeOut, AProfileArrivingAfterTheTimeOutStartsNoPlay) {
    Match m(2);
    const double opened = startWaiting(m);
    // The other stranger comes in the last seconds: the room is complete on device 0 just
    // before its time-out, while the opponent's profile reaches it only after.
    m.runFor(kWaitingTime - 2.5);
    m.play(1, "OMP", 2, 100);
    ASSERT_TRUE(m.until([&] { return m.seated(0); }));
    ASSERT_LT(m.instance(0).time(), opened + kWaitingTime - 0.2);
    ASSERT_FALSE(m.match(0).isOpenGamePlay);
    m.rooms().holdDeliveries(m.instance(0).app(), opened + kWaitingTime + 0.5 - m.instance(0).time());
    m.runFor(5);
    ASSERT_TRUE(m.match(0).isUser3InitialDataSet);  // the profile came, after the time-out
    expectGaveUp(m);
    m.until([] { return false; }, 1);  // any debit reaches the backend
    EXPECT_TRUE(m.ledger.of(m.account(0).u_id).debits.empty());
}

}  // namespace
}  // namespace online_testing
