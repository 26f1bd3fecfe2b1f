#include "app/online_simulator.hpp"

#include <gtest/gtest.h>

namespace {

using app::SimBoard;

// A board with token M of quadrant N marked by its line (N) and position (M), each token
// standing on the arm `onArm(N)`.
template <class F>
SimBoard marked(F onArm) {
    SimBoard b{};
    for (int i = 0; i < 16; ++i) b[i] = {onArm(i / 4 + 1), i / 4 + 1, i % 4 + 1};
    return b;
}

TEST(OnlineSimulatorBoards, EachDeviceIsTurnedToTheFirstMembersViewByItsSeats) {
    struct Case {
        int member, players;
        std::array<int, 4> quadrantOf;  // where this device's quadrant 1..4 lies for the first member
    };
    const Case cases[] = {
        {0, 2, {1, 2, 3, 4}}, {1, 2, {3, 4, 1, 2}},                        // two players sit opposite
        {0, 3, {1, 2, 3, 4}}, {1, 3, {2, 3, 4, 1}}, {2, 3, {3, 4, 1, 2}},  // three: one seat on each
        {0, 4, {1, 2, 3, 4}}, {1, 4, {2, 3, 4, 1}}, {2, 4, {3, 4, 1, 2}}, {3, 4, {4, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Each token stands on its own quadrant's arm; base and home stay as they are.
        const SimBoard onOwnArm = marked([](int q) { return q; });
        const SimBoard turned = app::turnToFirstMember(onOwnArm, c.member, c.players);
        for (int q = 1; q <= 4; ++q)
            for (int m = 1; m <= 4; ++m) {
                const int to = 4 * (c.quadrantOf[q - 1] - 1) + m - 1;
                EXPECT_EQ(turned[to], (std::array<int, 3>{c.quadrantOf[q - 1], q, m}))
                    << "member " << c.member << " of " << c.players << ", q" << q << "player" << m;
            }
        for (int place : {0, 5}) {
            const SimBoard still = app::turnToFirstMember(marked([place](int) { return place; }), c.member, c.players);
            for (int q = 1; q <= 4; ++q) EXPECT_EQ(still[4 * (c.quadrantOf[q - 1] - 1)][0], place);
        }
    }
    // A token on another seat's arm turns with the board.
    SimBoard b{};
    b[0] = {3, 2, 5};  // the second member's q1player1, on arm 3 of its own device
    EXPECT_EQ(app::turnToFirstMember(b, 1, 4)[4], (std::array<int, 3>{4, 2, 5}));
    EXPECT_EQ(app::turnToFirstMember(b, 1, 2)[8], (std::array<int, 3>{1, 2, 5}));
}

}  // namespace
