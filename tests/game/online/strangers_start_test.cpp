// The start of a strangers' match on every device, one of them getting the room's texts late.
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets.hpp"
#include "tests/game/online/online_match_fixture.hpp"

namespace online_testing {
namespace {

// Display names that need escaping in a text, one beyond any usual length, one not ASCII.
const std::string kNames[] = {"A \"q\" \\b", std::string("B\ttab\x01"), std::string(3000, 'c'), "D\xc3\xa9"};

// Every device starts play once: its waiting overlay closes, the others' names stand at their
// seats, with three players the empty seat is hidden, and the stake is debited once.
TEST(StrangersStart, EveryDeviceStartsOnceWhenOneGetsTheRoomLate) {
    for (int players : {2, 3, 4})
        for (int late = 0; late < players; ++late) {
            SCOPED_TRACE(std::to_string(players) + " players, device " + std::to_string(late) + " late");
            Match m(players, 5);
            for (int i = 0; i < players; ++i) {
                m.store(i).setString("singleOrTeamGameType", "none");
                m.store(i).setString("u_f_name", kNames[i]);
                m.play(i, "OMP", players, 100);
                m.runFor(0.3);
            }
            // Its texts, the others' profiles among them, come before it has seated the room.
            m.rooms().holdDeliveries(m.instance(late).app(), 1.5);
            ASSERT_TRUE(m.until([&] { return m.allStarted(); }, 30));
            for (int d = 0; d < players; ++d) {
                SCOPED_TRACE("device " + std::to_string(d));
                auto& c = m.match(d);
                EXPECT_FALSE(m.shown(d, "WaitingModalPanel"));
                for (int e = 0; e < players; ++e)
                    EXPECT_EQ(c.heading(m.seatOf(d, m.name(e)))->get<engine::Text>()->text, kNames[e]) << e;
                if (players == 3) {
                    const auto& list = m.members(d);
                    const int p = static_cast<int>(std::find(list.begin(), list.end(), m.name(d)) - list.begin());
                    const int empty = 4 - p;
                    for (int s = 2; s <= 4; ++s) EXPECT_EQ(c.diceContainer(s)->activeSelf(), s != empty) << s;
                }
            }
            m.until([&] {
                for (int d = 0; d < players; ++d)
                    if (m.ledger.of(m.account(d).u_id).debits.empty()) return false;
                return true;
            }, 5);
            for (int d = 0; d < players; ++d)
                EXPECT_EQ(m.ledger.of(m.account(d).u_id).debits, std::vector<int>{100}) << d;
        }
}

}  // namespace
}  // namespace online_testing
