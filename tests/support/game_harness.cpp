/*
 * Registers the game's scenes on each new app, because Harness::restart() builds another one and
 * re-adds only those given to addScene().
 */
#include "tests/support/game_harness.hpp"

#include "game/scenes/scenes.hpp"

namespace testing_support {

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : Harness(std::move(options)) { game::registerScenes(app()); }

void GameHarness::restart() {
    Harness::restart();
    game::registerScenes(app());
}

}  // namespace testing_support
