#include <gtest/gtest.h>

#include "game/match/play_scene_controller.hpp"
#include "game/scenes/board_layout.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using game::PlaySceneController;
using testing_support::GameHarness;

PlaySceneController& controllerOf(GameHarness& game) { return game.component<PlaySceneController>("PlaySceneController"); }

TEST(MatchSetup, BuildsSixteenTokensInTheirBases) {
    GameHarness game;
    game.store().setString("gameType", "vsComp");
    game.store().setInt("numOfPlayers", 4);
    game.store().setString("playingUserColor", "red");
    game.load("PlayScene");
    game.runFrames(1);
    auto& c = controllerOf(game);
    ASSERT_TRUE(c.allPlayers[0]);
    EXPECT_EQ(c.allPlayers[0]->name, "dummyPlayer");
    for (int q = 1; q <= 4; ++q)
        for (int m = 1; m <= 4; ++m) {
            const auto& p = c.allPlayers[4 * (q - 1) + m];
            ASSERT_TRUE(p);
            EXPECT_EQ(p->name, "q" + std::to_string(q) + "player" + std::to_string(m));
            const auto base = game::BoardLayout::baseCircle(q, m);
            EXPECT_EQ(p->initialPositionX, base.x);
            EXPECT_EQ(p->initialPositionY, base.y);
            EXPECT_EQ(p->quadrant, 0);
            EXPECT_EQ(p->team, q);
        }
    EXPECT_EQ(c.q2player3, c.allPlayers[7]);
}

}  // namespace
