#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/stack_layout.hpp"
#include "tests/game/walk/walk_fixture.hpp"

namespace {

using namespace walk_testing;
using game::StackLayout;

// The name-based square queries and fan-out, on tokens put on one square of the real board.
TEST(SquareNames, TokensOnASquareAndTheirFan) {
    Match match;
    const BoardAddress square{1, 1, 5};
    for (const char* name : {"q3player1", "q1player2", "q2player1"}) match.put(name, square);
    match.put("q4player1", {1, 1, 6});  // the next square: not on it
    auto& c = match.controller();
    PlayerController& mover = match.mover("q1player1");

    using Names = std::vector<std::string>;
    EXPECT_EQ(mover.getCurrentPositionPlayers(c, match.record("q2player1")), (Names{"q1player2", "q2player1", "q3player1"}));
    EXPECT_EQ(mover.getCurrentPositionPlayersForAdjustScaling(c, match.record("q2player1")), (Names{"q1player2", "q3player1"}));
    EXPECT_EQ(mover.getCurrentPositionPlayers(c, match.record("q4player1")), (Names{"q4player1"}));

    const float step = c.q1StartToNextPointY - c.q1StartPointY;
    const auto at = pointOf(square, 1);
    // A name that is no token keeps its place in the fan but draws nothing.
    const Names fan = {"q1player2", "nobody", "q3player1", "q2player1"};
    mover.reAdjustPlayersCommonLogic(fan, c, step);
    const auto sizing = StackLayout::sizing(4, step, match.game.store());
    for (int i : {1, 3, 4}) {
        const std::string& name = fan[i - 1];
        SCOPED_TRACE(name);
        const auto slot = StackLayout::slot(4, i);
        const auto drawn = StackLayout::drawnPosition(slot, at.x, at.y, sizing.shift);
        const Player& p = match.record(name);
        EXPECT_TRUE(p.isScaledDown && p.isRealigned);
        EXPECT_EQ(p.shiftDirection, slot.direction);
        EXPECT_FLOAT_EQ(p.realignedPositionX, drawn.x);
        EXPECT_FLOAT_EQ(p.realignedPositionY, drawn.y);
        EXPECT_FLOAT_EQ(match.drawn(name).x, drawn.x);
        EXPECT_FLOAT_EQ(match.scale(name).x, sizing.scale);
    }
    EXPECT_FALSE(match.record("q4player1").isScaledDown);
}

}  // namespace
